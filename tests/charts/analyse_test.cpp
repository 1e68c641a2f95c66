/*
 * Checks each Calcul_ indicator routine against hand-worked values. Each routine reads the close,
 * high and low of days 1..n from a DaySeries, writes its own series in an IndicatorSeries and
 * returns a signal, where -1 is sell, 1 is buy and 0 is neutral. Two helpers build the day series,
 * either from a list of closes or from a seeded pseudo-random walk, so every run gets the same
 * data. The tests pin the first non-zero day of each series, behaviour on flat and on too-short
 * charts, small worked examples, signal thresholds, and a return of 0 for periods below one.
 */
#include "charts/analyse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrane::charts {
namespace {

// Day series from closes; highs and lows spread around the close.
std::unique_ptr<DaySeries> jours_de(const std::vector<double>& clotures, double ecart = 0) {
    auto jours = std::make_unique<DaySeries>();
    // Days are 1-based, so close i of the vector becomes day i + 1, and the opening price equals
    // the close. With the default ecart of 0, all four price series are equal.
    for (std::size_t i = 0; i < clotures.size(); ++i) {
        jours->Serie_dernier[i + 1] = clotures[i];
        jours->Serie_haut[i + 1] = clotures[i] + ecart;
        jours->Serie_bas[i + 1] = clotures[i] - ecart;
        jours->Serie_premier[i + 1] = clotures[i];
    }
    return jours;
}

// A repeatable wandering price with a daily range.
std::unique_ptr<DaySeries> marche(int n) {
    std::vector<double> c;
    double prix = 50;
    unsigned graine = 12345;
    for (int i = 0; i < n; ++i) {
        // A linear congruential step on an unsigned value, which wraps modulo 2^32. The same seed
        // therefore always gives the same walk.
        graine = graine * 1103515245u + 12345u;
        // Bits 16 and up, taken modulo 200, minus 98, over 50, give a daily move from -1.96 to
        // +2.02.
        prix += (static_cast<double>((graine >> 16) % 200) - 98) / 50;
        // Closes are kept at two decimals.
        c.push_back(std::round(prix * 100) / 100);
    }
    auto jours = jours_de(c);
    // Highs and lows are then reset with offsets that cycle by day: 0.4 to 0.6 above the close and
    // 0.3 to 0.6 below it. Every day therefore has a non-zero range.
    for (int i = 1; i <= n; ++i) {
        jours->Serie_haut[i] = c[i - 1] + 0.4 + (i % 3) * 0.1;
        jours->Serie_bas[i] = c[i - 1] - 0.3 - (i % 4) * 0.1;
    }
    return jours;
}

TEST(Analyse, FirstValidDaysWithTheDefaultPeriods) {
    const auto jours = marche(120);
    IndicatorSeries s;
    const IndicatorPeriods p;
    Calcul_DMI(*jours, s, 120, p.txtDMI);
    Calcul_MACD(*jours, s, 120, p.txtMoyMACD1, p.txtMoyMACD2, p.txtMoyMACD3);
    Calcul_Stochastique(*jours, s, 120, p.txtStoch1, p.txtStoch2);
    struct Cas {
        std::string nom;
        const Serie* serie;
        int premier;
    };
    // Each entry is the first day on which that series may be non-zero with the default periods;
    // every earlier day must read exactly 0.
    const std::vector<Cas> cas = {
        {"ADX", &s.Serie_ADX, 27},   {"MACD", &s.Serie_MACD, 26}, {"signal", &s.Serie_signal_MACD, 35},
        {"%K", &s.Serie_stochK, 18}, {"%D", &s.Serie_stochD, 23},
    };
    for (const auto& c : cas) {
        for (int i = 1; i < c.premier; ++i) EXPECT_EQ((*c.serie)[i], 0) << c.nom << " day " << i;
        // Checking the first day as non-zero stops a series that is all zero from passing.
        EXPECT_NE((*c.serie)[c.premier], 0) << c.nom;
    }
    // DI+ and DI- start at the period itself.
    EXPECT_EQ(s.Serie_DIplus[13], 0);
    EXPECT_GT(s.Serie_DIplus[14] + s.Serie_DImoins[14], 0);
}

// With a constant close and no daily range, every directional, CCI, Williams, stochastic and
// momentum value is 0. RSI reads 100 once its period is reached, since there are no losses, and
// ROC is 100 on every day because each close equals the one it is compared with.
TEST(Analyse, FlatPrices) {
    const int n = 60;
    const auto jours = jours_de(std::vector<double>(n, 12.35));
    IndicatorSeries s;
    const IndicatorPeriods p;
    Calcul_DMI(*jours, s, n, p.txtDMI);
    Calcul_CCI(*jours, s, n, p.txtCCI);
    Calcul_RSI(*jours, s, n, p.txtNrejourRSI);
    Calcul_RWilliam(*jours, s, n, p.txtRWilliam);
    Calcul_Stochastique(*jours, s, n, p.txtStoch1, p.txtStoch2);
    Calcul_Momentum(*jours, s, n, p.txtmomentum);
    Calcul_ROC(*jours, s, n, p.txtROC);
    for (int i = 1; i <= n; ++i) {
        SCOPED_TRACE("day " + std::to_string(i));
        for (const Serie* zero : {&s.Serie_DIplus, &s.Serie_DImoins, &s.Serie_DX, &s.Serie_ADX, &s.Serie_CCI,
                                  &s.Serie_RWilliam, &s.Serie_stochK, &s.Serie_stochD, &s.Serie_momentum}) {
            EXPECT_EQ((*zero)[i], 0);
        }
        EXPECT_EQ(s.Serie_RSI[i], i >= p.txtNrejourRSI ? 100 : 0);
        EXPECT_EQ(s.Serie_ROC[i], 100);
    }
}

TEST(Analyse, ChartShorterThanThePeriods) {
    const auto jours = jours_de({10, 11, 12, 11, 13});
    IndicatorSeries s;
    s.Serie_RSI[3] = 42;  // left from an earlier chart: cleared
    // n = 5 is below every period used here, so each routine must clear its series and still
    // return a signal decided from all-zero values.
    EXPECT_EQ(Calcul_RSI(*jours, s, 5, 9), 0);
    EXPECT_EQ(Calcul_RWilliam(*jours, s, 5, 14), -1);
    EXPECT_EQ(Calcul_Momentum(*jours, s, 5, 12), 1);
    EXPECT_EQ(Calcul_ROC(*jours, s, 5, 12), 1);
    // DMI: every value reads 0, so DI+ >= DI- on all five days: sell.
    s.Serie_DIplus[5] = 7;  // left from an earlier chart: cleared
    EXPECT_EQ(Calcul_DMI(*jours, s, 5, 14), -1);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(s.Serie_DIplus[i], 0);
        EXPECT_EQ(s.Serie_DImoins[i], 0);
        EXPECT_EQ(s.Serie_ADX[i], 0);
        EXPECT_EQ(s.Serie_RSI[i], 0);
        EXPECT_EQ(s.Serie_momentum[i], 0);
        EXPECT_EQ(s.Serie_ROC[i], 0);
    }
    // Fewer than five days: the five-day look-back reads nothing before day 1.
    EXPECT_NO_FATAL_FAILURE(Calcul_DMI(*jours, s, 3, 2));
    // These calls only have to finish; their values are not checked.
    EXPECT_NO_FATAL_FAILURE(Calcul_MACD(*jours, s, 2, 1, 1, 1));
}

TEST(Analyse, RsiUsesPeriodMinusOneChangesOverThePeriod) {
    const auto jours = jours_de({10, 11, 10.5, 12});
    IndicatorSeries s;
    // Period 3 uses the two close-to-close changes ending on each day. On day 3 these are +1 and
    // -0.5, giving 100 - 100 / (1 + 2) = 66.67. On day 4 they are +1.5 and -0.5, giving 100 - 100
    // / 4 = 75.
    Calcul_RSI(*jours, s, 4, 3);
    EXPECT_EQ(s.Serie_RSI[2], 0);
    EXPECT_NEAR(s.Serie_RSI[3], 100 - 100.0 / 3, 1e-12);  // gains 1, losses .5
    EXPECT_NEAR(s.Serie_RSI[4], 75, 1e-12);               // gains 1.5, losses .5
}

TEST(Analyse, MomentumAndRocSpanPeriodCloses) {
    const auto jours = jours_de({10, 12, 13.333, 9, 16});
    IndicatorSeries s;
    // Momentum is the close minus the close period - 1 days earlier, rounded to two decimals. Day
    // 3 is 13.333 - 10 = 3.33 and day 4 is 9 - 12 = -3.
    const double signal_mom = Calcul_Momentum(*jours, s, 5, 3);
    EXPECT_EQ(s.Serie_momentum[2], 0);
    EXPECT_DOUBLE_EQ(s.Serie_momentum[3], 3.33);  // 13.333 - 10
    EXPECT_DOUBLE_EQ(s.Serie_momentum[4], -3);
    EXPECT_DOUBLE_EQ(s.Serie_momentum[5], 2.67);  // 16 - 13.333, rounded
    EXPECT_EQ(signal_mom, -1);                    // 2.67 >= 3.33 / 1.8
    const double signal_roc = Calcul_ROC(*jours, s, 5, 3);
    EXPECT_EQ(s.Serie_ROC[1], 100);
    EXPECT_EQ(s.Serie_ROC[2], 100);
    // ROC is the same pair as a ratio times 100, read as 100 before the period. Day 4 is 9 / 12 *
    // 100 = 75, and day 5 is 16 / 13.333 * 100 = 120.003, which rounds to 120.
    EXPECT_DOUBLE_EQ(s.Serie_ROC[3], 133.33);
    EXPECT_DOUBLE_EQ(s.Serie_ROC[4], 75);
    EXPECT_DOUBLE_EQ(s.Serie_ROC[5], 120);
    // The last ROC of 120 already returns -1, so the upper bound of the neutral band counts as a
    // sell.
    EXPECT_EQ(signal_roc, -1);
}

TEST(Analyse, RocRoundsHalvesAwayFromZeroOnTheWrittenValue) {
    // 100.5 / 80 * 100 = 125.625 exactly: up to 125.63.
    const auto jours = jours_de({80, 100.5});
    IndicatorSeries s;
    Calcul_ROC(*jours, s, 2, 2);
    EXPECT_DOUBLE_EQ(s.Serie_ROC[2], 125.63);
}

TEST(Analyse, MacdUsesTheFixedWeightAndTheAddedOne) {
    const auto jours = jours_de({10, 20, 40});
    IndicatorSeries s;
    Calcul_MACD(*jours, s, 3, 1, 2, 2);
    // E1 = C + 1; E2 = (C[i] + .91 C[i-1] + 1) / 1.91.
    const double macd2 = 21 - (20 + 9.1 + 1) / 1.91;
    const double macd3 = 41 - (40 + 18.2 + 1) / 1.91;
    EXPECT_EQ(s.Serie_MACD[1], 0);
    EXPECT_NEAR(s.Serie_MACD[2], macd2, 1e-12);
    EXPECT_NEAR(s.Serie_MACD[3], macd3, 1e-12);
    EXPECT_EQ(s.Serie_signal_MACD[3], 0);  // from day p2 + p3 = 4
    // A fourth day is needed before the signal line, the period-2 smoothing of MACD with the same
    // 0.91 weight and added 1, takes a value.
    const auto longs = jours_de({10, 20, 40, 40});
    Calcul_MACD(*longs, s, 4, 1, 2, 2);
    const double macd4 = 41 - (40 + 36.4 + 1) / 1.91;
    EXPECT_NEAR(s.Serie_signal_MACD[4], (macd4 + 0.91 * macd3 + 1) / 1.91, 1e-12);
}

TEST(Analyse, DirectionalMovementSmoothsPeriodMinusOneTerms) {
    // Highs, lows, closes chosen so each day's moves are plain.
    auto jours = jours_de({10, 11, 10, 12});
    const std::vector<double> h = {0, 10.5, 12, 11, 13}, l = {0, 9.5, 10, 9, 11};
    for (int i = 1; i <= 4; ++i) {
        jours->Serie_haut[i] = h[i];
        jours->Serie_bas[i] = l[i];
    }
    IndicatorSeries s;
    Calcul_DMI(*jours, s, 4, 2);
    // Day 2: +DM 1.5, -DM 0 (lows rose), TR max(2, 2, 0) = 2.
    EXPECT_DOUBLE_EQ(s.Serie_DIplus[2], 75);
    EXPECT_DOUBLE_EQ(s.Serie_DImoins[2], 0);
    EXPECT_DOUBLE_EQ(s.Serie_DX[2], 100);
    // Day 3: +DM 0, -DM 1, TR 2; sums .5 * previous + today.
    EXPECT_DOUBLE_EQ(s.Serie_DIplus[3], 0.75 / 3 * 100);
    EXPECT_DOUBLE_EQ(s.Serie_DImoins[3], 1.0 / 3 * 100);
    EXPECT_DOUBLE_EQ(s.Serie_DX[3], 14);  // whole part of 14.28...
    // ADX on day 3 is the mean of DX on days 2 and 3, which is 57. Day 4 then takes (ADX[3] +
    // DX[4]) / 2.
    EXPECT_DOUBLE_EQ(s.Serie_ADX[3], (100 + 14) / 2.0);
    EXPECT_DOUBLE_EQ(s.Serie_ADX[4], (57 + s.Serie_DX[4]) / 2);
}

TEST(Analyse, CciFloorsSmallDeviationsAtOneTenth) {
    // Highs and lows sit 0.1 on either side of each close, so the typical price equals the close.
    const auto jours = jours_de({5, 5.2, 5.1, 5.3, 5.6}, 0.1);
    IndicatorSeries s;
    Calcul_CCI(*jours, s, 5, 3);
    // Before the period: (TP - C) / (.015 C), and TP = C here.
    EXPECT_EQ(s.Serie_CCI[1], 0);
    // Day 5: average of 5.1, 5.3, 5.6 = 5.33 (cut); deviation floored to .1.
    EXPECT_NEAR(s.Serie_CCI[5], (5.6 - 5.33) / (0.015 * 0.1), 1e-9);
    // A second run on the same data gives the same last CCI of 180, which is a sell.
    EXPECT_EQ(Calcul_CCI(*jours, s, 5, 3), -1);
}

TEST(Analyse, WilliamsKeepsThePreviousValueOnAFlatWindow) {
    auto jours = jours_de({10, 12, 11, 11, 11}, 0);
    jours->Serie_haut[2] = 12;
    IndicatorSeries s;
    // With period 2, each window is the day and the day before it. Day 2 spans 10..12 and closes
    // at the high; day 3 spans 11..12 and closes at the low. Days 4 and 5 have a zero range, so
    // the earlier -100 is carried forward.
    const double signal = Calcul_RWilliam(*jours, s, 5, 2);
    EXPECT_DOUBLE_EQ(s.Serie_RWilliam[2], 0);     // close at the high
    EXPECT_DOUBLE_EQ(s.Serie_RWilliam[3], -100);  // close at the low
    EXPECT_DOUBLE_EQ(s.Serie_RWilliam[4], -100);  // 11..11: kept
    EXPECT_DOUBLE_EQ(s.Serie_RWilliam[5], -100);
    // A last reading of -100 gives a buy.
    EXPECT_EQ(signal, 1);
}

TEST(Analyse, StochasticSumsOverTheSlowingWindows) {
    auto jours = jours_de({10, 12, 11, 13, 12}, 0);
    IndicatorSeries s;
    Calcul_Stochastique(*jours, s, 5, 2, 2);
    // Window extremes: day 2 10..12, day 3 11..12, day 4 11..13, day 5 12..13.
    EXPECT_EQ(s.Serie_stochK[2], 0);
    // With slowing 2, %K sums (close - low) and (high - low) over the last two windows. Day 3 is
    // (2 + 0) / (2 + 1) * 100 = 66.67.
    EXPECT_DOUBLE_EQ(s.Serie_stochK[3], (2.0 + 0) / (2 + 1) * 100);
    EXPECT_DOUBLE_EQ(s.Serie_stochK[4], (0.0 + 2) / (1 + 2) * 100);
    EXPECT_DOUBLE_EQ(s.Serie_stochK[5], (2.0 + 0) / (2 + 1) * 100);
    EXPECT_EQ(s.Serie_stochD[4], 0);             // from day 2S + K - 1 = 5
    // %D averages two equal %K values of 66.666..., and the result is cut to 66.66.
    EXPECT_DOUBLE_EQ(s.Serie_stochD[5], 66.66);  // cut, not rounded
}

TEST(Analyse, StochasticCoversChartsLongerThan2000Days) {
    // 3000 days, so that the days from 2001 to 3000 can be checked as filled. Up to 100 zeros are
    // allowed, since a close at its window low gives 0.
    const auto jours = marche(3000);
    IndicatorSeries s;
    Calcul_Stochastique(*jours, s, 3000, 14, 5);
    int non_nuls = 0;
    for (int i = 2001; i <= 3000; ++i) non_nuls += s.Serie_stochK[i] != 0;
    EXPECT_GT(non_nuls, 900);
}

TEST(Analyse, SignalsFollowTheirThresholds) {
    IndicatorSeries s;
    // RSI: steady rise -> 100 -> sell; steady fall -> 0 -> buy.
    EXPECT_EQ(Calcul_RSI(*jours_de({1, 2, 3, 4}), s, 4, 3), -1);
    EXPECT_EQ(Calcul_RSI(*jours_de({4, 3, 2, 1}), s, 4, 3), 1);
    // Stochastic: close at the top of the range -> sell, at the bottom -> buy.
    EXPECT_EQ(Calcul_Stochastique(*jours_de({1, 2, 3, 4, 5}, 0), s, 5, 2, 1), -1);
    EXPECT_EQ(Calcul_Stochastique(*jours_de({5, 4, 3, 2, 1}, 0), s, 5, 2, 1), 1);
    // ROC between 90 and 120 is neutral.
    EXPECT_EQ(Calcul_ROC(*jours_de({100, 110}), s, 2, 2), 0);
    // MACD far from its signal line is neutral.
    EXPECT_EQ(Calcul_MACD(*jours_de({10, 20, 40, 80, 160, 320}), s, 6, 1, 2, 2), 0);
}

TEST(Analyse, PeriodsBelowOneComputeNothing) {
    const auto jours = marche(30);
    IndicatorSeries s;
    const std::vector<std::function<double()>> appels = {
        [&] { return Calcul_DMI(*jours, s, 30, 0); },
        [&] { return Calcul_CCI(*jours, s, 30, -1); },
        [&] { return Calcul_RSI(*jours, s, 30, 0); },
        [&] { return Calcul_RWilliam(*jours, s, 30, 0); },
        [&] { return Calcul_Stochastique(*jours, s, 30, 0, 5); },
        [&] { return Calcul_MACD(*jours, s, 30, 12, 0, 9); },
        [&] { return Calcul_Momentum(*jours, s, 30, 0); },
        [&] { return Calcul_ROC(*jours, s, 30, -3); },
    };
    // A period of zero or below in any argument makes each routine return 0, the neutral signal.
    for (const auto& appel : appels) EXPECT_EQ(appel(), 0);
}

}  // namespace
}  // namespace kestrane::charts
