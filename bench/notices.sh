#!/usr/bin/env bash
# What the desktop notices add to the windowless run's memory: resident memory (VmRSS) and PSS
# of the windowless run with 100 tasks, a few seconds after start-up, without a session bus
# (the notices module is not loaded) and with one (a dbus-daemon of this script's own; the run
# loads quillmorrow-notices.so and QtDBus, and connects).
#
# Usage: bench/notices.sh [runs, default 5]. QUILL_BENCH_BIN names another bin folder.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."
runs=${1:-5}
bin=${QUILL_BENCH_BIN:-$PWD/build/bench/bin}

if ! [ -x $bin/quillmorrow ] || ! [ -f $bin/quillmorrow-notices.so ]; then
  cmake --preset bench >/dev/null
  cmake --build --preset bench --target quillmorrow quillmorrow-window quillmorrow-notices quillmorrow-starter
fi

work=$(mktemp -d)
bus_pid=
cleanup() { [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
cp "$bin/quillmorrow" "$bin/quillmorrow-window.so" "$bin/quillmorrow-notices.so" "$bin/quillmorrow-starter" "$work/"
{
  printf '[General]\r\nNoTasks=100\r\n'
  for n in $(seq 100); do printf 'Task%d=Task %d\r\n' "$n" "$n"; done
  for n in $(seq 100); do
    printf '\r\n[Task %d]\r\nType=2\r\nEvery=1\r\nIn=1\r\nTime=03:33\r\nPath=/bin/true\r\n' "$n"
  done
} >"$work/QUILLMO.INI"
mkdir -m 0700 "$work/runtime"

kib() { awk -v key="$2:" '$1 == key { print $2 }' "$1"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One start of the windowless run with the given bus address (empty: none); prints RSS and PSS.
measure() {
  local pid maps
  env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/runtime" \
    ${1:+DBUS_SESSION_BUS_ADDRESS=$1} "$work/quillmorrow" invisible >/dev/null 2>&1 &
  pid=$!
  sleep 3
  maps=$(grep -c -e libQt6DBus -e quillmorrow-notices /proc/$pid/maps || true)
  echo "$(kib /proc/$pid/status VmRSS) $(kib /proc/$pid/smaps_rollup Pss) $maps"
  kill $pid
  wait $pid 2>/dev/null || true
}

address=$(dbus-daemon --session --fork --print-address=1 --print-pid=2 2>"$work/bus.pid")
bus_pid=$(cat "$work/bus.pid")

for label in none bus; do
  : >"$work/$label"
  for _ in $(seq "$runs"); do
    if [ $label = none ]; then measure "" >>"$work/$label"; else measure "$address" >>"$work/$label"; fi
  done
  printf '%-5s RSS %6s KiB  PSS %6s KiB  mappings of QtDBus and the module: %s\n' "$label" \
    "$(cut -d' ' -f1 "$work/$label" | median)" "$(cut -d' ' -f2 "$work/$label" | median)" \
    "$(cut -d' ' -f3 "$work/$label" | median)"
done
