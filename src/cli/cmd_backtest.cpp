/*
 * Builds a file-scope CommandRegistration from CommandeBacktest() at start-up.
 */
#include "cli/backtest_command.h"

namespace {

const kestrane::cli::CommandRegistration enregistrement{kestrane::cli::CommandeBacktest()};

}  // namespace
