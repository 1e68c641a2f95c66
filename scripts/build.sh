#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default build/) with warnings as errors.
# Extra arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DKESTRANE_WERROR=ON "$@"
cmake --build "$build_dir" -j2
