#!/usr/bin/env bash
# Builds every test and runs them all: the debug build, the same tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, each fuzz target for a bounded time, and the Debian package
# (built from a Release build that compiles the tests too, and validated; as root also
# installed and run by an ordinary user), and last the sources' format (check-format.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh
jobs=$(nproc)
for preset in debug asan; do
  echo "== $preset build and tests"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "== fuzzing"
scripts/fuzz.sh "${QUILL_FUZZ_SECONDS:-30}"
echo "== Debian package"
scripts/check-package.sh
echo "== format"
scripts/check-format.sh
