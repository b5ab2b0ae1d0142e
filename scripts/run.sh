#!/usr/bin/env bash
# Builds Quillmorrow (release) and starts it; arguments are passed on, e.g. "invisible".
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/bin/quillmorrow "$@"
