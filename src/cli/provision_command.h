#pragma once

#include "cli/command_registry.h"

namespace kestrane::cli {

// "provision": lays out the folder tree of the application folder (created if
// need be) and puts the delivered files in place, as the desktop program's
// first start does, then records that the first start's provisioning is
// done, unless a step failed (each failure is named with its cause and the
// exit status is non-zero). A file already in place is never replaced.
Command CommandeProvision();

}  // namespace kestrane::cli
