#!/usr/bin/env bash
# Runs forecast, view, chart, backtest and demo on the delivered stocks with
# fixed seeds and writes what they print (and the chart pictures) into a
# folder, so that two builds can be compared byte for byte: a change that
# only reorganises the code must leave every output as it was.
#
#   bash scripts/compare_outputs.sh OUT_DIR [CLI]        record the outputs
#   bash scripts/compare_outputs.sh --compare DIR_A DIR_B  compare two records
#
# CLI defaults to build/dist/kestrane-cli. Takes a few minutes.
set -uo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --compare ]; then
  [ $# -eq 3 ] || { echo "usage: $0 --compare DIR_A DIR_B" >&2; exit 2; }
  if diff -r "$2" "$3" >/dev/null; then
    echo "same outputs: $(find "$2" -type f | wc -l) files"
    exit 0
  fi
  diff -rq "$2" "$3"
  exit 1
fi

out=${1:?usage: $0 OUT_DIR [CLI]}
cli=$(realpath "${2:-build/dist/kestrane-cli}")
[ -x "$cli" ] || { echo "no tool at $cli" >&2; exit 2; }
mkdir -p "$out"
app=$(mktemp -d "${TMPDIR:-/tmp}/kestrane-outputs.XXXXXX")
trap 'rm -rf "$app"' EXIT

# Each command's output and exit status, with the folder's name taken out.
record() {
  local name=$1
  shift
  "$cli" --app-dir "$app" "$@" >"$out/$name.out" 2>"$out/$name.err" </dev/null
  echo "exit $?" >>"$out/$name.out"
  sed -i "s|$app|APP|g" "$out/$name.out" "$out/$name.err"
}

"$cli" --app-dir "$app" provision >/dev/null
period=(--from 01/06/2001 --to 27/09/2001)
for stock in 12007 12040 12592 13000 350000; do
  record "forecast-$stock" forecast --stock "$stock" "${period[@]}" --horizon 5 --seed 7
  record "view-$stock" view --stock "$stock"
  record "chart-$stock" chart --stock "$stock" --png "$out/chart-$stock.png" --size 800x600
  record "backtest-$stock" backtest --stock "$stock" "${period[@]}" --days 3 --horizon 1 --jobs 1
done
for demo in XOR Sinus Sunspot "CAC40 2" Mini-loto; do
  record "demo-${demo// /_}" demo "$demo" --init --seed 7
done
echo "recorded $(find "$out" -type f | wc -l) files in $out"
