#!/usr/bin/env bash
# Builds Tvime (installing missing Debian packages first) and starts it.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

build=${TVIME_BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build"
echo "Built in $build."
