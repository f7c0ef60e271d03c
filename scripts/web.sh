#!/usr/bin/env bash
# Builds the web page with emscripten and serves it on 127.0.0.1:8000
# (another port as the first argument); opens it in a browser when one is
# at hand. Ctrl+C stops the server.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
build=${TVIME_WEB_BUILD_DIR:-build/web}
port=${1:-8000}
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target tvime_site
url="http://127.0.0.1:$port/"
if command -v xdg-open >/dev/null; then (sleep 1; xdg-open "$url" >/dev/null 2>&1 || true) & fi
echo "Tvime in the browser: $url"
exec node tools/web/serve.js "$build/site" "$port"
