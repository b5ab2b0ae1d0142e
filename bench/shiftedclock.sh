#!/usr/bin/env bash
# What a shifted wall clock costs the scheduler: two windowless copies in the same minutes, each
# with 20 tasks due in every minute of a window (each starting /bin/true), one on the machine's
# clock and one under libfaketime with its wall clock shifted (FAKETIME_DONT_FAKE_MONOTONIC=1, as
# the tests run it). The shift is whole days and 30 s by default, so the shifted copy's minutes
# begin at second 30 of the real ones and the two do not ready their starts at the same instant.
# It prints the CPU time each scheduler process took over the window (its own, from
# /proc/<pid>/schedstat, not its starters' or programs'), the starts each made, and the ratio.
#
# Usage: bench/shiftedclock.sh [minutes, default 3] [shift in seconds, default 259230]
# Builds the bench preset's targets when missing; QUILL_BENCH_BIN=<folder> uses another bin.
set -euo pipefail
cd "$(dirname "$(realpath "$0")")/.."
minutes=${1:-3}
shift_seconds=${2:-259230}
tasks=20
bin=${QUILL_BENCH_BIN:-$PWD/build/bench/bin}
faketime_lib=$(find /usr/lib -name libfaketime.so.1 -print -quit)
[ -n "$faketime_lib" ] || { echo "this needs libfaketime (Debian's faketime)" >&2; exit 1; }

. bench/common.sh
build_missing quillmorrow quillmorrow-starter
start_scratch

# The window begins with the real minute after the next one, so both copies have started and
# settled before either readies its first start; it ends 5 s after the shifted copy's last
# boundary has passed.
now=$(date +%s)
first=$(( (now / 60 + 2) * 60 ))
end=$(( first + minutes * 60 + 5 ))

# A copy's settings file: the minutes of the window on its own clock.
copy() {
  local name=$1 ahead=$2 own
  own=$(( (first + ahead + 59) / 60 * 60 ))
  mkdir "$work/$name"
  cp "$bin/quillmorrow" "$bin/quillmorrow-starter" "$work/$name/"
  write_minute_tasks $tasks $minutes $own /bin/true "$work/$name/stamps" >"$work/$name/QUILLMO.INI"
}
copy plain 0
copy shifted $shift_seconds

(cd "$work/plain" && exec ./quillmorrow invisible) & plain=$!
(cd "$work/shifted" && LD_PRELOAD="$faketime_lib" FAKETIME="+$shift_seconds" \
   FAKETIME_DONT_FAKE_MONOTONIC=1 exec ./quillmorrow invisible) & shifted=$!
pids+=($plain $shifted)
echo "== $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)," \
  "load $(cut -d' ' -f1-3 /proc/loadavg); $minutes minutes of $tasks starts from" \
  "$(date -d @$first +%T) (shift $shift_seconds s)"

cpu_ns() { cut -d' ' -f1 "/proc/$1/schedstat"; }
sleep $(( first - 5 - $(date +%s) ))
plain_before=$(cpu_ns $plain)
shifted_before=$(cpu_ns $shifted)
sleep $(( end - $(date +%s) ))
plain_ms=$(( ($(cpu_ns $plain) - plain_before) / 1000000 ))
shifted_ms=$(( ($(cpu_ns $shifted) - shifted_before) / 1000000 ))
starts() { grep -c "	start	" "$work/$1/QUILLMO.HISTORY" 2>/dev/null || echo 0; }

printf '%-26s %12s %8s\n' scheduler "CPU (ms)" starts
printf '%-26s %12d %8d\n' "real clock" $plain_ms "$(starts plain)"
printf '%-26s %12d %8d\n' "shifted clock" $shifted_ms "$(starts shifted)"
awk -v a=$shifted_ms -v b=$plain_ms 'BEGIN { printf "ratio shifted / real: %.2f\n", (b > 0 ? a / b : 0) }'
