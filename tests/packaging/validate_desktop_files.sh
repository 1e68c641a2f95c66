#!/usr/bin/env bash
# Validates the desktop entry or the AppStream metainfo with the desktop's own
# checker. Exit 77 (skipped) only when the checker is not installed.
#   validate_desktop_files.sh desktop FILE | metainfo FILE
set -uo pipefail
kind=$1
file=$2
case $kind in
  desktop) tool=desktop-file-validate package=desktop-file-utils args=("$file") ;;
  metainfo) tool=appstreamcli package=appstream args=(validate --no-net "$file") ;;
  *) echo "unknown kind $kind" >&2; exit 2 ;;
esac
if ! command -v "$tool" >/dev/null; then
  echo "SKIP: $tool is not installed (Debian package $package; scripts/setup.sh installs it)"
  exit 77
fi
[ -f "$file" ] || { echo "no file $file" >&2; exit 1; }
output=$("$tool" "${args[@]}" 2>&1)
status=$?
echo "$output"
# desktop-file-validate prints hints without failing: any line it prints is a fault here.
if [ "$kind" = desktop ] && [ -n "$output" ]; then
  exit 1
fi
exit $status
