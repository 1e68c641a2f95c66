#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on its bundled sample data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
dist=build/dist
if [ -x "$dist/kestrane" ]; then
  exec "$dist/kestrane"
fi
echo "The desktop program is not built yet; running the command-line tool instead." >&2
exec "$dist/kestrane-cli" demo
