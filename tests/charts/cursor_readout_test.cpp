#include "charts/cursor_readout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/recording.h"
#include "base/decimal_separator.h"
#include "charts/graph_helpers.h"

namespace kestrane::charts {
namespace {

ChartFrame cadre_prix(int n, double bas, double haut) {
    ChartFrame cadre;
    cadre.jours = n;
    cadre.bas = bas;
    cadre.haut = haut;
    cadre.prix_y0 = bas;
    cadre.prix_par_unite = (haut - bas) / 1100;
    return cadre;
}

TEST(CursorReadout, DayUnderTheCursor) {
    DaySeries jours;
    struct Cas {
        int n;
        double x;
        long long jour;
    };
    const std::vector<Cas> cas = {
        {100, 555, 51},                   // 50.5 rounds up
        {100, 0, 1},                      // below 1 is held to 1
        {100, 1110, 100},                 // N + 1 is held to N
        {100, 1100, 100},  {100, 22, 2},  // 2.00
        {0, 500, 0},                      // empty chart
        {100, 1e300, 100},                // far off the chart: its edges
        {100, -1e300, 1},
    };
    for (const auto& c : cas) {
        const auto lecture =
            lecture_curseur(c.x, 10, cadre_prix(c.n, 40, 70), jours, TypeGraphique::Courbe, Graphe2::Volume);
        EXPECT_EQ(lecture.jour, c.jour) << "n=" << c.n << " x=" << c.x;
    }
}

TEST(CursorReadout, PriceIsCutLikeTheScaleLabels) {
    struct Cas {
        double prix;
        double lu;
    };
    const std::vector<Cas> cas = {{48.76, 48.7}, {2.456, 2.45}, {3, 3}, {12, 12}, {0.5, 0.5}};
    for (const auto& c : cas) {
        ChartFrame cadre;
        cadre.prix_y0 = c.prix - 1;
        cadre.prix_par_unite = 1;
        EXPECT_DOUBLE_EQ(TransformeY_YI(1, cadre), c.lu) << c.prix;
    }
    EXPECT_DOUBLE_EQ(TransformeY_YI(0, cadre_prix(10, 40, 70)), 0);
}

TEST(CursorReadout, PriceMatchesWhatIsDrawn) {
    // A close drawn at its height reads back as that close (cut to a decimal).
    const ChartFrame cadre = cadre_prix(5, 40, 70);
    for (double prix : {41.5, 55.0, 63.8, 69.9}) {
        const double y = charts::Ordonnee_graphique(cadre.haut, cadre.bas, prix);
        EXPECT_NEAR(TransformeY_YI(y, cadre), prix, 1e-9) << prix;
    }
}

TEST(CursorReadout, DateAndSecondGraphValue) {
    base::set_separateur_decimal('.');
    DaySeries jours;
    jours.Serie_dates[2] = 20030115;
    jours.Serie_graphe2_a[2] = 1234.56;
    ChartFrame cadre = cadre_prix(3, 40, 70);
    cadre.graphe2.dernier = 3;
    const double x = 1110.0 * 2 / 4;

    const auto volume = lecture_curseur(x, 550, cadre, jours, TypeGraphique::Courbe, Graphe2::Volume);
    EXPECT_EQ(volume.jour, 2);
    EXPECT_EQ(volume.date, "15/01/2003");
    EXPECT_EQ(volume.valeur_graphe2, "1234.56");
    EXPECT_EQ(volume.texte_cours, "55");

    const auto rsi = lecture_curseur(x, 550, cadre, jours, TypeGraphique::Chandeliers, Graphe2::RSI);
    EXPECT_EQ(rsi.valeur_graphe2, "1234.6");

    // A day without a date keeps the label's text.
    const auto sans_date = lecture_curseur(1110.0 / 4, 550, cadre, jours, TypeGraphique::Courbe, Graphe2::Volume);
    EXPECT_FALSE(sans_date.date.has_value());

    // A damaged date (too big for any integer, not a number, not a day) shows none.
    for (const double abimee : {1e300, std::nan(""), -1e300, 20030231.0, 20030115.5}) {
        jours.Serie_dates[2] = abimee;
        EXPECT_FALSE(lecture_curseur(x, 550, cadre, jours, TypeGraphique::Courbe, Graphe2::Volume).date.has_value())
            << abimee;
    }

    // Point and figure: only the price follows the cursor.
    const auto pf = lecture_curseur(x, 550, cadre, jours, TypeGraphique::PointsEtFigures, Graphe2::RSI);
    EXPECT_FALSE(pf.date.has_value());
    EXPECT_FALSE(pf.valeur_graphe2.has_value());
    EXPECT_DOUBLE_EQ(pf.cours, 55);
}

}  // namespace
}  // namespace kestrane::charts
