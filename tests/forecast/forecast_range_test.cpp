#include "forecast/forecast_range.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kestrane::forecast {
namespace {

TEST(ForecastRange, RanksLeaveOneTenthOutOnEachSide) {
    struct Cas {
        std::size_t n;
        std::size_t bas, haut;
    };
    // clang-format off
    const Cas cas[] = {{9, 1, 9}, {10, 1, 10}, {18, 1, 18}, {19, 2, 18}, {20, 2, 19},
                       {29, 3, 27}, {99, 10, 90}, {249, 25, 225}, {250, 25, 226}};
    // clang-format on
    for (const Cas& c : cas) {
        const auto rangs = rangs_fourchette(c.n);
        ASSERT_TRUE(rangs) << c.n;
        EXPECT_EQ(*rangs, std::make_pair(c.bas, c.haut)) << c.n;
    }
    for (std::size_t n : {0u, 1u, 8u}) EXPECT_FALSE(rangs_fourchette(n)) << n;
}

TEST(ForecastRange, FactorsAreOrderStatisticsWhateverTheOrder) {
    std::vector<double> rapports;
    for (int i = 1; i <= 20; ++i) rapports.push_back(0.9 + i / 100.0);  // .91 .. 1.10
    std::shuffle(rapports.begin(), rapports.end(), std::mt19937(7));
    const auto f = facteurs_fourchette(rapports);
    ASSERT_TRUE(f);
    EXPECT_DOUBLE_EQ(f->bas, 0.92);   // 2nd of 20
    EXPECT_DOUBLE_EQ(f->haut, 1.09);  // 19th of 20
    rapports.resize(8);
    EXPECT_FALSE(facteurs_fourchette(rapports));
}

TEST(ForecastRange, LeaveOneOutCoverageOnAKnownTable) {
    // Ten forecasts of 100 and closes 95 .. 104: each day's range is the
    // other nine's lowest and highest, so only the lowest and the highest
    // close fall outside theirs.
    std::vector<double> previsions(10, 100.0);
    std::vector<double> reels;
    for (int i = 0; i < 10; ++i) reels.push_back(95.0 + i);
    EXPECT_EQ(couverture_hors_essai(previsions, reels), (CouvertureFourchette{8, 10}));

    // The range scales with the forecast: the same errors at twice the price.
    std::vector<double> doubles = previsions;
    std::vector<double> reels_doubles = reels;
    for (auto& v : doubles) v *= 2;
    for (auto& v : reels_doubles) v *= 2;
    EXPECT_EQ(couverture_hors_essai(doubles, reels_doubles), (CouvertureFourchette{8, 10}));

    // A close on a bound is inside: two days share the lowest close.
    reels[1] = 95.0;
    EXPECT_EQ(couverture_hors_essai(previsions, reels), (CouvertureFourchette{9, 10}));

    // A forecast of 0 gives no error and is not counted; nine days left give
    // each only eight others: no range, nothing counted.
    previsions[3] = 0.0;
    EXPECT_EQ(couverture_hors_essai(previsions, reels), (CouvertureFourchette{0, 0}));
}

TEST(ForecastRange, ForwardCoverageUsesOnlyTheDaysKnownByThen) {
    // Closes that drift upward: each day errs above every day before it, so
    // a range from the past never holds it, while leave-one-out still counts
    // most of them inside.
    std::vector<double> previsions(12, 100.0);
    std::vector<double> reels;
    std::vector<std::int32_t> dates;
    std::vector<std::int32_t> connu;
    for (int i = 0; i < 12; ++i) {
        reels.push_back(95.0 + i);
        dates.push_back(20011001 + 2 * i);
        connu.push_back(20011002 + 2 * i);
    }
    // Days 9, 10 and 11 have nine earlier errors or more.
    EXPECT_EQ(couverture_jours_passes(previsions, reels, dates, connu), (CouvertureFourchette{0, 3}));
    EXPECT_EQ(couverture_hors_essai(previsions, reels), (CouvertureFourchette{10, 12}));

    // A close known only after the day tested stays out of its range: day 9
    // keeps eight errors and is no longer counted.
    connu[8] = dates[9] + 1;
    EXPECT_EQ(couverture_jours_passes(previsions, reels, dates, connu), (CouvertureFourchette{0, 2}));

    // Errors that do not drift: the forward range holds them.
    std::vector<double> stables;
    for (int i = 0; i < 12; ++i) stables.push_back(i % 2 ? 96.0 : 104.0);
    stables[11] = 100.0;
    connu[8] = dates[8] + 1;
    EXPECT_EQ(couverture_jours_passes(previsions, stables, dates, connu), (CouvertureFourchette{3, 3}));
}

EssaiFiabilite essai(std::vector<double> previsions, std::vector<double> reels, std::string echec = {}) {
    EssaiFiabilite e;
    e.previsions_jours = std::move(previsions);
    e.reels_jours = std::move(reels);
    if (!e.previsions_jours.empty()) e.prevision = e.previsions_jours.back();
    e.reel = e.reels_jours.back();
    e.echec = std::move(echec);
    return e;
}

TEST(ForecastRange, EachDayAheadFromItsOwnErrorsFailedDaysLeftOut) {
    std::vector<EssaiFiabilite> essais;
    for (int i = 0; i < 10; ++i) {
        // Day 1 errs by -4 .. +5 %, day 2 by twice as much.
        essais.push_back(essai({100.0, 100.0}, {96.0 + i, 92.0 + 2 * i}));
    }
    essais.push_back(essai({}, {500.0, 500.0}, "La phase d'apprentissage a échoué"));
    const auto jours = fourchette_du_test(essais, 2);
    ASSERT_EQ(jours.size(), 2u);
    EXPECT_EQ(jours[0].jour, 1);
    EXPECT_EQ(jours[0].n, 10u);
    EXPECT_DOUBLE_EQ(jours[0].facteurs.bas, 0.96);  // ranks 1 and 10 of 10
    EXPECT_DOUBLE_EQ(jours[0].facteurs.haut, 1.05);
    EXPECT_EQ(jours[0].couverture, (CouvertureFourchette{8, 10}));
    EXPECT_DOUBLE_EQ(jours[1].facteurs.bas, 0.92);
    EXPECT_DOUBLE_EQ(jours[1].facteurs.haut, 1.10);
    // Every close known before every test day (no dates): forward counts as leave-one-out.
    EXPECT_EQ(jours[1].passe, (CouvertureFourchette{8, 10}));
    EXPECT_EQ(phrase_fourchette(jours, 2),
              "Fourchette à 80 % à 2 jours : réel dedans 8 fois sur 10 ; d'après les "
              "seuls essais passés, 8 fois sur 10.");

    // Too few forecasts at a day ahead: the range stops before it.
    essais.resize(8);
    EXPECT_TRUE(fourchette_du_test(essais, 2).empty());
    EXPECT_EQ(phrase_fourchette({}, 1),
              "Fourchette à 80 % à 1 jour : il faut au moins 10 essais qui donnent une prévision.");
}

TEST(ForecastRange, CoverageTextWithItsWilsonInterval) {
    EXPECT_EQ(texte_couverture({8, 10}), "réel dedans 8 / 10 (intervalle à 95 % : 49 % à 94 %)");
    EXPECT_EQ(texte_couverture({0, 0}), "réel dedans 0 / 0 (intervalle à 95 % : 0 % à 100 %)");
}

}  // namespace
}  // namespace kestrane::forecast
