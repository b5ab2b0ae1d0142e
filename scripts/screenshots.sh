#!/usr/bin/env bash
# Draws the main window (three tasks) and the About box into build/screenshots/*.png, on a
# virtual X display, so that their look can be checked without a desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh
cmake --preset debug >/dev/null
cmake --build --preset debug --target quill_screenshots
mkdir -p build/screenshots
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1024x768x24" \
  build/debug/bin/quill_screenshots build/screenshots
