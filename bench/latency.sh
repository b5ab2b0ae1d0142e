#!/usr/bin/env bash
# How soon after a minute boundary the scheduler starts the minute's tasks, beside Debian's
# cron in the same minutes: the windowless run with 20 tasks due in each minute of a window,
# and cron -f with 20 every-minute jobs, both starting wall_stamp, which reads the wall clock
# first thing in main() and appends "<name> <nanoseconds>" to one file. For each minute it takes
# the first and the 20th start of each scheduler after the boundary; it prints the medians and
# the worst over the window. Last, the timer's own share: how late tmrSched alone wakes after a
# boundary (20 runs under libfaketime, each started a second before one).
#
# Usage: bench/latency.sh [minutes, default 5] [shift in seconds]. Runs as root (cron reads
# /etc/cron.d), and only while no other cron runs; the jobs file it puts there is removed on
# exit. With a shift, both schedulers (and their jobs) run under libfaketime with the wall clock
# that many seconds ahead, so that their boundaries fall away from the machine's real ones,
# where other programs that wake once a minute (another scheduler's soak, say) crowd the cores.
set -euo pipefail
cd "$(dirname "$(realpath "$0")")/.."
minutes=${1:-5}
shift_seconds=${2:-0}
faketime_lib=$(find /usr/lib -name libfaketime.so.1 -print -quit)
shifted=()
if [ "$shift_seconds" != 0 ]; then
  [ -n "$faketime_lib" ] || { echo "a shift needs libfaketime (Debian's faketime)" >&2; exit 1; }
  shifted=(env LD_PRELOAD="$faketime_lib" FAKETIME="+$shift_seconds" FAKETIME_DONT_FAKE_MONOTONIC=1)
fi
bin=${QUILL_BENCH_BIN:-$PWD/build/bench/bin}
tasks=20
cronfile=/etc/cron.d/quillmorrow-latency-bench

[ "$(id -u)" -eq 0 ] || { echo "run as root: cron reads its jobs from /etc/cron.d" >&2; exit 1; }
! pgrep -x cron >/dev/null || { echo "another cron is running" >&2; exit 1; }
[ -x /usr/sbin/cron ] || { echo "install Debian's cron package" >&2; exit 1; }
if ! [ -x $bin/quillmorrow ] || ! [ -x $bin/quillmorrow-starter ] || ! [ -x $bin/wall_stamp ] || ! [ -x $bin/timer_wake ]; then
  cmake --preset bench >/dev/null
  cmake --build --preset bench --target quillmorrow wall_stamp timer_wake
fi

. bench/common.sh
extra_cleanup() { rm -f "$cronfile"; }
start_scratch

# The first minute of the window: the next one, or the one after when it begins within 20 s.
now=$(( $(date +%s) + shift_seconds ))
first=$(( (now / 60 + 1) * 60 ))
[ $((first - now)) -ge 20 ] || first=$((first + 60))
last=$((first + (minutes - 1) * 60))

cp $bin/quillmorrow $bin/quillmorrow-starter "$work/"
write_minute_tasks $tasks $minutes $first "$bin/wall_stamp" "$work/stamps" >"$work/QUILLMO.INI"
for n in $(seq $tasks); do
  echo "* * * * * root $bin/wall_stamp cron $work/stamps"
done >"$cronfile"
chmod 644 "$cronfile"

(cd "$work" && exec "${shifted[@]}" ./quillmorrow invisible) & pids+=($!)
"${shifted[@]}" /usr/sbin/cron -f & pids+=($!)
echo "== $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)," \
  "load $(cut -d' ' -f1-3 /proc/loadavg); $minutes minutes from $(date -d @$first +%T)" \
  "(clock shifted by $shift_seconds s)"
sleep $((last + 60 - $(date +%s) - shift_seconds + 2))

# Per scheduler and minute: how many started, and the first and the 20th delay in ms.
awk -v first=$first -v last=$last '
  { t = $2 / 1e9; m = int(t / 60) * 60
    if (m >= first && m <= last) printf "%s %d %.3f\n", $1, m, (t - m) * 1000 }' "$work/stamps" |
  sort -k1,1 -k2,2n -k3,3n |
  awk -v n=$tasks '
    $1 != who || $2 != minute { if (who != "") print who, minute, c, f, nth
                                who = $1; minute = $2; c = 0; f = $3; nth = -1 }
    { if (++c == n) nth = $3 }
    END { if (who != "") print who, minute, c, f, nth }' >"$work/perminute"

median() { sort -n | awk '{ a[NR] = $1 } END { if (NR) printf "%.2f", (a[int((NR + 1) / 2)] + a[int(NR / 2) + 1]) / 2 }'; }
worst() { sort -n | tail -1; }
printf '%-22s %8s %14s %14s %14s %14s\n' scheduler minutes "first median" "first worst" "20th median" "20th worst"
for who in quill cron; do
  rows=$(awk -v w=$who '$1 == w' "$work/perminute")
  [ -n "$rows" ] || { echo "$who started nothing" >&2; continue; }
  short=$(awk -v n=$tasks '$3 < n' <<<"$rows" | wc -l)
  [ "$short" -eq 0 ] || echo "$who: $short minutes with fewer than $tasks starts" >&2
  printf '%-22s %8d %14s %14s %14s %14s\n' "$([ $who = quill ] && echo 'quillmorrow invisible' || echo 'cron -f')" \
    "$(wc -l <<<"$rows")" \
    "$(awk '{ print $4 }' <<<"$rows" | median)" "$(awk '{ print $4 }' <<<"$rows" | worst)" \
    "$(awk '{ print $5 }' <<<"$rows" | median)" "$(awk '{ print $5 }' <<<"$rows" | worst)"
done
echo "(milliseconds after the minute boundary, as the started program read the wall clock)"

# The timer's share: tmrSched alone, started under libfaketime just before a boundary, many
# times; each run prints how far past the boundary its timeout came.
if [ -n "$faketime_lib" ] && [ -x $bin/timer_wake ]; then
  for n in $(seq 20); do
    LD_PRELOAD=$faketime_lib FAKETIME_DONT_FAKE_MONOTONIC=1 FAKETIME_FMT=%s \
      FAKETIME=@$(( ($(date +%s) / 60 + 1) * 60 - 1 )) timeout 5 $bin/timer_wake
  done | awk '{ print $1 / 1000 }' >"$work/wakes"
  printf '%-22s %8s %14s %14s\n' "tmrSched alone" "$(wc -l <"$work/wakes") runs" \
    "$(median <"$work/wakes")" "$(worst <"$work/wakes")"
fi
