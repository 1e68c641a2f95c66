#pragma once

#include "base/process_settings.h"

namespace kestrane::charts {

// The chart's colours where no display record is at hand: white background,
// grey borders and grid, dark blue, red, green and purple curves.
base::ParametresAffichage couleurs_par_defaut();

}  // namespace kestrane::charts
