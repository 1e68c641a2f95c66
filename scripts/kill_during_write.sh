#!/usr/bin/env bash
# Kills kestrane-cli with SIGKILL at random moments while it writes ("forecast",
# "new --yes", "provision"), and at each step of the commit of a stock's model
# (KESTRANE_ARRET_UNITE=N makes the program kill itself at step N: 1 before the
# record of the new unit, 2 to 5 at the renames or deletes of the ".dat",
# ".tim", ".vlm" and ".app" files, 6 at the rename of the record), and checks
# after every kill that each file of the stock holds a whole content (the old
# one or one the program writes) and that the next forecast prints exactly
# what a clean run prints. Not part of the unit suite: it takes a few minutes.
#
#   bash scripts/kill_during_write.sh [KILLS] [SEED]
#
# KILLS (default 100) counts only kills that hit a running process. Needs a
# build (build/dist/kestrane-cli); works in a temporary application folder.
set -uo pipefail
cd "$(dirname "$0")/.."

kills_wanted=${1:-100}
RANDOM=${2:-$$}
dist=$(pwd)/build/dist
cli=$dist/kestrane-cli
[ -x "$cli" ] || { echo "build first: $cli is missing" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrane-kill.XXXXXX")
trap 'rm -rf "$work"' EXIT
app=$work/app
stock=13000
period=(--from 01/06/2001 --to 27/09/2001)
horizon=5
# A fixed seed: an unlucky training must not pass for a damaged file.
forecast_args=(forecast --stock "$stock" "${period[@]}" --horizon "$horizon" --rate 0 --seed 7)

failures=0
wrong=0
kills=0
attempts=0
leftovers=0

run() { "$cli" --app-dir "$app" "$@" </dev/null >"$work/last.out" 2>"$work/last.err"; }

now() { date +%s.%N; }
# shellcheck source=scripts/kill_helpers.sh
. scripts/kill_helpers.sh

# --- Known-good contents, from runs that are never interrupted. ---
rm -rf "$app"
t0=$(now); run provision || { echo "provision failed" >&2; exit 1; }
provision_time=$(awk -v a="$t0" -v b="$(now)" 'BEGIN{print b - a}')
t0=$(now); run "${forecast_args[@]}" || { cat "$work/last.err" >&2; echo "forecast failed" >&2; exit 1; }
train_time=$(awk -v a="$t0" -v b="$(now)" 'BEGIN{print b - a}')
ref=$work/ref
mkdir -p "$ref"
# What a clean run prints: the forecasts view.
cp "$work/last.out" "$ref/forecast.out"
t0=$(now); run "${forecast_args[@]}" || { echo "second forecast failed" >&2; exit 1; }
reuse_time=$(awk -v a="$t0" -v b="$(now)" 'BEGIN{print b - a}')
cmp -s "$work/last.out" "$ref/forecast.out" || { echo "a forecast on the model differs from the clean run" >&2; exit 1; }
cp "$app/ia/$stock".{dat,tim,vlm,app} "$ref/"
period_days=$(head -n 1 "$ref/$stock.vlm" | tr -d '\r')
head -n "$period_days" "$ref/$stock.dat" >"$ref/closes"
app_size=$(stat -c %s "$ref/$stock.app")
head -c 12 "$ref/$stock.app" >"$ref/app_head"
sed -n '1,6p;9p' "$ref/$stock.vlm" >"$ref/vlm_fixed"
# The provisioned tree: every delivered file and where it went.
# The stocks' lock files are made by the runs, not delivered.
(cd "$app" && find . -type f ! -path './ia/*' ! -name 'Kestrane.ini' ! -name '*.lck' | sort) >"$ref/tree"
trained=$work/trained
cp -a "$app" "$trained"
echo "reference: provision ${provision_time}s, training forecast ${train_time}s, forecast on a model ${reuse_time}s"

# --- Checks. ---
ends_with_crlf() { [ "$(tail -c 2 "$1" | od -An -tx1 | tr -d ' \n')" = "0d0a" ]; }

check_stock_files() {
  local f=$app/ia/$stock
  if [ -e "$f.tim" ] && ! cmp -s "$f.tim" "$ref/$stock.tim"; then fail "$1" "$stock.tim is not whole"; fi
  if [ -e "$f.dat" ]; then
    local n
    n=$(wc -l <"$f.dat")
    if ! ends_with_crlf "$f.dat"; then
      fail "$1" "$stock.dat does not end with a whole line"
    elif [ "$n" -lt "$period_days" ] || [ "$n" -gt $((period_days + horizon)) ]; then
      fail "$1" "$stock.dat has $n lines"
    elif ! head -n "$period_days" "$f.dat" | cmp -s - "$ref/closes"; then
      fail "$1" "$stock.dat lost closes of the period"
    elif tr -d '\r' <"$f.dat" | grep -qvE '^-?[0-9]*\.?[0-9]+(E[-+]?[0-9]+)?$'; then
      fail "$1" "$stock.dat holds a line that is not a number"
    fi
  fi
  if [ -e "$f.vlm" ]; then
    if [ "$(wc -l <"$f.vlm")" -ne 9 ] || ! ends_with_crlf "$f.vlm" ||
      ! sed -n '1,6p;9p' "$f.vlm" | cmp -s - "$ref/vlm_fixed"; then
      fail "$1" "$stock.vlm is not whole"
    fi
  fi
  if [ -e "$f.app" ]; then
    if [ "$(stat -c %s "$f.app")" -ne "$app_size" ] || ! head -c 12 "$f.app" | cmp -s - "$ref/app_head"; then
      fail "$1" "$stock.app is not whole ($(stat -c %s "$f.app") bytes)"
    fi
  fi
  check_delivered "$1" present
}

# Every delivered file in the tree is the delivered one, whole. With
# "complete", every one of them must be there.
check_delivered() {
  local rel name
  while read -r rel; do
    name=${rel##*/}
    if [ -e "$app/$rel" ]; then
      cmp -s "$app/$rel" "$dist/$name" || fail "$1" "$rel differs from the delivered file"
    elif [ "$2" = complete ]; then
      fail "$1" "$rel is missing after a whole provisioning"
    fi
  done <"$ref/tree"
}

count_leftovers() {
  local n
  # A provision killed at once leaves no folder at all.
  [ -d "$app" ] || return 0
  n=$(find "$app" -name '*.tmp-*' | wc -l)
  leftovers=$((leftovers + n))
  find "$app" -name '*.tmp-*' -delete
}

# Runs the command with the commit's kill point set to a step; true when the
# program killed itself there.
kill_at_step() {
  local step=$1
  shift
  # In a subshell of its own, whose report of the kill goes nowhere.
  (
    KESTRANE_ARRET_UNITE=$step "$cli" --app-dir "$app" "$@" </dev/null >/dev/null 2>&1
    exit $?
  ) 2>/dev/null
  [ $? -eq 137 ]
}

# --- Trials, in turn: forecast on a fresh stock (trains), forecast on a
# trained stock, "new --yes", provisioning of an empty folder, at random
# moments; then the same three writers of the stock at each step of the
# commit of its model. ---
per_op=(0 0 0 0 0 0 0)
per_step=(0 0 0 0 0 0 0)
while [ "$kills" -lt "$kills_wanted" ] && [ "$attempts" -lt $((kills_wanted * 5)) ]; do
  op=$((attempts % 7))
  step=$((attempts / 7 % 6 + 1))
  attempts=$((attempts + 1))
  rm -rf "$app"
  case $op in
    0)
      cp -a "$trained" "$app"
      rm -f "$app/ia/$stock".*
      kill_at_random "$(awk -v t="$train_time" 'BEGIN{print t * 1.1}')" "${forecast_args[@]}" || continue
      what="forecast (training)"
      ;;
    1)
      cp -a "$trained" "$app"
      kill_at_random "$(awk -v t="$reuse_time" 'BEGIN{print t * 1.1}')" "${forecast_args[@]}" || continue
      what="forecast (model)"
      ;;
    2)
      cp -a "$trained" "$app"
      kill_at_random 0.05 new --stock "$stock" --yes || continue
      what="new"
      ;;
    3)
      kill_at_random "$(awk -v t="$provision_time" 'BEGIN{print t * 1.1}')" provision || continue
      what="provision"
      ;;
    4)
      cp -a "$trained" "$app"
      rm -f "$app/ia/$stock".*
      kill_at_step "$step" "${forecast_args[@]}" || { fail "commit step $step" "forecast (training) was not killed"; continue; }
      what="forecast (training), commit step $step"
      ;;
    5)
      cp -a "$trained" "$app"
      kill_at_step "$step" "${forecast_args[@]}" || { fail "commit step $step" "forecast (model) was not killed"; continue; }
      what="forecast (model), commit step $step"
      ;;
    6)
      cp -a "$trained" "$app"
      kill_at_step "$step" new --stock "$stock" --yes || { fail "commit step $step" "new was not killed"; continue; }
      what="new, commit step $step"
      ;;
  esac
  kills=$((kills + 1))
  per_op[$op]=$((per_op[op] + 1))
  [ "$op" -ge 4 ] && per_step[$step]=$((per_step[step] + 1))
  count_leftovers
  if [ "$op" = 3 ]; then
    check_delivered "$what" present
    run provision || fail "$what" "the next provision failed: $(cat "$work/last.err")"
    check_delivered "$what, then provision" complete
    continue
  fi
  check_stock_files "$what"
  if [ "$op" = 2 ]; then
    # Done or not, the next "new" must leave no model behind.
    run new --stock "$stock" --yes || [ ! -e "$app/ia/$stock.app" ] ||
      fail "$what" "the next new failed: $(cat "$work/last.err")"
  fi
  if ! run "${forecast_args[@]}"; then
    fail "$what" "the next forecast failed: $(cat "$work/last.err")"
  elif ! cmp -s "$work/last.out" "$ref/forecast.out"; then
    fail "$what" "the next forecast differs from a clean run"
    wrong=$((wrong + 1))
  fi
  run view --stock "$stock" || fail "$what" "view failed after the next forecast"
  check_stock_files "$what, then forecast"
  [ "$(wc -l <"$app/ia/$stock.dat")" -eq $((period_days + horizon)) ] ||
    fail "$what, then forecast" "the forecasts were not all appended"
done

echo "kills: $kills in $attempts trials"
echo "  at random: forecast training ${per_op[0]}, forecast on a model ${per_op[1]}, new ${per_op[2]}, provision ${per_op[3]}"
echo "  at a commit step: forecast training ${per_op[4]}, forecast on a model ${per_op[5]}, new ${per_op[6]}" \
  "(steps 1-6: ${per_step[1]} ${per_step[2]} ${per_step[3]} ${per_step[4]} ${per_step[5]} ${per_step[6]})"
echo "next forecasts that differ from a clean run: $wrong"
echo "temporary files left by killed writers (removed): $leftovers"
echo "failures: $failures"
[ "$failures" -eq 0 ] && [ "$kills" -ge "$kills_wanted" ]
