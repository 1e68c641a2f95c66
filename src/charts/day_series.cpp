/*
 * Construction sizes the inherited trading-day arrays for kCapaciteJours days.
 */
#include "charts/day_series.h"

namespace kestrane::charts {

DaySeries::DaySeries() { dimensionne(kCapaciteJours); }

}  // namespace kestrane::charts
