#!/usr/bin/env bash
# Unpacks the Debian package into a staging folder and runs the installed
# tool from there on a temporary application folder (provision, the stock
# list, a forecast of stock 13000), then validates the installed desktop
# entry and metainfo.
#   bash scripts/check_package.sh [DEB]   (default: build/package/kestrane_*.deb)
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-$(ls "${BUILD_DIR:-build}"/package/kestrane_*.deb)}
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrane-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/stage"
cli=$work/stage/usr/bin/kestrane-cli
"$cli" --version
"$cli" --app-dir "$work/app" provision
"$cli" --app-dir "$work/app" stocks
"$cli" --app-dir "$work/app" forecast --stock 13000 --seed 7
for f in "$work"/stage/usr/share/applications/*.desktop; do
  bash tests/packaging/validate_desktop_files.sh desktop "$f"
done
for f in "$work"/stage/usr/share/metainfo/*.xml; do
  bash tests/packaging/validate_desktop_files.sh metainfo "$f"
done
# Nothing was written below the staged prefix but what the package holds.
listed=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$' | sort)
present=$(cd "$work/stage" && find . -mindepth 1 | sed 's|^\.||' | sort)
if [ "$listed" != "$present" ]; then
  diff <(echo "$listed") <(echo "$present") >&2 || true
  echo "the staged package holds files it does not list" >&2
  exit 1
fi
echo "package checked from its staging folder"
