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
mkdir -p "$out"
out=$(realpath "$out")
cli=$(realpath "${2:-build/dist/kestrane-cli}")
[ -x "$cli" ] || { echo "no tool at $cli" >&2; exit 2; }
app=$(mktemp -d "${TMPDIR:-/tmp}/kestrane-outputs.XXXXXX")
trap 'rm -rf "$app"' EXIT

# Each command's output and exit status, with the folders' names and the
# measured times taken out: they differ from one run to the next.
record() {
  local name=$1
  shift
  "$cli" --app-dir "$app" "$@" >"$out/$name.out" 2>"$out/$name.err" </dev/null
  echo "exit $?" >>"$out/$name.out"
  sed -i -e "s|$app|APP|g" -e "s|$out|OUT|g" \
      -e "s|^\(Temps de calcul[^:]*: \).*|\1TIME|" "$out/$name.out" "$out/$name.err"
}

"$cli" --app-dir "$app" provision >/dev/null
# Each stock over a period its quotes cover.
for entry in 12007:01/06/2000:29/12/2000 12040:01/06/2001:27/09/2001 12592:01/06/2001:27/09/2001 \
             13000:01/06/2001:27/09/2001 350000:01/01/1998:14/08/1998; do
  IFS=: read -r stock from to <<<"$entry"
  period=(--from "$from" --to "$to")
  record "forecast-$stock" forecast --stock "$stock" "${period[@]}" --horizon 5 --seed 7
  record "view-$stock" view --stock "$stock"
  record "chart-$stock" chart --stock "$stock" --png "$out/chart-$stock.png" --size 800x600
  record "backtest-$stock" backtest --stock "$stock" "${period[@]}" --days 3 --horizon 1 --jobs 1
done
for demo in XOR Sinus Sunspot "CAC40 2" Mini-loto; do
  record "demo-${demo// /_}" demo "$demo" --init --seed 7
done
echo "recorded $(find "$out" -type f | wc -l) files in $out"
