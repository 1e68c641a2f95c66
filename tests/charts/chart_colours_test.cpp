/*
 * Checks that a stored colour value with red in its low byte converts to a Colour and back
 * unchanged. It also checks that affichage_de converts each field of a settings record the same
 * way, with the unset ColCourbe1 coming out black.
 */
#include "charts/chart_colours.h"

#include <gtest/gtest.h>

#include "quotes/readers.h"

namespace kestrane::charts {
namespace {

TEST(ChartColours, DisplayParametersHoldRedInTheLowByte) {
    EXPECT_EQ(base::couleur_stockee(0x00FF8040), (base::Colour{0x40, 0x80, 0xFF}));
    EXPECT_EQ(base::valeur_couleur(base::couleur_stockee(0x00FF8040)), 0x00FF8040);
    quotes::EnregistrementParametres p;
    p.Fond = 0xFFFFFF;
    p.ColCourbe2 = 0x0000FF;
    p.Colquadrillage = 0x808080;
    const auto c = quotes::affichage_de(p);
    EXPECT_EQ(c.Fond, (base::Colour{255, 255, 255}));
    EXPECT_EQ(c.ColCourbe2, (base::Colour{255, 0, 0}));
    EXPECT_EQ(c.Colquadrillage, (base::Colour{128, 128, 128}));
    EXPECT_EQ(c.ColCourbe1, (base::Colour{0, 0, 0}));
}

}  // namespace
}  // namespace kestrane::charts
