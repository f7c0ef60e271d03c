#!/usr/bin/env bash
# Builds Tvime and tvime-cli (installing missing Debian packages first) and
# opens the window.
# Without a display it says so and runs the window on a virtual one (xvfb-run).
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

build=${TVIME_BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
# Only what this script runs: the program and the command line. The tests and
# benchmarks are built by ./build-and-test.sh.
cmake --build "$build" --target Tvime tvime-cli
program="$build/app/Tvime"
echo "Built in $build."

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi

echo "No display: neither DISPLAY nor WAYLAND_DISPLAY is set."
if command -v xvfb-run >/dev/null 2>&1; then
  echo "Starting Tvime on a virtual X display (xvfb-run); the window is not visible. Stop it with Ctrl+C."
  exec xvfb-run -a "$program" "$@"
fi
echo "xvfb-run is not installed either, so the window cannot be opened." >&2
echo "Start $program from a desktop session, or install the xvfb package." >&2
exit 1
