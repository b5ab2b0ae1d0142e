#!/usr/bin/env bash
# The starts of a busy minute, beside the two floors in the same run: the windowless program
# with 100 tasks due in each minute of a window, and in the same minutes spawn_floor (sleeps to
# a boundary, then posix_spawns 100 times) and prefork_floor (forks 100 children a second
# early, each sleeps to the boundary and execs; bench/spawnfloor.cpp, bench/preforkfloor.cpp).
# All three start wall_stamp_static, which reads the wall clock first thing and appends
# "<name> <nanoseconds>" to one file. So that the three do not compete for the same cores at the
# same instant, the program's boundary is second 0 of each minute, the spawn floor's second 20
# and the pre-fork floor's second 40. Per minute it takes each one's first and 100th start after
# its boundary, and prints the medians over the window and the program's ratios to the
# pre-fork floor; then each minute on its own (the first and 100th of each, and the program's
# 100th beside the pre-fork floor's of the same minute), so that a slow minute shows.
#
# Usage: bench/busyminute.sh [minutes, default 3] [quiet|busy] [edit]
#   busy: one busy loop per core (as `stress-ng --cpu $(nproc)` would) from 3 s before the
#         first minute to the end of the window;
#   edit: the settings file is replaced (as a save does) 30 s before each of the program's
#         minutes, so every minute comes after a reload.
# Builds the bench preset's targets when missing; QUILL_BENCH_BIN=<folder> uses another bin;
# QUILL_BENCH_KEEP=<folder> keeps the stamps and the per-minute figures there.
set -euo pipefail
cd "$(dirname "$(realpath "$0")")/.."
minutes=${1:-3}
load=${2:-quiet}
edit=${3:-}
bin=${QUILL_BENCH_BIN:-$PWD/build/bench/bin}
tasks=100

. bench/common.sh
build_missing quillmorrow quillmorrow-starter spawn_floor prefork_floor wall_stamp_static
start_scratch

# The first minute of the window: the next one, or the one after when it begins within 35 s
# (the edit comes 30 s before it).
now=$(date +%s)
first=$(( (now / 60 + 1) * 60 ))
[ $((first - now)) -ge 35 ] || first=$((first + 60))
last=$((first + (minutes - 1) * 60))

cp "$bin/quillmorrow" "$bin/quillmorrow-starter" "$bin/wall_stamp_static" "$work/"
stamp=$work/wall_stamp_static
write_minute_tasks $tasks $minutes $first "$stamp" "$work/stamps" >"$work/QUILLMO.INI"

(cd "$work" && exec ./quillmorrow invisible) & pids+=($!)
for m in $(seq $first 60 $last); do
  "$bin/spawn_floor" $((m + 20)) $tasks "$stamp" spawn "$work/stamps" & pids+=($!)
  "$bin/prefork_floor" $((m + 40)) $tasks "$stamp" prefork "$work/stamps" & pids+=($!)
done
if [ "$edit" = edit ]; then
  (for m in $(seq $first 60 $last); do
     sleep $((m - 30 - $(date +%s)))
     cp "$work/QUILLMO.INI" "$work/QUILLMO.INI.new" && mv "$work/QUILLMO.INI.new" "$work/QUILLMO.INI"
   done) & pids+=($!)
fi
if [ "$load" = busy ]; then
  (sleep $((first - 3 - $(date +%s)))
   spinners=()
   for _ in $(seq "$(nproc)"); do (while :; do :; done) & spinners+=($!); done
   sleep $((last + 50 - $(date +%s)))
   kill "${spinners[@]}") & pids+=($!)
fi
echo "== $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)," \
  "load $(cut -d' ' -f1-3 /proc/loadavg); $minutes minutes from $(date -d @$first +%T), $load${edit:+, edited}"
sleep $((last + 58 - $(date +%s)))
echo "== load at the end $(cut -d' ' -f1-3 /proc/loadavg)"

# Per starter and minute: how many started, the first and the last delay in ms after its boundary.
awk -v first=$first -v last=$last '
  BEGIN { off["quill"] = 0; off["spawn"] = 20; off["prefork"] = 40 }
  { t = $2 / 1e9; m = int((t - off[$1]) / 60) * 60
    if (m >= first && m <= last) printf "%s %d %.3f\n", $1, m, (t - m - off[$1]) * 1000 }' "$work/stamps" |
  sort -k1,1 -k2,2n -k3,3n |
  awk '$1 != who || $2 != minute { if (who != "") print who, minute, c, f, l
                                   who = $1; minute = $2; c = 0; f = $3 }
       { ++c; l = $3 }
       END { if (who != "") print who, minute, c, f, l }' >"$work/perminute"

median() { sort -n | awk '{ a[NR] = $1 } END { if (NR) printf "%.2f", (a[int((NR + 1) / 2)] + a[int(NR / 2) + 1]) / 2 }'; }
printf '%-16s %8s %12s %14s %12s %14s\n' starter minutes "first med." "first worst" "100th med." "100th worst"
declare -A firsts lasts
for who in quill spawn prefork; do
  rows=$(awk -v w=$who '$1 == w' "$work/perminute")
  [ -n "$rows" ] || { echo "$who started nothing" >&2; continue; }
  short=$(awk -v n=$tasks '$3 != n' <<<"$rows" | wc -l)
  [ "$short" -eq 0 ] || echo "$who: $short minutes without exactly $tasks starts" >&2
  firsts[$who]=$(awk '{ print $4 }' <<<"$rows" | median)
  lasts[$who]=$(awk '{ print $5 }' <<<"$rows" | median)
  printf '%-16s %8d %12s %14s %12s %14s\n' $who "$(wc -l <<<"$rows")" "${firsts[$who]}" \
    "$(awk '{ print $4 }' <<<"$rows" | sort -n | tail -1)" "${lasts[$who]}" \
    "$(awk '{ print $5 }' <<<"$rows" | sort -n | tail -1)"
done
if [ -n "${firsts[prefork]:-}" ] && [ -n "${firsts[quill]:-}" ]; then
  awk -v qf="${firsts[quill]}" -v ql="${lasts[quill]}" -v sf="${firsts[spawn]:-0}" -v sl="${lasts[spawn]:-0}" \
      -v pf="${firsts[prefork]}" -v pl="${lasts[prefork]}" 'BEGIN {
    printf "ratios to the pre-fork floor (medians): program first %.2fx, 100th %.2fx; spawn floor first %.2fx, 100th %.2fx\n",
      qf / pf, ql / pl, sf / pf, sl / pl }'
fi
echo "(milliseconds after each one's boundary, as the started program read the wall clock)"

# Each minute on its own, so that a slow one shows: the three starters' first and 100th start
# in that minute, and the program's 100th beside the pre-fork floor's of the same minute.
echo "per minute (ms after each one's boundary; the pre-fork floor's is second 40 of the minute):"
printf '%-9s %8s %8s %8s %8s %8s %8s %12s\n' minute "prog 1st" "prog nth" "spawn 1st" "spawn nth" \
  "pref 1st" "pref nth" "nth / pref"
awk -v n=$tasks '
  { first[$1, $2] = $4; lastc[$1, $2] = $5; count[$1, $2] = $3; minutes[$2] = 1 }
  END {
    for (m in minutes) order[++k] = m
    for (i = 1; i <= k; ++i) for (j = i + 1; j <= k; ++j) if (order[j] < order[i]) { t = order[i]; order[i] = order[j]; order[j] = t }
    for (i = 1; i <= k; ++i) {
      m = order[i]; line = strftime("%H:%M", m)
      for (w = 1; w <= 3; ++w) {
        who = w == 1 ? "quill" : w == 2 ? "spawn" : "prefork"
        if ((who, m) in first) line = line sprintf(" %8.2f %8.2f%s", first[who, m], lastc[who, m], count[who, m] == n ? "" : "*")
        else line = line sprintf(" %8s %8s", "-", "-")
      }
      if (("quill", m) in first && ("prefork", m) in first && lastc["prefork", m] > 0)
        line = line sprintf(" %11.2fx", lastc["quill", m] / lastc["prefork", m])
      print line
    }
  }' "$work/perminute"
echo "(* a starter that did not make exactly $tasks starts in that minute; nth is then its last)"
[ -z "${QUILL_BENCH_KEEP:-}" ] || cp "$work/stamps" "$work/perminute" "$QUILL_BENCH_KEEP/"
