/*
 * Pins down the chart's coordinate helpers: day slots to x across 1110 units and back, prices to y
 * over 1100 units, scale bounds read from a label's digits, a signed pair count and series
 * extremes taken from entry 1.
 */
#include "charts/graph_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrane::charts {
namespace {

TEST(GraphHelpers, AbscisseAndIndiceAreInverseSlots) {
    // x = 1110 × i / n, so slot 37 of 111 gives 370.
    EXPECT_DOUBLE_EQ(Abscisse_graphique(111, 37), 370);
    EXPECT_DOUBLE_EQ(Abscisse_graphique(0, 37), 0);
    EXPECT_DOUBLE_EQ(Abscisse_graphique(101, 101), 1110);

    struct Cas {
        double n;
        double x;
        long long slot;
    };
    const std::vector<Cas> cas = {
        {111, 370, 37},                 // exact slot
        {101, 555, 51},                 // 50.5 rounds up
        {101, 550, 50},                 // 50.045... stays
        {101, 0, 0},                    // below 1
        {101, 10, 0},                   // .9099... is below 1: whole part
        {101, 1110, 101}, {3, 555, 2},  // 1.5
        {3, 554, 1},                    // 1.497...
    };
    for (const auto& c : cas) {
        EXPECT_EQ(Indice_graphique(c.n, c.x), c.slot) << "n=" << c.n << " x=" << c.x;
    }
}

TEST(GraphHelpers, OrdonneeUsesTheLower1100Units) {
    // y = (prix − bas) × 1100 / (haut − bas), which leaves the top 10 of the 1110 units free. For
    // example, 55 on a 40..70 scale gives 550.
    EXPECT_DOUBLE_EQ(Ordonnee_graphique(70, 40, 70), 1100);
    EXPECT_DOUBLE_EQ(Ordonnee_graphique(70, 40, 40), 0);
    EXPECT_DOUBLE_EQ(Ordonnee_graphique(70, 40, 55), 550);
    EXPECT_DOUBLE_EQ(Ordonnee_graphique(5, 5, 12), 0);  // flat range: no division
}

TEST(GraphHelpers, GraduationBounds) {
    struct Cas {
        std::string texte;
        double basse;
        double haute;
    };
    const std::vector<Cas> cas = {
        {"0", 0, 1},           {"3", 3, 4},
        {"5", 5, 6},           {"47", 40, 50},
        {"63", 60, 70},        {"123", 120, 130},
        {"188", 180, 190},     {"573", 570, 580},
        {"5734", 5700, 5800},  {"57345", 57300, 57400},
        {"573456", 0, 573500}, {"5734567", 0, 5735000},
        {"57345678", 0, 0},    {"-5", 0, 0},
    };
    for (const auto& c : cas) {
        // Up to three digits, the bounds bracket the value by its unit or its ten; four or five
        // digits bracket it by the hundred. Six or seven digits give 0 as the low bound, and eight
        // digits or a sign give 0 for both.
        EXPECT_DOUBLE_EQ(Graduation_basse(c.texte), c.basse) << c.texte;
        EXPECT_DOUBLE_EQ(Graduation_haute(c.texte), c.haute) << c.texte;
    }
}

TEST(GraphHelpers, CompteDepassementsCountsPairsAtOrAbove) {
    // Each of the first five values is compared with the value in the same place among the last
    // five, and each pair at or above counts as −1. For example, 2,0,2,0,2 against five ones gives
    // −3.
    EXPECT_EQ(Compte_depassements(1, 2, 3, 4, 5, 1, 2, 3, 4, 5), -5);
    EXPECT_EQ(Compte_depassements(0, 0, 0, 0, 0, 1, 1, 1, 1, 1), 0);
    EXPECT_EQ(Compte_depassements(2, 0, 2, 0, 2, 1, 1, 1, 1, 1), -3);
}

TEST(GraphHelpers, SeriesExtremesSkipEntryZeroAndHoldN) {
    const std::vector<double> serie = {-100, 5, 3, 9, 1, 200};
    // Entry 0 (−100) is skipped, so over entries 1..4 the minimum is 1.
    EXPECT_DOUBLE_EQ(Minimum_serie(serie, 4), 1);
    EXPECT_DOUBLE_EQ(Maximum_serie(serie, 4), 9);
    EXPECT_DOUBLE_EQ(Minimum_serie(serie, 2), 3);
    EXPECT_DOUBLE_EQ(Maximum_serie(serie, 0), 5);     // entry 1 when n < 1
    EXPECT_DOUBLE_EQ(Maximum_serie(serie, 99), 200);  // held to the series
    EXPECT_DOUBLE_EQ(Minimum_serie(std::vector<double>{}, 3), 0);
}

}  // namespace
}  // namespace kestrane::charts
