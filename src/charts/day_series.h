#pragma once

#include <cstddef>
#include <vector>

#include "charts/forecast_band.h"
#include "forecast/trading_days.h"

namespace kestrane::charts {

// Arrays of doubles indexed by trading day, 1 = oldest; index 0 exists and is
// never meaningful, so positions read as in the chart code.
inline constexpr int kCapaciteJours = static_cast<int>(forecast::SeriesJours::kCapacite);

using Serie = std::vector<double>;

inline Serie serie_vide() { return Serie(static_cast<std::size_t>(kCapaciteJours) + 1, 0.0); }

// The day series of the chart tab: the trading days' prices and volume, sized
// for kCapaciteJours days, then the forecast curve, the two extra curves, the
// daily change and the two series of the second graph, and the forecasts' range.
struct DaySeries : forecast::SeriesJours {
    DaySeries();
    Serie Serie_prevision = serie_vide();
    Serie Serie_courbe3 = serie_vide();
    Serie Serie_courbe4 = serie_vide();
    Serie Serie_variation = serie_vide();
    Serie Serie_graphe2_a = serie_vide();
    Serie Serie_graphe2_b = serie_vide();
    // The range around the forecasts; empty when no kept range serves them.
    BandePrevision bande;
};

}  // namespace kestrane::charts
