#!/usr/bin/env bash
# How soon "E&xit" ends the windowed run: from the mouse button's release over the button (the
# moment the click happens) until the process has ended and been reaped, under Xvfb with a
# window manager, the pointer driven by xdotool. Three cases: the bare main window; the editor
# and the About box open; a task's program, started by "&Run Task", still running.
#
# Usage: bench/exit.sh [runs per case, default 20]
# Builds the bench preset's program when it is missing (QUILL_BENCH_BIN names another bin folder
# instead). Installs Debian's xdotool package when it is missing.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."
runs=20
[ "${1:-}" != --inside ] && runs=${1:-20}
bin=${QUILL_BENCH_BIN:-$PWD/build/bench/bin}

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

ensure_tools() {
  command -v xdotool >/dev/null && return
  as_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends xdotool >/dev/null
}

ensure_built() {
  [ -x $bin/quillmorrow ] && [ -f $bin/quillmorrow-window.so ] && return
  cmake --preset bench >/dev/null
  cmake --build --preset bench --target quillmorrow quillmorrow-window
}

# Centres of the controls in the main window's client area, in pixels (twips / 15).
line1="200 16"; new_task="60 20"; run_task="60 92"; about="60 156"; exit_button="60 180"

ms_since() { awk -v d=$(($(date +%s%N) - $1)) 'BEGIN { printf "%.1f\n", d / 1e6 }'; }
summary() { sort -n | awk '{ a[NR] = $1 } END { printf "median %.1f ms, worst %.1f ms", a[int((NR + 1) / 2)], a[NR] }'; }

click() { xdotool mousemove --window "$1" $2 click 1; sleep 0.2; }

# One run of case $1; prints the milliseconds from the release over "E&xit" to the end.
one_exit() {
  local pid wid t0
  ./quillmorrow >/dev/null 2>&1 &
  pid=$!
  wid=$(xdotool search --sync --onlyvisible --name '^Quillmorrow$' | head -1)
  sleep 0.3
  case $1 in
    open) click "$wid" "$new_task"; xdotool windowactivate --sync "$wid" 2>/dev/null
          click "$wid" "$about"; xdotool windowactivate --sync "$wid" 2>/dev/null ;;
    running) click "$wid" "$line1"; click "$wid" "$run_task" ;;
  esac
  local started
  started=$(pgrep -P "$pid" || true)  # the task's program, when one runs
  xdotool mousemove --window "$wid" $exit_button mousedown 1
  sleep 0.1
  t0=$(date +%s%N)
  xdotool mouseup 1
  wait "$pid"
  ms_since "$t0"
  [ -z "$started" ] || kill $started
}

# The cost of the measuring itself: a release over the list, which does nothing.
one_idle_release() {
  local pid wid t0
  ./quillmorrow >/dev/null 2>&1 &
  pid=$!
  wid=$(xdotool search --sync --onlyvisible --name '^Quillmorrow$' | head -1)
  xdotool mousemove --window "$wid" 400 150 mousedown 1
  sleep 0.1
  t0=$(date +%s%N)
  xdotool mouseup 1
  ms_since "$t0"
  kill "$pid"
  wait "$pid" || true
}

measure() {
  local work=$1 i c
  cd "$work"
  export XDG_RUNTIME_DIR=$work/runtime
  openbox >/dev/null 2>&1 &
  local wm=$!
  sleep 0.5
  printf 'measuring itself (release over the list): %s\n' \
    "$(for i in $(seq "$runs"); do one_idle_release; done | summary)"
  for c in bare open running; do
    printf 'E&xit, %-8s %s\n' "$c:" "$(for i in $(seq "$runs"); do one_exit $c; done | summary)"
  done
  kill "$wm"
}

# The measurement runs inside Xvfb: the script starts itself again there.
if [ "${1:-}" = --inside ]; then
  runs=$3
  measure "$2"
  exit
fi
ensure_tools
ensure_built
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
cp "$bin/quillmorrow" "$bin/quillmorrow-window.so" "$work/"
# One task whose program runs for a while, started by "&Run Task" in the last case.
printf '[General]\nNoTasks=1\nTask1=Sleeper\n\n[Sleeper]\nType=3\nDayNo=1\nTime=03:33\n' >"$work/QUILLMO.INI"
printf 'Path=/bin/sleep\nCmdLine=30\nWinStyle=1\n' >>"$work/QUILLMO.INI"
xvfb-run -a "$self" --inside "$work" "$runs"
