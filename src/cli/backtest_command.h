#pragma once

// kestrane-cli backtest --stock CODE [--days K] [--horizon 1|5] [--from D] [--to D] [--csv FILE] [--jobs N]
//                       [--hidden N] [--rate R] [--tolerance T] [--inputs K] [--currency NAME]
//
// How the forecast would have done: the forecast re-run as of K earlier
// trading days, compared with what followed and with the naive forecast.
// Prints the figures and the test days as a table; --csv writes the test
// days. The stock's own files are never written. Ctrl-C stops the run.

#include "cli/command_registry.h"

namespace kestrane::cli {

Command CommandeBacktest();

}  // namespace kestrane::cli
