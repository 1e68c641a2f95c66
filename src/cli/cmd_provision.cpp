/*
 * Builds a file-scope CommandRegistration from CommandeProvision() at start-up.
 */
#include "cli/provision_command.h"

namespace {

const kestrane::cli::CommandRegistration enregistrement{kestrane::cli::CommandeProvision()};

}  // namespace
