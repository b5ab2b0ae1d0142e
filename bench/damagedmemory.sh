#!/usr/bin/env bash
# Resident memory of the windowless run after loading a large damaged settings file, beside
# the same run with an empty one: each copy in a folder of its own, VmRSS and its peak (VmHWM)
# from /proc/<pid>/status 3 s after start-up (the load is done by then; the run is idle).
# Files: 10 MB of random bytes, and 10 MB of the shortest key lines (`a=`), each after a
# [General] line.
#
# Usage: bench/damagedmemory.sh [runs, default 3]; QUILL_BENCH_BIN=<folder> as for the others.
set -euo pipefail
cd "$(dirname "$(realpath "$0")")/.."
runs=${1:-3}
bin=${QUILL_BENCH_BIN:-$PWD/build/bench/bin}
if ! [ -x "$bin/quillmorrow" ] || ! [ -x "$bin/quillmorrow-starter" ]; then
  cmake --preset bench >/dev/null
  cmake --build --preset bench --target quillmorrow quillmorrow-starter
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_copy() {  # <name>: a folder with the program and an empty settings file
  mkdir -p "$work/$1"
  cp "$bin/quillmorrow" "$bin/quillmorrow-starter" "$work/$1/"
  : >"$work/$1/QUILLMO.INI"
}
make_copy empty
make_copy random
{ printf '[General]\n'; head -c 10000000 /dev/urandom; } >"$work/random/QUILLMO.INI"
make_copy keys
{ printf '[General]\n'; yes a= | head -c 10000000 || true; } >"$work/keys/QUILLMO.INI"

rss() {  # <name>: "VmRSS VmHWM" in KiB of the windowless run, 3 s after its start
  (cd "$work/$1" && exec ./quillmorrow invisible 2>/dev/null) &
  local pid=$!
  sleep 3
  awk '/^VmRSS/ { rss = $2 } /^VmHWM/ { peak = $2 } END { print rss, peak }' /proc/$pid/status
  kill $pid
  wait $pid 2>/dev/null || true
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
declare -A kib peak
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
for name in empty random keys; do
  for _ in $(seq "$runs"); do rss $name; done >"$work/$name.kib"
  kib[$name]=$(cut -d' ' -f1 "$work/$name.kib" | median)
  peak[$name]=$(cut -d' ' -f2 "$work/$name.kib" | median)
done
printf '%-14s %10s %12s %10s %12s\n' "settings file" "VmRSS KiB" "above empty" "peak KiB" "peak / empty"
for name in empty random keys; do
  printf '%-14s %10s %12s %10s %12s\n' "$name" "${kib[$name]}" "$(( kib[$name] - kib[empty] ))" \
    "${peak[$name]}" "$(awk -v a="${peak[$name]}" -v b="${peak[empty]}" 'BEGIN { printf "%.2fx", a / b }')"
done
