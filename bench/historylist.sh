#!/usr/bin/env bash
# What "quillmorrow --list" costs with a history that grew far past its limit (a folder where
# no compaction could run, or a file made by hand): its peak memory and its time, for a
# settings file of 100 tasks and a history of the given size, beside the same listing without a
# history.
#
# Usage: bench/historylist.sh [history size in MB, default 300] [runs, default 5]
# Builds the bench preset's program when it is missing (QUILL_BENCH_BIN names another bin folder
# instead). Needs GNU time (/usr/bin/time) for the peak resident set size.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."
megabytes=${1:-300}
runs=${2:-5}
bin=${QUILL_BENCH_BIN:-$PWD/build/bench/bin}

if [ ! -x "$bin/quillmorrow" ]; then
  cmake --preset bench >/dev/null
  cmake --build --preset bench --target quillmorrow
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$megabytes" <<'PY'
import sys
work, megabytes = sys.argv[1], int(sys.argv[2])
tasks = 100
with open(f"{work}/QUILLMO.INI", "w") as ini:
    ini.write(f"[General]\nNoTasks={tasks}\n")
    ini.writelines(f"Task{i}=Task {i}\n" for i in range(1, tasks + 1))
    for i in range(1, tasks + 1):
        ini.write(f"[Task {i}]\nType=2\nEvery=1\nIn=1\nTime={i % 24:02d}:{i % 60:02d}\nPath=/bin/true\n")
# A block of about 1 MB: each task started and ended, over and over.
lines = []
size = 0
n = 0
while size < 1 << 20:
    task = n % tasks + 1
    pid = 10000 + n
    for line in (f"2024-03-08T17:00:00\tstart\t{task}\tTask {task}\t{pid}\t/bin/true --option\n",
                 f"2024-03-08T17:00:01\tend\t{task}\tTask {task}\t{pid}\texit 0\t1.000\n"):
        lines.append(line)
        size += len(line)
    n += 1
block = "".join(lines)
with open(f"{work}/QUILLMO.HISTORY", "w") as history:
    for _ in range(megabytes):
        history.write(block)
PY

# The same settings file without a history, in a folder of its own: the floor the peak is
# compared with, taken in the same run.
mkdir "$work/bare"
cp "$work/QUILLMO.INI" "$work/bare/"

measure() {  # <settings file>: "median time, peak KB" of the runs of --list
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %M" -o "$work/time" "$bin/quillmorrow" --list --settings "$1" >/dev/null
    tail -1 "$work/time"
  done | sort -n | awk '{ t[NR] = $1; m[NR] = $2 } END { print t[int((NR + 1) / 2)], m[int((NR + 1) / 2)] }'
}

echo "history: $(du -m "$work/QUILLMO.HISTORY" | cut -f1) MB, $runs runs of --list, load: $(cut -d' ' -f1-3 /proc/loadavg)"
read -r bare_s bare_kb < <(measure "$work/bare/QUILLMO.INI")
read -r hist_s hist_kb < <(measure "$work/QUILLMO.INI")
printf 'without a history: median %.3f s, peak resident set %d KB\n' "$bare_s" "$bare_kb"
printf 'with the history:  median %.3f s, peak resident set %d KB (%.2fx)\n' "$hist_s" "$hist_kb" \
  "$(awk -v a="$hist_kb" -v b="$bare_kb" 'BEGIN { print a / b }')"
