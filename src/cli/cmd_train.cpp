/*
 * Builds a file-scope CommandRegistration from CommandeTrain() at start-up.
 */
#include "cli/train_command.h"

namespace {

const kestrane::cli::CommandRegistration enregistrement{kestrane::cli::CommandeTrain()};

}  // namespace
