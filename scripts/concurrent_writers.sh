#!/usr/bin/env bash
# Starts two writers of one stock at the same moment, many times, and checks
# that each ends with a right result or says the stock is in use, never with
# a wrong forecast:
#   - two "forecast" runs;
#   - "forecast" and "new --yes";
#   - "forecast" and "import" (a merge of the stock's own quotes, which
#     changes no close: the forecast stays the clean one).
# A forecast that exits 0 must print exactly what a single clean run prints
# with the same seed; one that exits 1 must say the stock is in use. After
# every trial a forecast run alone must again print the clean result.
# Not part of the unit suite: it takes a few minutes.
#
#   bash scripts/concurrent_writers.sh [TRIALS]
#
# TRIALS (default 50) is split among the pairs in turn. Needs a build
# (build/dist/kestrane-cli); works in a temporary application folder.
set -uo pipefail
cd "$(dirname "$0")/.."

trials=${1:-50}
cli=$(pwd)/build/dist/kestrane-cli
[ -x "$cli" ] || { echo "build first: $cli is missing" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrane-concurrent.XXXXXX")
trap 'rm -rf "$work"' EXIT
app=$work/app
stock=13000
# A short period and horizon keep a trial short; a fixed seed makes every
# clean run print the same forecasts.
forecast_args=(forecast --stock "$stock" --from 01/06/2001 --to 27/09/2001 --horizon 5 --rate 0 --seed 7)

run() { "$cli" --app-dir "$app" "$@" </dev/null; }

run provision >/dev/null 2>"$work/err" || { cat "$work/err" >&2; echo "provision failed" >&2; exit 1; }
run "${forecast_args[@]}" >"$work/reference" 2>"$work/err" || {
  cat "$work/err" >&2
  echo "the clean forecast failed" >&2
  exit 1
}
# The same forecast again, on the model the first run left: it must agree.
run "${forecast_args[@]}" >"$work/again" 2>/dev/null && cmp -s "$work/reference" "$work/again" || {
  echo "a second clean forecast differs from the first" >&2
  exit 1
}
cp -a "$app/ia" "$work/trained_ia"
run export --stock "$stock" --format csv --out "$work/quotes.csv" >/dev/null 2>&1 || {
  echo "export failed" >&2
  exit 1
}

right=0
in_use=0
nothing_to_discard=0
wrong=0
failures=0
pairs=(forecasts forecast_new forecast_import)
declare -A per_pair=()

fail() {
  echo "FAIL (trial $1, $2): $3" >&2
  failures=$((failures + 1))
}

# Judges one forecast that ran beside another writer: its exit status, what
# it printed, what it said.
judge_forecast() {
  local trial=$1 pair=$2 status=$3 out=$4 err=$5
  if [ "$status" -eq 0 ]; then
    if cmp -s "$out" "$work/reference"; then
      right=$((right + 1))
    else
      wrong=$((wrong + 1))
      fail "$trial" "$pair" "exit 0 with a forecast that differs from the clean run"
    fi
  elif [ "$status" -eq 1 ] && grep -q "is in use by another run" "$err"; then
    in_use=$((in_use + 1))
  else
    fail "$trial" "$pair" "forecast exit $status: $(tr '\n' ' ' <"$err")"
  fi
}

# The other writer: done, told the stock is in use, or ("new" before any
# model was committed) told there is nothing to discard.
judge_other() {
  local trial=$1 pair=$2 status=$3 err=$4
  if [ "$status" -eq 0 ]; then
    right=$((right + 1))
  elif [ "$status" -eq 1 ] && grep -q "is in use by another run\|en cours d'utilisation" "$err"; then
    in_use=$((in_use + 1))
  elif [ "$status" -eq 1 ] && [ "$pair" = forecast_new ] && grep -q "aucune prévision n'a été" "$err"; then
    nothing_to_discard=$((nothing_to_discard + 1))
  else
    fail "$trial" "$pair" "second writer exit $status: $(tr '\n' ' ' <"$err")"
  fi
}

for ((t = 1; t <= trials; t++)); do
  pair=${pairs[$(((t - 1) % ${#pairs[@]}))]}
  per_pair[$pair]=$((${per_pair[$pair]:-0} + 1))
  # Half the trials start on a fresh stock (the first writer trains), half
  # on a trained one.
  rm -rf "$app/ia"
  if [ $((t % 2)) -eq 0 ]; then cp -a "$work/trained_ia" "$app/ia"; else mkdir -p "$app/ia"; fi

  run "${forecast_args[@]}" >"$work/out1" 2>"$work/err1" &
  p1=$!
  case $pair in
    forecasts) run "${forecast_args[@]}" >"$work/out2" 2>"$work/err2" & ;;
    forecast_new) run new --stock "$stock" --yes >"$work/out2" 2>"$work/err2" & ;;
    forecast_import) run import "$work/quotes.csv" --stock "$stock" >"$work/out2" 2>"$work/err2" & ;;
  esac
  p2=$!
  wait "$p1"
  s1=$?
  wait "$p2"
  s2=$?

  judge_forecast "$t" "$pair" "$s1" "$work/out1" "$work/err1"
  if [ "$pair" = forecasts ]; then
    judge_forecast "$t" "$pair" "$s2" "$work/out2" "$work/err2"
  else
    judge_other "$t" "$pair" "$s2" "$work/err2"
  fi

  # Whatever the order, the files left behind give the clean forecast.
  if ! run "${forecast_args[@]}" >"$work/after" 2>"$work/err"; then
    fail "$t" "$pair" "the next forecast failed: $(tr '\n' ' ' <"$work/err")"
  elif ! cmp -s "$work/after" "$work/reference"; then
    wrong=$((wrong + 1))
    fail "$t" "$pair" "the next forecast differs from the clean run"
  fi
done

summary=""
for p in "${pairs[@]}"; do summary+=" $p ${per_pair[$p]:-0}"; done
echo "trials: $trials ($summary )"
echo "writers with the right result: $right"
echo "writers told the stock is in use (exit 1): $in_use"
echo "\"new\" with no model yet to discard (exit 1): $nothing_to_discard"
echo "wrong forecasts: $wrong"
echo "failures: $failures"
[ "$failures" -eq 0 ]
