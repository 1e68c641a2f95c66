#pragma once

// The source tree and the distribution folder of the build under test. The
// environment variables of the same names win, so a moved build can be tested.

#include <filesystem>

namespace kestrane::testing {

std::filesystem::path source_dir();
std::filesystem::path dist_dir();

}  // namespace kestrane::testing
