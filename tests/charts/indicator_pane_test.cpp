/*
 * Draws the whole chart with its indicator pane on recording canvases and checks what the pane
 * shows. This covers each indicator's lines from its first valued day, its reference levels,
 * legends and scale, the message when there are too few days, and the cursor's reading of both
 * series. Each case first has prepare_graphe2 fill the indicator series from the quoted days, then
 * draws every zone over the quoted and forecast days.
 */
#include "charts/indicator_pane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "charts/analyse.h"
#include "charts/chart_data.h"
#include "charts/cursor_readout.h"
#include "charts/decimal_cut.h"
#include "charts/price_chart.h"
#include "support/recording.h"
#include "base/decimal_separator.h"
#include "charts/chart_colours.h"

namespace kestrane::charts {
namespace {

using testing::DrawCall;
using testing::RecordingCanvas;

// Closes that rise and fall, with dates on every trading day of 2001.
std::unique_ptr<DaySeries> jours_sinus(int n) {
    auto jours = std::make_unique<DaySeries>();
    for (int i = 1; i <= n; ++i) {
        // Each day's close is rounded to the cent and copied into all five price series, so open,
        // high, low, close and forecast agree.
        const double c = std::round((50 + 8 * std::sin(i / 9.0)) * 100) / 100;
        for (Serie* s : {&jours->Serie_premier, &jours->Serie_haut, &jours->Serie_bas, &jours->Serie_dernier,
                         &jours->Serie_prevision}) {
            (*s)[static_cast<std::size_t>(i)] = c;
        }
        jours->Serie_volume[static_cast<std::size_t>(i)] = 1000 + i;
    }
    return jours;
}

std::vector<DrawCall> lignes(const RecordingCanvas& c, base::Colour couleur) {
    std::vector<DrawCall> r;
    for (const auto& appel : c.calls) {
        if (appel.kind == DrawCall::Kind::Line && appel.colour == couleur) r.push_back(appel);
    }
    return r;
}

bool ecrit(const RecordingCanvas& c, const std::string& texte) {
    for (const auto& appel : c.calls) {
        if (appel.kind == DrawCall::Kind::Text && appel.text.find(texte) != std::string::npos) return true;
    }
    return false;
}

// The whole chart of n days (r quoted) with a second graph, on recording surfaces.
struct Graphique {
    RecordingCanvas graph, echelle, graphe2, echelle2, dates{700, 20};
    base::ParametresAffichage couleurs = couleurs_par_defaut();
    ChartSettings reglages;
    IndicatorSeries indicateurs;
    // The pane is chosen before prepare_graphe2 receives the settings, and the series it fills
    // must exist before the drawing reads them.
    ChartFrame dessine(DaySeries& jours, Graphe2 g, int n, int r) {
        reglages.txtGraph1 = g;
        prepare_graphe2(reglages, jours, indicateurs, r);
        return Dessine_graphique({graph, echelle, &graphe2, &echelle2, &dates}, jours, reglages, couleurs, n, r);
    }
};

TEST(IndicatorPane, MacdDrawsBothLinesFromTheirFirstDayWithItsZeroLevel) {
    auto jours = jours_sinus(120);
    Graphique g;
    const ChartFrame cadre = g.dessine(*jours, Graphe2::MACD, 125, 120);
    // MACD from day 26, its signal line from day 35: one segment per pair of days.
    const auto macd = lignes(g.graphe2, g.couleurs.ColCourbe1);
    const auto signal = lignes(g.graphe2, g.couleurs.ColCourbe3);
    // MACD needs 26 days, so 120 quoted days draw the segments from 26–27 through 119–120, 94 in
    // all. The signal starts at day 35 and draws 85.
    EXPECT_EQ(macd.size(), 120u - 26u);
    EXPECT_EQ(signal.size(), 120u - 35u);
    // At the x of the price chart of 125 days; nothing on the forecast days.
    EXPECT_DOUBLE_EQ(macd.front().x1, 1110.0 * 26 / 126);
    EXPECT_DOUBLE_EQ(signal.front().x1, 1110.0 * 35 / 126);
    EXPECT_DOUBLE_EQ(macd.back().x2, 1110.0 * 120 / 126);
    // The zero level across the pane, within the pane's own scale.
    const auto niveaux = lignes(g.graphe2, g.couleurs.ColCourbe4);
    ASSERT_EQ(niveaux.size(), 1u);
    EXPECT_EQ(niveaux[0].x1, 0);
    EXPECT_EQ(niveaux[0].x2, 1110);
    // Unlike the price chart's 1100, the pane maps its own low and high onto the full 1110 units.
    EXPECT_NEAR(niveaux[0].y1, (0 - cadre.graphe2.bas) * 1110 / (cadre.graphe2.haut - cadre.graphe2.bas), 1e-9);
    for (const auto& l : macd) {
        EXPECT_GE(l.y1, 0);
        EXPECT_LE(l.y1, 1110);
    }
    EXPECT_TRUE(ecrit(g.graphe2, "MACD 12, 26"));
    EXPECT_TRUE(ecrit(g.graphe2, "signal 9"));
    EXPECT_GT(g.echelle2.count(DrawCall::Kind::Text), 0u);
    EXPECT_EQ(cadre.graphe2.premier_a, 26);
    EXPECT_EQ(cadre.graphe2.premier_b, 35);
    EXPECT_EQ(cadre.graphe2.dernier, 120);
}

TEST(IndicatorPane, LevelsNamedByEachIndicator) {
    struct Cas {
        Graphe2 g;
        std::vector<double> niveaux;
        bool deux;
    };
    const Cas cas[] = {
        {Graphe2::CCI, {-100, 100}, false},     {Graphe2::RSI, {30, 70}, false},
        {Graphe2::RWilliam, {-80, -20}, false}, {Graphe2::Stochastiques, {20, 80}, true},
        {Graphe2::Momentum, {-10, 10}, false},  {Graphe2::ROC, {90, 110}, false},
        {Graphe2::DIplusDImoins, {}, true},     {Graphe2::Volume, {}, false},
    };
    auto jours = jours_sinus(80);
    for (const Cas& c : cas) {
        Graphique g;
        const ChartFrame cadre = g.dessine(*jours, c.g, 80, 80);
        const auto niveaux = lignes(g.graphe2, g.couleurs.ColCourbe4);
        // Each expected level appears as one line in the level colour at its height on the pane's
        // scale, strictly inside the pane; DI and volume draw no level.
        ASSERT_EQ(niveaux.size(), c.niveaux.size()) << static_cast<int>(c.g);
        for (std::size_t k = 0; k < c.niveaux.size(); ++k) {
            const double y = (c.niveaux[k] - cadre.graphe2.bas) * 1110 / (cadre.graphe2.haut - cadre.graphe2.bas);
            EXPECT_NEAR(niveaux[k].y1, y, 1e-9) << static_cast<int>(c.g);
            EXPECT_GT(y, 0);
            EXPECT_LT(y, 1110);
        }
        // Only stochastics and the DI pair draw a second line, while every case draws its main
        // line.
        EXPECT_EQ(!lignes(g.graphe2, g.couleurs.ColCourbe3).empty(), c.deux) << static_cast<int>(c.g);
        EXPECT_FALSE(lignes(g.graphe2, g.couleurs.ColCourbe1).empty()) << static_cast<int>(c.g);
    }
    // Bounded indicators keep their whole range.
    Graphique rsi;
    const ChartFrame cadre = rsi.dessine(*jours, Graphe2::RSI, 80, 80);
    // RSI keeps its whole 0..100 range instead of being scaled to the values seen.
    EXPECT_EQ(cadre.graphe2.bas, 0);
    EXPECT_EQ(cadre.graphe2.haut, 100);
}

TEST(IndicatorPane, TooFewDaysSaysSoAndAPointAndFigureChartLeavesThePaneEmpty) {
    auto jours = jours_sinus(20);
    Graphique g;
    // Twenty quoted days fall short of MACD's 26, so the pane draws no line and writes the message
    // instead.
    g.dessine(*jours, Graphe2::MACD, 20, 20);
    EXPECT_TRUE(lignes(g.graphe2, g.couleurs.ColCourbe1).empty());
    EXPECT_TRUE(ecrit(g.graphe2, "Pas assez de jours pour MACD (26 au moins)"));

    Graphique vide;
    // With no day at all, the pane writes its own message and the frame records zero days.
    const ChartFrame cadre = vide.dessine(*jours_sinus(0), Graphe2::RSI, 0, 0);
    EXPECT_TRUE(ecrit(vide.graphe2, "Aucun jour"));
    EXPECT_EQ(cadre.jours, 0);

    Graphique pf;
    pf.reglages.txtTypeGraphique = TypeGraphique::PointsEtFigures;
    pf.dessine(*jours_sinus(60), Graphe2::MACD, 60, 60);
    // For point and figure, both the pane and the date axis stay blank, with no line and no text.
    EXPECT_EQ(pf.graphe2.count(DrawCall::Kind::Line), 0u);
    EXPECT_EQ(pf.graphe2.count(DrawCall::Kind::Text), 0u);
    EXPECT_EQ(pf.dates.count(DrawCall::Kind::Text), 0u);
}

TEST(IndicatorPane, CursorReadsBothSeriesOnDaysThatHaveThem) {
    // The separator is fixed so that the formatted values compared below do not depend on a
    // setting left by another test.
    base::set_separateur_decimal('.');
    auto jours = jours_sinus(60);
    Graphique g;
    const ChartFrame cadre = g.dessine(*jours, Graphe2::MACD, 65, 60);
    // The chart spans 65 days, so day d sits at 1110 × d / 66.
    auto x_du_jour = [](int d) { return 1110.0 * d / 66; };
    auto lit = [&](int d) {
        return lecture_curseur(x_du_jour(d), 500, cadre, *jours, TypeGraphique::Courbe, Graphe2::MACD).valeur_graphe2;
    };
    const auto a = jours->Serie_graphe2_a;
    const auto b = jours->Serie_graphe2_b;
    EXPECT_EQ(lit(30), formate_une_decimale(a[30]));
    // Day 30 is past MACD's start but before the signal's, so only one value is shown. From day 35
    // both series have values, and the reading joins the two formatted values with " / ".
    EXPECT_EQ(lit(40), formate_une_decimale(a[40]) + " / " + formate_une_decimale(b[40]));
    // Before the first value and on the forecast days: blank, never a stale value.
    EXPECT_EQ(lit(10), "");
    // Day 63 lies past the 60 quoted days, and day 10 comes before MACD's first value on day 26.
    EXPECT_EQ(lit(63), "");
}

}  // namespace
}  // namespace kestrane::charts
