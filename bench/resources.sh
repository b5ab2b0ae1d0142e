#!/usr/bin/env bash
# Resource use of the program beside its floors and beside Debian's cron daemon:
#   1. resident memory (VmRSS, and PSS from smaps_rollup) of the windowless run with 100 tasks,
#      of cron -f and of a bare Qt core timer, a few seconds after start-up;
#   2. CPU time (utime + stime; and on-CPU nanoseconds from schedstat) and wakeups (voluntary
#      and involuntary context switches) of the same three over an idle window;
#   2b. the same idle figures for the windowed run with its window shown, beside a bare window
#      with the same controls, under Xvfb;
#   3. the cost of the windowless run's watch on its settings file: on-CPU time and wakeups per
#      change, over 20 replacements of the file half a second apart (as saves replace it);
#   4. start-up time of the windowed run against a bare window with the same controls, from
#      exec until the event loop has taken the shown window, under Xvfb and offscreen.
#
# Usage: bench/resources.sh [idle seconds, default 600] [runs per start-up figure, default 20]
# Builds the bench preset's targets when they are missing (QUILL_BENCH_BIN names another bin
# folder instead). Installs Debian's cron package when it is missing; cron runs here only as a
# child in the foreground, never as a service.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."
idle=${1:-600}
runs=${2:-20}
bin=${QUILL_BENCH_BIN:-$PWD/build/bench/bin}  # another build's bin folder, if set

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

ensure_cron() {
  [ -x /usr/sbin/cron ] && return
  as_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends cron >/dev/null
  # The package starts its service where a service manager runs; this measurement starts its own.
  as_root service cron stop >/dev/null 2>&1 || true
}

ensure_built() {
  [ -x $bin/quillmorrow ] && [ -f $bin/quillmorrow-window.so ] && [ -x $bin/bare_timer ] && [ -x $bin/bare_window ] && return
  cmake --preset bench >/dev/null
  cmake --build --preset bench --target quillmorrow quillmorrow-window bare_timer bare_window
}

# 100 every-day tasks at 03:33, so that none is due while we measure (unless it is 03:33).
write_settings() {
  local n
  {
    printf '[General]\r\nNoTasks=100\r\n'
    for n in $(seq 100); do printf 'Task%d=Task %d\r\n' "$n" "$n"; done
    for n in $(seq 100); do
      printf '\r\n[Task %d]\r\nType=2\r\nEvery=1\r\nIn=1\r\nTime=03:33\r\nPath=/bin/true\r\n' "$n"
      printf 'CmdLine=task %d\r\nWinStyle=1\r\n' "$n"
    done
  } >"$1/QUILLMO.INI"
}

kib() { awk -v key="$2:" '$1 == key { print $2 }' "$1"; }
rss() { kib /proc/$1/status VmRSS; }
pss() { kib /proc/$1/smaps_rollup Pss; }
# utime + stime of the whole process, in clock ticks (fields 14 and 15, counted after the name).
ticks() { sed 's/.*) //' /proc/$1/stat | awk '{ print $12 + $13 }'; }
# On-CPU nanoseconds and context switches, summed over the process's threads.
cpu_ns() { cat /proc/$1/task/*/schedstat | awk '{ s += $1 } END { print s }'; }
switches() {
  cat /proc/$1/task/*/status | awk '/ctxt_switches/ { s += $2 } END { print s }'
}
snapshot() { echo "$(ticks $1) $(cpu_ns $1) $(switches $1)"; }

median_ms() { sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", (a[int((NR + 1) / 2)] + a[int(NR / 2) + 1]) / 2 }'; }

# Milliseconds from exec to exit of one quit-after-start run of "$@", in the folder $work;
# "failed" when it did not exit with status 0 (a quick refusal must not pass for a quick start).
one_start() {
  local t0 t1
  t0=$(date +%s%N)
  (cd "$work" && QUILL_QUIT_AFTER_START=1 "$@" >/dev/null 2>&1) || { echo failed; return; }
  t1=$(date +%s%N)
  awk -v d=$((t1 - t0)) 'BEGIN { printf "%.2f\n", d / 1e6 }'
}

# Alternating runs of the program and the bare window, so that both see the same machine;
# prints both medians.
startup_medians() {
  local i
  one_start "$work/quillmorrow" >/dev/null
  one_start "$bin/bare_window" >/dev/null
  for i in $(seq "$runs"); do
    echo "$(one_start "$work/quillmorrow") $(one_start "$bin/bare_window")"
  done >"$work/starts"
  if grep -q failed "$work/starts"; then echo failed; return; fi
  echo "$(cut -d' ' -f1 "$work/starts" | median_ms) $(cut -d' ' -f2 "$work/starts" | median_ms)"
}

# Inside Xvfb: wakeups and CPU of the windowed run, its window shown, beside the bare window.
# The counts are summed over live threads, so the first snapshot waits until Qt's pooled
# start-up threads have expired (30 s idle); a change in the number of threads is shown.
windowed_idle() {
  local ours bare t0 n0 s0 t1 n1 s1 pid name
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  (cd "$work" && exec ./quillmorrow) & ours=$!
  $bin/bare_window & bare=$!
  sleep 40
  declare -A at threads
  for pid in $ours $bare; do at[$pid]=$(snapshot $pid); threads[$pid]=$(ls /proc/$pid/task | wc -l); done
  sleep "$idle"
  for pid in $ours $bare; do
    name=$([ $pid = $ours ] && echo "quillmorrow, window shown" || echo "bare window")
    read -r t0 n0 s0 <<<"${at[$pid]}"
    read -r t1 n1 s1 <<<"$(snapshot $pid)"
    awk -v name="$name" -v n=$((n1 - n0)) -v s=$((s1 - s0)) -v d="$idle" \
        -v th="${threads[$pid]} -> $(ls /proc/$pid/task | wc -l) threads" \
      'BEGIN { printf "%-28s %12s %14.2f %12.1f   %s\n", name, "", n / 1000 / d, s * 60 / d, th }'
  done
  kill $ours $bare
  wait 2>/dev/null || true
}

# Inside Xvfb or offscreen: the start-up figures only, or the windowed idle figures.
if [ "${1:-}" = --startup-medians ]; then
  startup_medians
  exit
fi
if [ "${1:-}" = --windowed-idle ]; then
  idle=$2
  windowed_idle
  exit
fi

ensure_cron
ensure_built
. "$(dirname "$self")/common.sh"
start_scratch
cp $bin/quillmorrow $bin/quillmorrow-window.so $bin/quillmorrow-starter "$work/"
write_settings "$work"

(cd "$work" && exec ./quillmorrow invisible) & ours=$!; pids+=($ours)
$bin/bare_timer & bare=$!; pids+=($bare)
# The same bare timer with the window libraries mapped, as the program has them: the share of
# the memory that comes from linking Qt Widgets and Gui, not from anything the program does.
LD_PRELOAD=libQt6Widgets.so.6 $bin/bare_timer & bareWidgets=$!; pids+=($bareWidgets)
/usr/sbin/cron -f & cron=$!; pids+=($cron)
sleep 3
for pid in $ours $bare $bareWidgets $cron; do
  kill -0 $pid 2>/dev/null || { echo "process $pid did not stay up (another cron running?)" >&2; exit 1; }
done

echo "== Machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)"
echo "== Resident memory after start-up (KiB)"
printf '%-28s %8s %8s\n' process VmRSS PSS
printf '%-28s %8s %8s\n' "quillmorrow invisible" "$(rss $ours)" "$(pss $ours)"
printf '%-28s %8s %8s\n' "cron -f" "$(rss $cron)" "$(pss $cron)"
printf '%-28s %8s %8s\n' "bare Qt timer" "$(rss $bare)" "$(pss $bare)"
printf '%-28s %8s %8s\n' "bare Qt timer + Widgets" "$(rss $bareWidgets)" "$(pss $bareWidgets)"
awk -v a="$(rss $ours)" -v b="$(rss $cron)" -v c="$(pss $ours)" -v d="$(pss $cron)" \
  'BEGIN { printf "ratio to cron: VmRSS %.2fx, PSS %.2fx (goal: within 4x)\n", a / b, c / d }'

echo "== Idle for $idle s"
declare -A before
for pid in $ours $bare $cron; do before[$pid]=$(snapshot $pid); done
sleep "$idle"
hz=$(getconf CLK_TCK)
printf '%-28s %12s %14s %12s\n' process "ticks ms/s" "on-CPU us/s" "wakeups/min"
for entry in "quillmorrow invisible:$ours" "bare Qt timer:$bare" "cron -f:$cron"; do
  pid=${entry##*:}
  read -r t0 n0 s0 <<<"${before[$pid]}"
  read -r t1 n1 s1 <<<"$(snapshot $pid)"
  awk -v name="${entry%:*}" -v t=$((t1 - t0)) -v n=$((n1 - n0)) -v s=$((s1 - s0)) \
      -v hz="$hz" -v d="$idle" \
      'BEGIN { printf "%-28s %12.3f %14.2f %12.1f\n", name, t * 1000 / hz / d, n / 1000 / d, s * 60 / d }'
done

echo "== Windowed runs idle for $idle s under Xvfb (no window manager)"
export work bin
env -u QT_QPA_PLATFORM xvfb-run -a "$self" --windowed-idle "$idle"

changes=20
echo "== The settings file replaced $changes times, 0.5 s apart"
read -r t0 n0 s0 <<<"$(snapshot $ours)"
for i in $(seq $changes); do
  cp "$work/QUILLMO.INI" "$work/QUILLMO.INI.new" && mv "$work/QUILLMO.INI.new" "$work/QUILLMO.INI"
  sleep 0.5
done
sleep 1
read -r t1 n1 s1 <<<"$(snapshot $ours)"
awk -v n=$((n1 - n0)) -v s=$((s1 - s0)) -v c=$changes -v r="$(rss $ours)" \
  'BEGIN { printf "per change: on-CPU %.0f us, %.1f wakeups; VmRSS after: %d KiB\n", n / 1000 / c, s / c, r }'

echo "== Windowed start-up, exec to the event loop with the window shown (median of $runs ms)"
printf '%-28s %12s %12s %8s\n' display quillmorrow "bare window" ratio
export work
for display in xvfb offscreen; do
  if [ $display = xvfb ]; then
    read -r a b <<<"$(env -u QT_QPA_PLATFORM xvfb-run -a "$self" --startup-medians "$runs")"
  else
    read -r a b <<<"$(QT_QPA_PLATFORM=offscreen "$self" --startup-medians "$runs")"
  fi
  [ "$a" != failed ] || { echo "a start-up run under $display failed" >&2; exit 1; }
  awk -v d=$display -v a="$a" -v b="$b" \
    'BEGIN { printf "%-28s %12.1f %12.1f %7.2fx (goal: within 1.3x)\n", d, a, b, a / b }'
done
