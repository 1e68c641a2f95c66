#!/usr/bin/env bash
# Kills kestrane-cli with SIGKILL at random moments while it imports quotes
# (CSV merge, CSV replace, quote text import) and checks after every kill that
# the stock holds its old or its new whole content, that SQLite finds the
# database sound, and that the next import and forecast work. Not part of
# the unit suite: it takes a few minutes.
#
#   bash scripts/kill_during_import.sh [KILLS] [SEED]
#
# KILLS (default 100) counts only kills that hit a running process. Needs a
# build (build/dist/kestrane-cli) and python3 (for SQLite's integrity check).
set -uo pipefail
cd "$(dirname "$0")/.."

kills_wanted=${1:-100}
RANDOM=${2:-$$}
cli=$(pwd)/build/dist/kestrane-cli
[ -x "$cli" ] || { echo "build first: $cli is missing" >&2; exit 2; }
command -v python3 >/dev/null || { echo "python3 is needed for the integrity check" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrane-kill-import.XXXXXX")
trap 'rm -rf "$work"' EXIT
app=$work/app
stock=13000
db=$app/ctns/$stock.cgd

failures=0
kills=0
attempts=0
leftovers=0
run() { "$cli" --app-dir "$app" "$@" </dev/null >/dev/null 2>"$work/last.err"; }
now() { date +%s.%N; }
# shellcheck source=scripts/kill_helpers.sh
. scripts/kill_helpers.sh
dump() { "$cli" --app-dir "$app" export --stock "$stock" --values stored 2>/dev/null; }
integrity() {
  python3 - "$1" <<'PY'
import sqlite3, sys
c = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
print(c.execute("pragma integrity_check").fetchone()[0])
PY
}

# --- The stock as delivered and as each import leaves it. ---
run provision || { echo "provision failed" >&2; exit 1; }
dump >"$work/old.csv"
[ "$(wc -l <"$work/old.csv")" -gt 100 ] || { echo "stock $stock has too few days" >&2; exit 1; }
# Merge: every close changed, and ten new days after the last one.
awk -F, 'NR == 1 { print; next } { $5 = $5 + 1; print } END { for (i = 1; i <= 9; i++) printf "2031-01-0%d,1,2,.5,1.5,100,1\n", i }' OFS=, \
  "$work/old.csv" >"$work/merge.csv"
# Replace: the last 60 days only, closes halved.
{ head -n 1 "$work/old.csv"; tail -n 60 "$work/old.csv" | awk -F, '{ $5 = $5 / 2; print }' OFS=,; } >"$work/replace.csv"
# The quote text: the stock as it would come back from the archive, closes doubled.
"$cli" --app-dir "$app" export --stock "$stock" --format txt |
  awk 'BEGIN { RS = "\r\n"; ORS = "\r\n" } { if (NR % 7 == 6) print $0 * 2; else print }' >"$work/text.txt"
cp -a "$app" "$work/pristine"

expected() {
  local name=$1
  shift
  rm -rf "$app"
  cp -a "$work/pristine" "$app"
  local t0
  t0=$(now)
  "$@" || { cat "$work/last.err" >&2; echo "reference $name failed" >&2; exit 1; }
  awk -v a="$t0" -v b="$(now)" 'BEGIN{print b - a}' >"$work/$name.time"
  dump >"$work/$name.new"
}
merge_cmd() { run import "$work/merge.csv" --stock "$stock" --before-1999 francs; }
replace_cmd() { run import "$work/replace.csv" --stock "$stock" --replace --before-1999 francs; }
text_cmd() { cp "$work/text.txt" "$app/arch/$stock.txt" && run arch import --yes; }
expected merge merge_cmd
expected replace replace_cmd
expected text text_cmd
echo "reference: merge $(cat "$work/merge.time")s, replace $(cat "$work/replace.time")s, text import $(cat "$work/text.time")s"

names=(merge replace text)
per_op=(0 0 0)
old_seen=0
new_seen=0
while [ "$kills" -lt "$kills_wanted" ] && [ "$attempts" -lt $((kills_wanted * 20)) ]; do
  op=$((attempts % 3))
  attempts=$((attempts + 1))
  name=${names[$op]}
  rm -rf "$app"
  cp -a "$work/pristine" "$app"
  limit=$(awk -v t="$(cat "$work/$name.time")" 'BEGIN{print t * 1.1}')
  case $op in
    0) kill_at_random "$limit" import "$work/merge.csv" --stock "$stock" --before-1999 francs || continue ;;
    1) kill_at_random "$limit" import "$work/replace.csv" --stock "$stock" --replace --before-1999 francs || continue ;;
    2) cp "$work/text.txt" "$app/arch/$stock.txt"
       kill_at_random "$limit" arch import --yes || continue ;;
  esac
  kills=$((kills + 1))
  per_op[$op]=$((per_op[op] + 1))
  leftovers=$((leftovers + $(find "$app/ctns" -name "$stock.cgd.*" ! -name '*.lck' | wc -l)))

  verdict=$(integrity "$db" 2>&1)
  [ "$verdict" = ok ] || fail "$name" "integrity check: $verdict"
  dump >"$work/now.csv"
  if cmp -s "$work/now.csv" "$work/old.csv"; then
    old_seen=$((old_seen + 1))
  elif cmp -s "$work/now.csv" "$work/$name.new"; then
    new_seen=$((new_seen + 1))
  else
    fail "$name" "the stock is neither its old nor its new content ($(wc -l <"$work/now.csv") lines)"
  fi
  # The next import starts from what is there, never from a leftover.
  before=$(wc -l <"$work/now.csv")
  printf 'Date,Close\n2032-01-05,10\n' >"$work/one.csv"
  run import "$work/one.csv" --stock "$stock" || fail "$name" "the next import failed: $(cat "$work/last.err")"
  after=$(dump | wc -l)
  [ "$after" -eq $((before + 1)) ] || fail "$name" "the next import went from $before to $after lines"
  [ -z "$(find "$app/ctns" -name "$stock.cgd.*" ! -name '*.lck')" ] || fail "$name" "the next import left files behind"
  [ "$(integrity "$db")" = ok ] || fail "$name" "integrity after the next import"
  run forecast --stock "$stock" --from 01/06/2001 --to 27/09/2001 --horizon 1 --rate 0 --seed 7 ||
    fail "$name" "the next forecast failed: $(cat "$work/last.err")"
done

echo "import kills: $kills (CSV merge ${per_op[0]}, CSV replace ${per_op[1]}, text import ${per_op[2]}) in $attempts trials"
echo "after a kill: old content $old_seen, new content $new_seen; leftover files removed by the next import: $leftovers"
echo "failures: $failures"
[ "$failures" -eq 0 ] && [ "$kills" -ge "$kills_wanted" ]
