#!/usr/bin/env bash
# The windowed start-up against a bare Qt window (bench/bare_window.cpp: the same seven buttons
# and list at the same sizes, the same 100 lines), both on one private Xvfb display, run in
# turn so that a machine whose speed drifts moves both alike:
#   1. from exec until the window is shown: window_shown (bench/windowshown.cpp) starts each
#      and takes the instant the X server maps its window; medians and the median of the
#      ratios pair by pair;
#   2. the whole process with QUILL_QUIT_AFTER_START (each leaves once the event loop has taken
#      the shown window), through farm-bench --vs: its ending counted too.
# Also prints what the dynamic loader has to do for each: the symbols it exports, those it
# looks up, its relocations.
#
# Usage: bench/windowstartup.sh [runs, default 40]
# Builds the bench preset's targets when missing; QUILL_BENCH_BIN names another bin folder.
set -euo pipefail
cd "$(dirname "$(realpath "$0")")/.."
. bench/common.sh
runs=${1:-40}
bin=${QUILL_BENCH_BIN:-$PWD/build/bench/bin}
[ -f "$bin/quillmorrow-window.so" ] || rm -f "$bin/quillmorrow"
build_missing quillmorrow bare_window window_shown  # the program brings its modules, starter

start_scratch

# 100 every-day tasks at 03:33 (none due while it is measured, unless it is 03:33).
{
  printf '[General]\r\nNoTasks=100\r\n'
  for n in $(seq 100); do printf 'Task%d=Task %d\r\n' "$n" "$n"; done
  for n in $(seq 100); do
    printf '\r\n[Task %d]\r\nType=2\r\nEvery=1\r\nIn=1\r\nTime=03:33\r\nPath=/bin/true\r\n' "$n"
    printf 'CmdLine=task %d\r\nWinStyle=1\r\n' "$n"
  done
} >"$work/QUILLMO.INI"

echo "== What the loader does for each (exported, looked up, relocations)"
for f in quillmorrow quillmorrow-window.so quillmorrow-notices.so bare_window; do
  printf '%-24s %6d %6d %6d\n' "$f" "$(nm -D --defined-only "$bin/$f" | wc -l)" \
    "$(nm -D --undefined-only "$bin/$f" | wc -l)" "$(readelf -rW "$bin/$f" | grep -c '^[0-9a-f]')"
done

# A display of our own, no window manager; no session bus, so no notices are looked for.
mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>/dev/null &
pids+=($!)
read -r number <"$work/display"
export DISPLAY=:$number
unset QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY QUILL_QUIT_AFTER_START
program=("$bin/quillmorrow" --settings "$work/QUILLMO.INI")

echo "== Exec to the window shown on Xvfb $DISPLAY, $runs runs each in turn (ms), load average $(cut -d' ' -f1-3 /proc/loadavg)"
"$bin/window_shown" "${program[@]}" >/dev/null && "$bin/window_shown" "$bin/bare_window" >/dev/null
for i in $(seq "$runs"); do
  echo "$("$bin/window_shown" "${program[@]}") $("$bin/window_shown" "$bin/bare_window")"
done >"$work/shown"
awk '{ a[NR] = $1; b[NR] = $2; r[NR] = $1 / $2 }
  function median(v, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  END { printf "quillmorrow %.1f  bare window %.1f  ratio (median of pairs) %.2fx\n", median(a, NR), median(b, NR), median(r, NR) }' "$work/shown"

export QUILL_QUIT_AFTER_START=1
echo "== Exec to exit, leaving once the window is shown; load average $(cut -d' ' -f1-3 /proc/loadavg), A: quillmorrow, B: bare window"
farm-bench -n "$runs" --warmup 3 --timeout 600 --vs "$bin/bare_window" -- \
  "${program[@]}"
echo "== Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
