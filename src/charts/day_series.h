#pragma once

#include <cstddef>
#include <vector>

namespace kestrane::charts {

// Arrays of doubles indexed by trading day, 1 = oldest; index 0 exists and is
// never meaningful, so positions read as in the chart code.
inline constexpr int kCapaciteJours = 5000;

using Serie = std::vector<double>;

inline Serie serie_vide() { return Serie(static_cast<std::size_t>(kCapaciteJours) + 1, 0.0); }

// The day series of the chart tab: prices, volume, the forecast curve, the two
// extra curves, the daily change and the two series of the second graph.
struct DaySeries {
    Serie Serie_dates = serie_vide();  // yyyymmdd
    Serie Serie_premier = serie_vide();
    Serie Serie_haut = serie_vide();
    Serie Serie_bas = serie_vide();
    Serie Serie_dernier = serie_vide();
    Serie Serie_volume = serie_vide();
    Serie Serie_prevision = serie_vide();
    Serie Serie_courbe3 = serie_vide();
    Serie Serie_courbe4 = serie_vide();
    Serie Serie_variation = serie_vide();
    Serie Serie_graphe2_a = serie_vide();
    Serie Serie_graphe2_b = serie_vide();
};

}  // namespace kestrane::charts
