#pragma once

// The commands that bring quotes in and out: "import" (a CSV file into a
// stock), "export" (a stock as CSV or as the seven-line text) and "arch" (the
// quote text import and the archive conversions of the installation window).

#include "cli/command_registry.h"

namespace kestrane::cli {

Command CommandeImport();
Command CommandeExport();
Command CommandeArch();

}  // namespace kestrane::cli
