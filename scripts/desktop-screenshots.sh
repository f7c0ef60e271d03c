#!/usr/bin/env bash
# Pictures of the Qt window on the screens schools have (1366 x 768, 1280 x 720)
# and on a large one, each on Xvfb with openbox as the window manager: the
# whole screen folded, and unfolded with a report.
#   scripts/desktop-screenshots.sh [BUILD_DIR] [OUTDIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=${2:-build/desktop-screenshots}
for size in 1366x768 1280x720 1600x1200; do
    tests/app/under-window-manager.sh "$size" "$build/tools/tvime-screenshots" --desktop "$out/$size"
done
