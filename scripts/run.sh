#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on its bundled sample data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
dist=build/dist
# The user's data live apart from the build (see the README): a rebuild never
# touches them. KESTRANE_APP_DIR or --app-dir DIR chooses another folder.
echo "Data folder: ${KESTRANE_APP_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/kestrane}" >&2
if [ -x "$dist/kestrane" ]; then
  exec "$dist/kestrane" "$@"
fi
echo "The desktop program is not built yet; running the command-line tool instead." >&2
exec "$dist/kestrane-cli" demo
