#pragma once

#include <cstddef>
#include <vector>

namespace kestrane::forecast {

// The trading-day arrays of the current period. Index 1 is the oldest day;
// index 0 is unused, so positions read as in the window's code.
struct SeriesJours {
    static constexpr std::size_t kCapacite = 5000;

    std::vector<double> Serie_dates;  // DateAMJ, yyyymmdd
    std::vector<double> Serie_premier;
    std::vector<double> Serie_haut;
    std::vector<double> Serie_bas;
    std::vector<double> Serie_dernier;  // also the in-memory copy of the learning file
    std::vector<double> Serie_volume;

    // Sizes every array for positions 1..n, zeroed.
    void dimensionne(std::size_t n);
};

}  // namespace kestrane::forecast
