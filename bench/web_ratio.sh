#!/usr/bin/env bash
# The corpus through the WebAssembly engine under node against the native
# tvime-cli, both with --batch --reports: best of N runs each (default 3),
# whole processes (node's start and the module's compile included), and the
# ratio wasm / native. The corpus is read ROUNDS times over (default 5) so the
# solves outweigh the start-up.
# Usage: bench/web_ratio.sh NATIVE_TVIME_CLI WEB_SITE_DIR [RUNS] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:?usage: bench/web_ratio.sh NATIVE_TVIME_CLI WEB_SITE_DIR [RUNS] [ROUNDS]}
site=${2:?usage: bench/web_ratio.sh NATIVE_TVIME_CLI WEB_SITE_DIR [RUNS] [ROUNDS]}
runs=${3:-3}
rounds=${4:-5}

input=$(mktemp)
trap 'rm -f "$input"' EXIT
for _ in $(seq "$rounds"); do cat bench/corpus.txt; done >"$input"

# Best wall time in seconds of `runs` runs of the command.
best() {
  local best_time=
  for _ in $(seq "$runs"); do
    local start end took
    start=$(date +%s.%N)
    "$@" --batch --reports <"$input" >/dev/null || { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s.%N)
    took=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
    if [ -z "$best_time" ] || awk -v t="$took" -v b="$best_time" 'BEGIN { exit !(t < b) }'; then
      best_time=$took
    fi
  done
  echo "$best_time"
}

native=$(best "$cli")
wasm=$(TVIME_SITE_DIR="$site" best node tools/web/tvime-batch.js)
lines=$(wc -l <"$input")
printf 'corpus: %d equations (%d rounds), best of %d\n' "$lines" "$rounds" "$runs"
printf 'native tvime-cli: %.3f s\n' "$native"
printf 'wasm under node:  %.3f s\n' "$wasm"
awk -v w="$wasm" -v n="$native" 'BEGIN { printf "ratio wasm/native: %.2f\n", w / n }'
