#include "charts/chart_colours.h"

#include <gtest/gtest.h>

namespace kestrane::charts {
namespace {

TEST(ChartColours, DisplayParametersHoldRedInTheLowByte) {
    EXPECT_EQ(couleur_rgb(0x00FF8040), (ui::Colour{0x40, 0x80, 0xFF}));
    quotes::ParametresAffichage p;
    p.Fond = 0xFFFFFF;
    p.ColCourbe2 = 0x0000FF;
    p.Colquadrillage = 0x808080;
    const auto c = couleurs_graphique(p);
    EXPECT_EQ(c.Fond, (ui::Colour{255, 255, 255}));
    EXPECT_EQ(c.ColCourbe2, (ui::Colour{255, 0, 0}));
    EXPECT_EQ(c.Colquadrillage, (ui::Colour{128, 128, 128}));
    EXPECT_EQ(c.ColCourbe1, (ui::Colour{0, 0, 0}));
}

}  // namespace
}  // namespace kestrane::charts
