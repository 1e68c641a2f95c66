/*
 * Sizes all six day series alike: n + 1 zeroed entries, so n = 3 gives positions 0..3.
 */
#include "forecast/trading_days.h"

namespace kestrane::forecast {

void SeriesJours::dimensionne(std::size_t n) {
    for (auto* serie : {&Serie_dates, &Serie_premier, &Serie_haut, &Serie_bas, &Serie_dernier, &Serie_volume}) {
        serie->assign(n + 1, 0.0);
    }
}

}  // namespace kestrane::forecast
