#!/usr/bin/env bash
# Resident memory of the windowless run beside Debian's cron, in one run: `quillmorrow
# invisible` with an empty settings file and with 100 tasks (due once a day, at a time that is
# not near), and `cron -f` with the machine's own crontabs, each idle. For each: VmRSS and
# the proportional set (Pss, from /proc/<pid>/smaps_rollup) 3 s after its start, medians of
# the runs, and the program's ratio to cron. Last, whether the program's executable links Qt
# (`ldd`): the figures are printed either way; and what each library holds resident, by mapping.
#
# Usage: bench/cronmemory.sh [runs, default 3]. Runs as root, and only while no other cron
# runs; installs Debian's cron package when it is missing. Builds the bench preset's targets
# when missing; QUILL_BENCH_BIN=<folder> uses another bin.
set -euo pipefail
cd "$(dirname "$(realpath "$0")")/.."
runs=${1:-3}
bin=${QUILL_BENCH_BIN:-$PWD/build/bench/bin}

[ "$(id -u)" -eq 0 ] || { echo "run as root: cron runs as root" >&2; exit 1; }
if ! [ -x /usr/sbin/cron ]; then
  apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q cron
fi
! pgrep -x cron >/dev/null || { echo "another cron is running" >&2; exit 1; }

. bench/common.sh
build_missing quillmorrow quillmorrow-starter
start_scratch

make_copy() {  # <name> <tasks>: a folder with the program and a settings file of that many tasks
  mkdir "$work/$1"
  cp "$bin/quillmorrow" "$bin/quillmorrow-starter" "$work/$1/"
  local at
  at=$(date -d "@$(( $(date +%s) + 6 * 3600 ))" +%H:%M)
  {
    printf '[General]\nNoTasks=%d\n' "$2"
    for n in $(seq "$2"); do printf 'Task%d=T%d\n' "$n" "$n"; done
    for n in $(seq "$2"); do
      printf '[T%d]\nType=2\nEvery=1\nIn=1\nTime=%s\nPath=/bin/true\nWinStyle=1\n' "$n" "$at"
    done
  } >"$work/$1/QUILLMO.INI"
}
make_copy none 0
make_copy hundred 100

# "<VmRSS KiB> <Pss KiB>" of the process, 3 s after it started; what each file mapped (and the
# anonymous memory, as "[anonymous]") holds resident, into <maps file>.
settled() {
  local pid=$1 maps=$2
  sleep 3
  echo "$(awk '/^VmRSS/ { print $2 }' /proc/$pid/status) $(awk '/^Pss:/ { print $2 }' /proc/$pid/smaps_rollup)"
  awk '/^[0-9a-f]+-/ { name = $6 == "" ? "[anonymous]" : $6 } /^Rss:/ { rss[name] += $2 }
       END { for (n in rss) if (rss[n]) print rss[n], n }' /proc/$pid/smaps | sort -rn >"$maps"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
measure() {  # <name>: one run
  case $1 in
    cron) /usr/sbin/cron -f & ;;
    *) (cd "$work/$1" && exec ./quillmorrow invisible 2>/dev/null) & ;;
  esac
  settled $! "$work/$1.maps"
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

echo "== $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)," \
  "load $(cut -d' ' -f1-3 /proc/loadavg); $runs runs each"
declare -A rss pss
for name in cron none hundred; do
  for _ in $(seq "$runs"); do measure $name; done >"$work/$name.kib"
  rss[$name]=$(cut -d' ' -f1 "$work/$name.kib" | median)
  pss[$name]=$(cut -d' ' -f2 "$work/$name.kib" | median)
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; }
printf '%-32s %10s %10s %10s %10s\n' process "VmRSS KiB" "/ cron" "Pss KiB" "/ cron"
for name in cron none hundred; do
  case $name in
    cron) label="cron -f" ;;
    none) label="quillmorrow invisible, 0 tasks" ;;
    hundred) label="quillmorrow invisible, 100 tasks" ;;
  esac
  printf '%-32s %10s %10s %10s %10s\n' "$label" "${rss[$name]}" "$(ratio "${rss[$name]}" "${rss[cron]}")" \
    "${pss[$name]}" "$(ratio "${pss[$name]}" "${pss[cron]}")"
done
qt=$(ldd "$bin/quillmorrow" | awk '/libQt/ { print $1 }' | tr '\n' ' ')
echo "ldd quillmorrow: ${qt:-no Qt library}"
for name in cron none; do
  echo "resident KiB by mapping, $name (last run):"
  sed 's|/.*/||; s/^/  /' "$work/$name.maps" | head -12
done
