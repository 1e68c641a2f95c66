/*
 * Draws the price chart on recording canvases and checks it call by call. The checks cover the
 * scale rounded out from the data's extremes, the grid and scale labels, line, bar and candlestick
 * drawing, the forecast and extra curves, and how the picture is split between zones. Day d of n
 * sits at x = 1110 × d / (n + 1), and prices map onto the lower 1100 units.
 */
#include "charts/price_chart.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "charts/chart_picture.h"
#include "charts/scale_labels.h"
#include "support/recording.h"
#include "charts/chart_colours.h"

namespace kestrane::charts {
namespace {

using testing::DrawCall;
using testing::RecordingCanvas;

// Fills days 1..n with the given closes in all five price series, forecast included, and leaves
// entry 0 at its default.
std::unique_ptr<DaySeries> clotures(const std::vector<double>& c) {
    auto jours = std::make_unique<DaySeries>();
    for (std::size_t i = 0; i < c.size(); ++i) {
        for (Serie* s : {&jours->Serie_premier, &jours->Serie_haut, &jours->Serie_bas, &jours->Serie_dernier,
                         &jours->Serie_prevision}) {
            (*s)[i + 1] = c[i];
        }
    }
    return jours;
}

std::vector<DrawCall> lignes(const RecordingCanvas& canvas, base::Colour couleur) {
    std::vector<DrawCall> resultat;
    for (const auto& c : canvas.calls) {
        if (c.kind == DrawCall::Kind::Line && c.colour == couleur) resultat.push_back(c);
    }
    return resultat;
}

struct Dessin {
    RecordingCanvas graph;
    RecordingCanvas echelle;
    base::ParametresAffichage couleurs = couleurs_par_defaut();
    ChartSettings reglages;
    ChartFrame dessine(const DaySeries& jours, int n) {
        return Dessinetablo1({graph, echelle}, jours, reglages, couleurs, n);
    }
};

TEST(PriceChart, RoundedScaleFromTheDataExtremes) {
    struct Cas {
        std::vector<double> prix;
        double bas;
        double haut;
    };
    // The low close 47.30 goes down to 40 and the high 63.85 up to 70, the same bounds
    // Graduation_basse gives for "47" and Graduation_haute for "63". The unit-sized prices 5.20
    // and 8.75 go to 5 and 9.
    const std::vector<Cas> cas = {
        {{47.30, 55, 63.85}, 40, 70},
        {{123.5, 150, 188.2}, 120, 190},
        {{5.20, 8.75}, 5, 9},
    };
    for (const auto& c : cas) {
        Dessin d;
        const auto cadre = d.dessine(*clotures(c.prix), static_cast<int>(c.prix.size()));
        EXPECT_DOUBLE_EQ(cadre.bas, c.bas);
        EXPECT_DOUBLE_EQ(cadre.haut, c.haut);
        // The frame keeps the raw extremes beside the rounded scale; each case lists its lowest
        // price first and its highest last.
        EXPECT_DOUBLE_EQ(cadre.plus_bas, c.prix.front());
        EXPECT_DOUBLE_EQ(cadre.plus_haut, c.prix.back());
        EXPECT_EQ(d.reglages.txtEchelle, Echelle::Echelle2);
    }
}

TEST(PriceChart, LabelsAreCutAndSetOnFixedColumns) {
    struct Cas {
        double valeur;
        std::vector<CaractereGraduation> attendu;
    };
    // Each character sits on a fixed column by its place: thousands 80, hundreds 230, tens 380,
    // units 530, point 640, tenths 710 and hundredths 860. Values from 10 keep one decimal and
    // smaller ones two, cut rather than rounded, so 12.375 shows 12.3 and 2.375 shows 2.37; 10000
    // shows nothing.
    const std::vector<Cas> cas = {
        {12.375, {{380, '1'}, {530, '2'}, {640, '.'}, {710, '3'}}},
        {2.375, {{530, '2'}, {640, '.'}, {710, '3'}, {860, '7'}}},
        {12, {{380, '1'}, {530, '2'}}},
        {0.5, {{640, '.'}, {710, '5'}}},
        {9999, {{80, '9'}, {230, '9'}, {380, '9'}, {530, '9'}}},
        {10000, {}},
        {-1234.5, {{80, '1'}, {230, '2'}, {380, '3'}, {530, '4'}, {640, '.'}, {710, '5'}}},  // sign has no column
    };
    for (const auto& c : cas) {
        const auto placement = colonnes_graduation(c.valeur);
        ASSERT_EQ(placement.size(), c.attendu.size()) << c.valeur;
        for (std::size_t k = 0; k < placement.size(); ++k) {
            EXPECT_DOUBLE_EQ(placement[k].x, c.attendu[k].x) << c.valeur;
            EXPECT_EQ(placement[k].caractere, c.attendu[k].caractere) << c.valeur;
        }
    }
}

TEST(PriceChart, HorizontalGridAndScaleLabels) {
    Dessin d;
    d.dessine(*clotures({47.30, 63.85}), 2);
    const auto grille = lignes(d.graph, d.couleurs.Colquadrillage);
    ASSERT_EQ(grille.size(), 10u);  // horizontal only by default
    for (int j = 0; j < 10; ++j) {
        // The ten lines run from the top, y = 1110, down to 111 in steps of 111; the bottom edge
        // at 0 gets no line.
        EXPECT_NEAR(grille[j].y1, 1110 - j * 111.0, 1e-9);
        EXPECT_EQ(grille[j].x1, 0);
        EXPECT_EQ(grille[j].x2, 1110);
    }
    // Nine labels (not the top, not the bottom) from 67 down to 43, 3 apart.
    std::vector<std::string> labels;
    std::vector<double> hauteurs;
    std::string courant;
    for (const auto& c : d.echelle.calls) {
        if (c.kind != DrawCall::Kind::Text) continue;
        // Each character is drawn on its own, so consecutive texts at one height are joined back
        // into a single label.
        if (hauteurs.empty() || c.y1 != hauteurs.back()) {
            if (!hauteurs.empty()) labels.push_back(courant);
            courant.clear();
            hauteurs.push_back(c.y1);
        }
        courant += c.text;
        EXPECT_EQ(c.colour, d.couleurs.Colcaractere);
    }
    labels.push_back(courant);
    EXPECT_EQ(labels, (std::vector<std::string>{"67", "64", "61", "58", "55", "52", "49", "46", "43"}));
    // The first label, 67, stands 30 above its grid line at 999; on the 40..70 scale each tenth of
    // the height is worth 3.
    EXPECT_NEAR(hauteurs.front(), 999 + 30, 1e-9);
}

TEST(PriceChart, LineChartJoinsTheClosesAndMapsPricesTo1100) {
    Dessin d;
    d.reglages.txtTypeQuadrillage = TypeQuadrillage::Aucun;
    d.reglages.txtNbrecourbes = 1;
    d.dessine(*clotures({40, 55, 69.4}), 3);  // scale 40..70
    const auto courbe = lignes(d.graph, d.couleurs.ColCourbe1);
    ASSERT_EQ(courbe.size(), 2u);
    EXPECT_DOUBLE_EQ(courbe[0].x1, 1110.0 / 4);
    // The scale's bottom, 40, maps to y 0 and 55 maps to 550. Since y = (prix − 40) × 1100 / 30,
    // 69.4 lands at 1078.
    EXPECT_DOUBLE_EQ(courbe[0].y1, 0);
    EXPECT_DOUBLE_EQ(courbe[0].x2, 1110.0 * 2 / 4);
    EXPECT_DOUBLE_EQ(courbe[0].y2, 550);
    EXPECT_DOUBLE_EQ(courbe[1].y2, (69.4 - 40) * 1100 / 30);
}

TEST(PriceChart, ForecastCurveStartsAfterTxtmoyenne1) {
    struct Cas {
        int n;
        double moyenne1;
        std::size_t segments;
        int premier_jour;
    };
    // One forecast after 250 real days; a 5-day horizon inside 250 lines.
    const std::vector<Cas> cas = {{251, 250, 1, 251}, {250, 245, 5, 246}};
    for (const auto& c : cas) {
        Dessin d;
        d.reglages.txtmoyenne1 = c.moyenne1;
        std::vector<double> prix(static_cast<std::size_t>(c.n), 50);
        for (std::size_t i = 0; i < prix.size(); ++i) prix[i] += static_cast<double>(i % 7);
        d.dessine(*clotures(prix), c.n);
        const auto courbe2 = lignes(d.graph, d.couleurs.ColCourbe2);
        ASSERT_EQ(courbe2.size(), c.segments);
        EXPECT_DOUBLE_EQ(courbe2.front().x2, 1110.0 * c.premier_jour / (c.n + 1));
        EXPECT_DOUBLE_EQ(courbe2.back().x2, 1110.0 * c.n / (c.n + 1));
    }
}

TEST(PriceChart, EmptyChartDrawsOnlyGridAndLabels) {
    Dessin d;
    d.reglages.txtTypeQuadrillage = TypeQuadrillage::LesDeux;
    d.dessine(DaySeries{}, 0);
    EXPECT_EQ(lignes(d.graph, d.couleurs.ColCourbe1).size(), 0u);
    EXPECT_EQ(lignes(d.graph, d.couleurs.ColCourbe2).size(), 0u);
    // With no day, neither curve has a segment, yet both grids are still drawn.
    EXPECT_EQ(lignes(d.graph, d.couleurs.Colquadrillage).size(), 10u + 1u);  // one vertical at N + 1
}

TEST(PriceChart, VerticalGridHasALinePerDayAndOneMore) {
    Dessin d;
    d.reglages.txtTypeQuadrillage = TypeQuadrillage::Vertical;
    d.dessine(*clotures({10, 11, 12, 13}), 4);
    const auto grille = lignes(d.graph, d.couleurs.Colquadrillage);
    // Four days give verticals at days 1..4 plus one at N + 1; that last one lands at 1110 × 5 / 5
    // = 1110 and reaches y 1110.
    ASSERT_EQ(grille.size(), 5u);
    EXPECT_DOUBLE_EQ(grille.back().x1, 1110);
    EXPECT_DOUBLE_EQ(grille.back().y2, 1110);
}

TEST(PriceChart, BarsAndCandlesticks) {
    auto jours = std::make_unique<DaySeries>();
    // Day 1 rises (open 42, close 48), day 2 falls (open 48, close 44), day 3 is flat at 45.
    const std::vector<std::vector<double>> ohlc = {{42, 50, 41, 48}, {48, 49, 43, 44}, {45, 46, 44, 45}};
    for (int i = 1; i <= 3; ++i) {
        jours->Serie_premier[i] = ohlc[i - 1][0];
        jours->Serie_haut[i] = ohlc[i - 1][1];
        jours->Serie_bas[i] = ohlc[i - 1][2];
        jours->Serie_dernier[i] = ohlc[i - 1][3];
    }
    {
        Dessin d;
        d.reglages.txtTypeGraphique = TypeGraphique::BarCharts;
        d.reglages.txtNbrecourbes = 1;
        d.dessine(*jours, 3);
        const auto barres = lignes(d.graph, d.couleurs.ColCourbe1);
        ASSERT_EQ(barres.size(), 9u);  // range, open tick, close tick per day
        // Day 1 of 3 sits at 1110 / 4, and the ticks reach 5 units to either side of it.
        const double x = 1110.0 / 4;
        EXPECT_DOUBLE_EQ(barres[1].x1, x - 5);  // open tick on the left
        EXPECT_DOUBLE_EQ(barres[2].x2, x + 5);  // close tick on the right
    }
    {
        Dessin d;
        d.reglages.txtTypeGraphique = TypeGraphique::Chandeliers;
        d.reglages.txtNbrecourbes = 1;
        d.dessine(*jours, 3);
        const base::Colour blanc{255, 255, 255}, noir{0, 0, 0};
        std::vector<DrawCall> rectangles;
        for (const auto& c : d.graph.calls) {
            if (c.kind == DrawCall::Kind::Rectangle) rectangles.push_back(c);
        }
        // The flat day, with open equal to close, has no body, and the rising body is outlined
        // rather than filled.
        ASSERT_EQ(rectangles.size(), 2u);
        EXPECT_EQ(rectangles[0].colour, blanc);  // rising body
        EXPECT_EQ(rectangles[1].colour, noir);   // falling body
        EXPECT_FALSE(rectangles[0].filled);
        // Rising day: high-to-close and open-to-low wicks; falling day: one range line;
        // flat day: range line and a tick at the open.
        EXPECT_EQ(lignes(d.graph, blanc).size(), 2u + 2u);
        EXPECT_EQ(lignes(d.graph, noir).size(), 1u);
    }
}

TEST(PriceChart, ExtraCurvesFollowTheNumberOfCurves) {
    Dessin d;
    d.reglages.txtNbrecourbes = 4;
    d.reglages.txtmoyenne1 = 1;
    d.reglages.txtmoyenne2 = 2;
    d.reglages.txtmoyenne3 = 3;
    d.dessine(*clotures({10, 11, 12, 13, 14}), 5);
    // Each extra curve starts on the day its txtmoyenne names and runs to day 5, so starting on
    // days 1, 2 and 3 gives 4, 3 and 2 segments.
    EXPECT_EQ(lignes(d.graph, d.couleurs.ColCourbe2).size(), 4u);
    EXPECT_EQ(lignes(d.graph, d.couleurs.ColCourbe3).size(), 3u);
    EXPECT_EQ(lignes(d.graph, d.couleurs.ColCourbe4).size(), 2u);
}

TEST(PicturePlan, WithoutThePaneTheChartTakesItsHeight) {
    const DispositionImage avec = disposition_image(1000, 640);
    const DispositionImage sans = disposition_image(1000, 640, false);
    EXPECT_GT(avec.graphe2.hauteur, 0);
    EXPECT_GT(avec.dates.hauteur, 0);
    // With the pane, the title, chart, pane and dates heights add up to the full 640. Without it,
    // the chart takes their share, its scale keeps the chart's height and the width is unchanged.
    EXPECT_DOUBLE_EQ(avec.titre.hauteur + avec.graph.hauteur + avec.graphe2.hauteur + avec.dates.hauteur, 640);
    EXPECT_DOUBLE_EQ(sans.titre.hauteur + sans.graph.hauteur, 640);
    EXPECT_DOUBLE_EQ(sans.echelle.hauteur, sans.graph.hauteur);
    EXPECT_DOUBLE_EQ(sans.graph.largeur, avec.graph.largeur);
    for (const Zone& vide : {sans.graphe2, sans.echelle2, sans.dates, sans.coin}) EXPECT_EQ(vide.hauteur, 0);
    // Point and figure charts get no pane, which matches the blank pane in the indicator tests.
    EXPECT_FALSE(a_un_volet(TypeGraphique::PointsEtFigures));
    EXPECT_TRUE(a_un_volet(TypeGraphique::Chandeliers));
}

}  // namespace
}  // namespace kestrane::charts
