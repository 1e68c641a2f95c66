/*
 * Each folder comes from its environment variable when set and non-empty, otherwise from the value
 * built in at compile time.
 */
#include "support/test_paths.h"

#include <cstdlib>

namespace kestrane::testing {

std::filesystem::path source_dir() {
    if (const char* e = std::getenv("KESTRANE_SOURCE_DIR"); e != nullptr && *e != '\0') return e;
    return KESTRANE_TEST_SOURCE_DIR;
}

std::filesystem::path dist_dir() {
    if (const char* e = std::getenv("KESTRANE_DIST_DIR"); e != nullptr && *e != '\0') return e;
    return KESTRANE_TEST_DIST_DIR;
}

}  // namespace kestrane::testing
