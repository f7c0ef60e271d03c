#!/usr/bin/env bash
# The web stage: builds the engine, its GoogleTest suites and the page with
# emscripten, runs the suites under node, compares a corpus run of the wasm
# engine with the native tvime-cli byte for byte, and drives the page in
# headless Chromium and in WebKitGTK (on Xvfb), with axe-core (npm, installed
# into the web build folder) inside the page. Takes the native build folder
# that holds cli/tvime-cli. Screenshots of the page land in <web build>/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."

native=${1:?usage: scripts/test-web.sh NATIVE_BUILD_DIR}
cli="$native/cli/tvime-cli"
build=${TVIME_WEB_BUILD_DIR:-build/web}
started=$SECONDS

# Emscripten finds its node modules here; its own cache is complete as packaged.
export NODE_PATH=/usr/share/nodejs
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTVIME_WARNINGS_AS_ERRORS=ON \
  "${launcher[@]}" \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
cmake --build "$build"
echo "web build: $((SECONDS - started)) s"

ctest --test-dir "$build" --output-on-failure -j 2
# The page's second engine, for browsers without wasm SIMD, holds no SIMD instruction.
wasm-opt --detect-features --disable-simd "$build/site/tvime-engine-plain.wasm" -o /dev/null
echo "the engine without SIMD validates without SIMD"
node tests/web/corpus_test.js "$build/site" "$cli"
node tests/web/batch_memory_test.js "$build/site" "$cli"
node tests/web/serve_test.js "$build/site"

# axe-core 4 from the npm registry, once per build folder.
axe="$build/npm/node_modules/axe-core/axe.min.js"
if [ ! -f "$axe" ]; then
  npm install --prefix "$build/npm" --no-audit --no-fund --no-save axe-core@4 >/dev/null
fi
TVIME_AXE="$axe" node tests/web/browser_test.js "$build/site" "$cli" "$build/screenshots"
echo "web stage: $((SECONDS - started)) s"
