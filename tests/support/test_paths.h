#pragma once

// The source tree and the distribution folder of the build under test. The
// environment variables of the same names win, so a moved build can be tested.

#include <cstdlib>
#include <filesystem>

namespace kestrane::testing {

inline std::filesystem::path source_dir() {
    if (const char* e = std::getenv("KESTRANE_SOURCE_DIR"); e != nullptr && *e != '\0') return e;
#ifdef KESTRANE_TEST_SOURCE_DIR
    return KESTRANE_TEST_SOURCE_DIR;
#else
    return ".";
#endif
}

inline std::filesystem::path dist_dir() {
    if (const char* e = std::getenv("KESTRANE_DIST_DIR"); e != nullptr && *e != '\0') return e;
#ifdef KESTRANE_TEST_DIST_DIR
    return KESTRANE_TEST_DIST_DIR;
#else
    return {};
#endif
}

}  // namespace kestrane::testing
