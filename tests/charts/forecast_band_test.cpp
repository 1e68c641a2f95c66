/*
 * Checks the shaded forecast range. bande_prevision builds the range's lower and upper edges from
 * three inputs: the last close, the forecast closes and a kept range of ratios. The chart drawers
 * then paint that range under the forecast curve, and only when the day series holds a band.
 */
#include "charts/forecast_band.h"

#include <gtest/gtest.h>

#include <memory>

#include "charts/chart_colours.h"
#include "charts/price_chart.h"
#include "support/recording.h"

namespace kestrane::charts {
namespace {

using testing::DrawCall;
using testing::RecordingCanvas;

forecast::FourchetteGardee gardee() {
    forecast::FourchetteGardee g;
    g.horizon = 5;
    g.jours = {{1, 20, {0.9, 1.1}, {16, 20}}, {2, 20, {0.8, 1.25}, {16, 20}}};
    return g;
}

TEST(ForecastBand, FromTheLastCloseThroughTheDaysThatHaveARange) {
    // Days 1..3 are closes, 4..6 forecasts; the kept range covers two days ahead.
    const std::vector<double> cours = {0, 10, 11, 12, 20, 40, 50};
    // Day 4's forecast 20 gives 20 × 0.9 = 18 and 20 × 1.1 = 22, and day 5's forecast 40 gives 32
    // and 50. The band opens on the last close, 12, with no width, and stops at day 5, the last
    // day with a range.
    const BandePrevision b = bande_prevision(cours, 3, 6, gardee());
    EXPECT_EQ(b.premier, 3);
    EXPECT_EQ(b.basse, (std::vector<double>{12, 18, 32}));
    EXPECT_EQ(b.haute, (std::vector<double>{12, 22, 50}));
    EXPECT_TRUE(bande_prevision(cours, 3, 6, std::nullopt).vide());
    EXPECT_TRUE(bande_prevision(cours, 6, 6, gardee()).vide());  // no forecast
    EXPECT_TRUE(bande_prevision(cours, 3, 7, gardee()).vide());  // more lines than the series holds
}

std::size_t rectangles_bande(const RecordingCanvas& graph, base::Colour couleur) {
    std::size_t n = 0;
    // The bool adds as 0 or 1, so only filled rectangles in that colour are counted.
    for (const DrawCall& c : graph.calls) n += c.kind == DrawCall::Kind::Rectangle && c.filled && c.colour == couleur;
    return n;
}

TEST(ForecastBand, DrawnUnderTheForecastCurveOnlyWhenARangeExists) {
    auto jours = std::make_unique<DaySeries>();
    const std::vector<double> cours = {0, 10, 11, 12, 13, 12.5, 12};
    for (std::size_t i = 1; i < cours.size(); ++i) {
        for (Serie* s : {&jours->Serie_premier, &jours->Serie_haut, &jours->Serie_bas, &jours->Serie_dernier,
                         &jours->Serie_prevision})
            (*s)[i] = cours[i];
    }
    const base::ParametresAffichage couleurs = couleurs_par_defaut();
    const base::Colour bande = couleur_bande(couleurs.Fond, couleurs.ColCourbe2);
    ChartSettings reglages;
    reglages.txtmoyenne1 = 3;
    reglages.txtNbrecourbes = 2;

    RecordingCanvas graph, echelle;
    Dessinetablo1({graph, echelle}, *jours, reglages, couleurs, 6);
    EXPECT_EQ(rectangles_bande(graph, bande), 0u);

    // Attaching this band is what makes the same drawing paint strips; without it the count above
    // is zero.
    jours->bande = bande_prevision(jours->Serie_prevision, 3, 6, gardee());
    RecordingCanvas graph2, echelle2;
    Dessinetablo1({graph2, echelle2}, *jours, reglages, couleurs, 6);
    EXPECT_GT(rectangles_bande(graph2, bande), 2u);
    // Every strip lies between days 3 and 5, within the chart's height, and
    // comes before the forecast curve.
    std::size_t derniere_bande = 0;
    std::size_t premiere_courbe = graph2.calls.size();
    for (std::size_t i = 0; i < graph2.calls.size(); ++i) {
        const DrawCall& c = graph2.calls[i];
        if (c.kind == DrawCall::Kind::Rectangle && c.colour == bande) {
            derniere_bande = i;
            // With n = 6, a day d sits at x = 1110 × d / 7, so the strips span days 3 to 5.
            EXPECT_GE(c.x1, 1110.0 * 3 / 7 - 1e-9);
            EXPECT_LE(c.x2, 1110.0 * 5 / 7 + 1e-9);
            for (double y : {c.y1, c.y2}) {
                EXPECT_GE(y, 0.0);
                EXPECT_LE(y, 1110.0);
            }
        }
        if (c.kind == DrawCall::Kind::Line && c.colour == couleurs.ColCourbe2)
            premiere_courbe = std::min(premiere_courbe, i);
    }
    // Strips painted after the curve would hide it, so the last strip must come before the first
    // segment in the forecast colour.
    EXPECT_LT(derniere_bande, premiere_courbe);

    // One curve only (no forecast drawn): no band either.
    reglages.txtNbrecourbes = 1;
    RecordingCanvas graph3, echelle3;
    // With a single curve the forecast line is not drawn, and the band is left out as well even
    // though the series still holds one.
    DessineGraphTablo({graph3, echelle3}, *jours, reglages, couleurs, TypeGraphique::Courbe, 10, 20, 10, 6,
                      TypeQuadrillage::Horizontal, 1);
    EXPECT_EQ(rectangles_bande(graph3, bande), 0u);
}

}  // namespace
}  // namespace kestrane::charts
