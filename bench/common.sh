# Sourced by the bench scripts that run several programs side by side.

# Builds the bench preset's targets named when any of them is missing from $bin.
build_missing() {
  local t
  for t in "$@"; do
    [ -e "$bin/$t" ] && continue
    cmake --preset bench >/dev/null
    cmake --build --preset bench --target "$@"
    return
  done
}

# A scratch folder in $work, and $pids: everything started into it is killed, and the folder
# removed, when the script ends, however it ends. `extra_cleanup`, when a script defines it,
# runs first.
start_scratch() {
  work=$(mktemp -d)
  pids=()
  trap scratch_cleanup EXIT
}
scratch_cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if declare -F extra_cleanup >/dev/null; then extra_cleanup; fi
  rm -rf "$work"
}

# A settings file (on standard output) of TASKS tasks due in each of MINUTES minutes from the
# minute FIRST (seconds since the epoch), each starting PROGRAM with "quill STAMPS".
write_minute_tasks() {
  local tasks=$1 minutes=$2 first=$3 program=$4 stamps=$5 n at
  printf '[General]\r\nNoTasks=%d\r\n' $((tasks * minutes))
  for n in $(seq $((tasks * minutes))); do printf 'Task%d=T%d\r\n' "$n" "$n"; done
  for n in $(seq $((tasks * minutes))); do
    at=$(date -d @$((first + (n - 1) / tasks * 60)) +%H:%M)
    printf '\r\n[T%d]\r\nType=2\r\nTime=%s\r\nPath=%s\r\nCmdLine=quill %s\r\nWinStyle=1\r\n' \
      "$n" "$at" "$program" "$stamps"
  done
}
