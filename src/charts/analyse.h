#pragma once

#include <array>

#include "charts/day_series.h"

namespace kestrane::charts {

// Periods of the indicator panel, with the program's defaults.
struct IndicatorPeriods {
    int txtDMI = 14;
    int txtCCI = 10;
    int txtNrejourRSI = 9;
    int txtRWilliam = 14;
    int txtStoch1 = 14;  // period K
    int txtStoch2 = 5;   // slowing S
    int txtMoyMACD1 = 12;
    int txtMoyMACD2 = 26;
    int txtMoyMACD3 = 9;
    int txtmomentum = 12;
    int txtROC = 12;
};

// Output series of the indicator computations, indexed like the day series.
struct IndicatorSeries {
    Serie Serie_DIplus = serie_vide();
    Serie Serie_DImoins = serie_vide();
    Serie Serie_DX = serie_vide();
    Serie Serie_ADX = serie_vide();
    Serie Serie_CCI = serie_vide();
    Serie Serie_RSI = serie_vide();
    Serie Serie_RWilliam = serie_vide();
    Serie Serie_stochK = serie_vide();
    Serie Serie_stochD = serie_vide();
    Serie Serie_MACD = serie_vide();
    Serie Serie_signal_MACD = serie_vide();
    Serie Serie_momentum = serie_vide();
    Serie Serie_ROC = serie_vide();

    // Working series of the computations (directional sums, typical prices,
    // window extremes), kept here to spare an allocation per call.
    std::array<Serie, 6> travail = {serie_vide(), serie_vide(), serie_vide(), serie_vide(), serie_vide(), serie_vide()};
};

// Each computation reads Serie_haut, Serie_bas and Serie_dernier of days 1..n
// (n held to 0..5000), first zeroes its own output series over days 1..n, writes
// them, and returns the signal: 1 buy, -1 sell, 0 neutral. A period below 1 is
// refused by the caller; here it, like an empty chart, computes nothing and
// returns 0. Signals that look back five days read 0 before day 1.
double Calcul_DMI(const DaySeries& jours, IndicatorSeries& sortie, int n, int periode);
double Calcul_CCI(const DaySeries& jours, IndicatorSeries& sortie, int n, int periode);
double Calcul_RSI(const DaySeries& jours, IndicatorSeries& sortie, int n, int periode);
double Calcul_RWilliam(const DaySeries& jours, IndicatorSeries& sortie, int n, int periode);
// The sub-window extremes cover the whole chart, however long.
double Calcul_Stochastique(const DaySeries& jours, IndicatorSeries& sortie, int n, int periode_k, int ralenti);
double Calcul_MACD(const DaySeries& jours, IndicatorSeries& sortie, int n, int p1, int p2, int p3);
double Calcul_Momentum(const DaySeries& jours, IndicatorSeries& sortie, int n, int periode);
double Calcul_ROC(const DaySeries& jours, IndicatorSeries& sortie, int n, int periode);

}  // namespace kestrane::charts
