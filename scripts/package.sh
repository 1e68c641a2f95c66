#!/usr/bin/env bash
# Builds the Debian package kestrane_<version>_<arch>.deb with CPack into
# BUILD_DIR/package/ (BUILD_DIR default build/), its dependencies found from
# the binaries by dpkg-shlibdeps, then checks it with lintian: an error fails,
# warnings are printed. Install it with: apt-get install ./build/package/kestrane_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
bash scripts/setup.sh
bash scripts/build.sh
rm -f "$build_dir"/package/kestrane_*.deb
cpack --config "$build_dir/CPackConfig.cmake" -B "$build_dir/package" >"$build_dir/package.log" 2>&1 || {
  cat "$build_dir/package.log" >&2
  echo "cpack failed" >&2
  exit 1
}
deb=$(ls "$build_dir"/package/kestrane_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends
if command -v lintian >/dev/null; then
  # Run as root in CI: lintian only warns about that.
  lintian --allow-root --fail-on error --display-info "$deb" | tee "$build_dir/package/lintian.txt"
  echo "lintian: no error ($(grep -c '^W:' "$build_dir/package/lintian.txt" || true) warnings)"
else
  echo "lintian is not installed: the package is not checked (Debian package lintian)" >&2
fi
