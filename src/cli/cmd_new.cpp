/*
 * Builds a file-scope CommandRegistration from CommandeNew() at start-up.
 */
#include "cli/forecast_commands.h"

namespace {

const kestrane::cli::CommandRegistration enregistrement{kestrane::cli::CommandeNew()};

}  // namespace
