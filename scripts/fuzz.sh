#!/usr/bin/env bash
# Runs every libFuzzer target for a bounded time from its seed corpus.
#   scripts/fuzz.sh [seconds per target]   (default 30; run longer by hand, e.g. 600)
# Inputs found along the way go to build/fuzz/corpus/<target>, a crashing input to
# build/fuzz/crash-*, never into the project's seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
for seeds in fuzz/corpus/*/; do
  target=$(basename "$seeds")
  work=build/fuzz/corpus/$target
  log=build/fuzz/fuzz_$target.log
  mkdir -p "$work"
  if ! build/fuzz/bin/"fuzz_$target" -max_total_time="$seconds" -timeout=10 -max_len=65536 \
       -print_final_stats=1 -artifact_prefix=build/fuzz/ "$work" "$seeds" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz_$target found a fault; see $log"
    exit 1
  fi
  echo "fuzz_$target: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') runs in ${seconds}s, no fault"
done
