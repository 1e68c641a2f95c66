#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each in turn,
# one at a time, for SECONDS seconds (default 60). FUZZ_RUNS=N stops a target
# after N executions instead; FUZZ_TARGETS="fuzz_a fuzz_b" picks targets;
# FUZZ_TIMEOUT=S (default 10) is the seconds one input may take, wall clock:
# raise it on a loaded machine, where a starved run trips it on any input.
# New inputs go to build-fuzz/corpus/<target>, seeded from tests/fuzz/corpus/;
# an input that makes a target fail is kept in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build_dir=build-fuzz
bash scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DKESTRANE_WERROR=ON -DKESTRANE_FUZZ=ON \
  -DKESTRANE_APP=OFF -DKESTRANE_TESTS=OFF -DKESTRANE_BENCH=OFF
cmake --build "$build_dir" -j2 --target kestrane_fuzz
targets=${FUZZ_TARGETS:-$(cd "$build_dir/fuzz" && ls fuzz_* | sort)}
limit=(-max_total_time="$seconds")
if [ -n "${FUZZ_RUNS:-}" ]; then limit=(-runs="$FUZZ_RUNS"); fi
mkdir -p "$build_dir/findings"
failed=()
for t in $targets; do
  corpus="$build_dir/corpus/$t"
  mkdir -p "$corpus"
  echo "== $t"
  # Inputs may grow as large as the largest seed, so that no seed is cut short.
  max_len=8192
  for seed in tests/fuzz/corpus/"$t"/*; do
    [ -f "$seed" ] || continue
    size=$(stat -c %s "$seed")
    if ((size > max_len)); then max_len=$size; fi
  done
  # Leaks are not what these targets look for, and the store's caches outlive one input.
  if ASAN_OPTIONS=detect_leaks=0 "$build_dir/fuzz/$t" "${limit[@]}" -max_len="$max_len" -rss_limit_mb=1024 \
       -timeout="${FUZZ_TIMEOUT:-10}" -print_final_stats=1 -artifact_prefix="$build_dir/findings/$t-" \
       "$corpus" "tests/fuzz/corpus/$t" 2>"$build_dir/findings/$t.log"; then
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb|Done [0-9]+ runs" "$build_dir/findings/$t.log" || true
  else
    tail -n 40 "$build_dir/findings/$t.log"
    failed+=("$t")
  fi
done
if ((${#failed[@]})); then
  echo "Findings in: ${failed[*]} (inputs in $build_dir/findings/)" >&2
  exit 1
fi
echo "No finding."
