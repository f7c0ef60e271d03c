#!/usr/bin/env bash
# Checks that every source is formatted as .clang-format says, builds
# everything with warnings as errors and runs every test, then the web stage
# (the engine and its tests under emscripten and node, the page in headless
# Chromium), then builds the engine, the command line and their tests again
# unoptimised (Debug) under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs those tests too: the unoptimised build also catches what the
# optimiser hides, such as two different definitions under one name. Installs
# missing Debian packages first. Set TVIME_SKIP_SANITIZERS=1 to stop after the
# web stage.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
scripts/check-format.sh

build=${TVIME_TEST_BUILD_DIR:-build/test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTVIME_WARNINGS_AS_ERRORS=ON
cmake --build "$build"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j 2
scripts/test-web.sh "$build"
scripts/test-windows.sh "$build/cli/tvime-cli"
TVIME_PACKAGE_BUILD_DIR="$build" scripts/test-packages.sh

[ "${TVIME_SKIP_SANITIZERS:-0}" = 1 ] && exit 0

sanitized=${TVIME_SANITIZER_BUILD_DIR:-build/sanitize}
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTVIME_WARNINGS_AS_ERRORS=ON \
  -DTVIME_BUILD_GUI=OFF -DTVIME_BUILD_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers"
cmake --build "$sanitized"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$sanitized" --output-on-failure -j 2
