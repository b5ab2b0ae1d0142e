#!/usr/bin/env bash
# Checks that the C++ sources follow .clang-format: every file of src, tests, fuzz and bench
# that git knows, as clang-format would leave it. Lists each file that differs (run
# `clang-format -i FILE` to format one) and fails when any does. A table aligned by hand is
# kept between `// clang-format off` and `// clang-format on`.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
  'fuzz/*.cpp' 'fuzz/*.h' 'bench/*.cpp' 'bench/*.h')
differ=0
for file in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file"
    differ=$((differ + 1))
  fi
done
if [ "$differ" -gt 0 ]; then
  echo "$differ of ${#files[@]} files differ from .clang-format" >&2
  exit 1
fi
echo "all ${#files[@]} files formatted"
