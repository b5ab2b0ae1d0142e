#!/usr/bin/env bash
# What output past the kept size costs the scheduler: the windowless program with TASKS tasks
# due in the next minute, each running `yes` (through `timeout`, so that each ends on its own
# after the window), which writes as fast as its pipe is drained. Over SECONDS seconds from 2 s
# after the boundary it takes the scheduler's CPU time (utime + stime) and its context
# switches; at the end it shows how the kept files end (their last line says what was left out).
#
# Usage: bench/outputflood.sh [tasks, default 98] [seconds, default 10]
# Builds the bench preset's targets when missing; QUILL_BENCH_BIN=<folder> uses another bin.
set -euo pipefail
cd "$(dirname "$(realpath "$0")")/.."
tasks=${1:-98}
seconds=${2:-10}
bin=${QUILL_BENCH_BIN:-$PWD/build/bench/bin}

. bench/common.sh
build_missing quillmorrow quillmorrow-starter
start_scratch

now=$(date +%s)
first=$(( (now / 60 + 1) * 60 ))
[ $((first - now)) -ge 5 ] || first=$((first + 60))
cp "$bin/quillmorrow" "$bin/quillmorrow-starter" "$work/"
write_minute_tasks "$tasks" 1 "$first" /usr/bin/timeout x |
  sed "s|^CmdLine=quill x|CmdLine=$((seconds + 6)) yes|" >"$work/QUILLMO.INI"
(cd "$work" && exec ./quillmorrow invisible) & pids+=($!)
scheduler=${pids[0]}

ticks() { sed 's/.*) //' /proc/$1/stat | awk '{ print $12 + $13 }'; }
# Voluntary and involuntary context switches, summed over the threads.
switches() { cat /proc/$1/task/*/status | awk '/^voluntary_ctxt_switches/ { v += $2 } /nonvoluntary_ctxt_switches/ { n += $2 } END { print v, n }'; }

echo "== $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $tasks tasks of yes at $(date -d @$first +%T)"
sleep $((first + 2 - $(date +%s)))
t0=$(ticks $scheduler) s0=$(switches $scheduler)
sleep "$seconds"
t1=$(ticks $scheduler) s1=$(switches $scheduler)
hz=$(getconf CLK_TCK)
echo "$t0 $s0 $t1 $s1" | awk -v hz="$hz" -v d="$seconds" \
  '{ printf "scheduler CPU: %.2f s in %d s; context switches: %d voluntary, %d involuntary\n",
     ($4 - $1) / hz, d, $5 - $2, $6 - $3 }'
started=$(grep -c $'\tstart\t' "$work/QUILLMO.HISTORY" || true)
echo "started: $started of $tasks"
# The ends come once timeout has ended its yes.
deadline=$(( $(date +%s) + 30 ))
while [ "$(grep -c $'\tend\t' "$work/QUILLMO.HISTORY" || true)" -lt "$started" ] && [ "$(date +%s)" -lt "$deadline" ]; do
  sleep 1
done
echo "ended: $(grep -c $'\tend\t' "$work/QUILLMO.HISTORY" || true); last lines of the kept files, counted:"
for f in "$work"/QUILLMO.OUTPUT/*.out; do tail -n 1 "$f" | sed 's/[0-9][0-9]*/N/'; done | sort | uniq -c
first_file=$(ls "$work"/QUILLMO.OUTPUT/*.out | head -1)
echo "e.g. $(tail -n 1 "$first_file"), of a file of $(head -c -0 "$first_file" | wc -c) bytes"
