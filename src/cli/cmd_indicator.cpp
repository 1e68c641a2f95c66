/*
 * Builds a file-scope CommandRegistration from CommandeIndicator() at start-up.
 */
#include "cli/chart_commands.h"

namespace {

const kestrane::cli::CommandRegistration enregistrement{kestrane::cli::CommandeIndicator()};

}  // namespace
