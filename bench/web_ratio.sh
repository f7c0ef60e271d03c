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

# Best wall time in seconds of `runs` runs of the command over the input.
best() {
  local best_time=
  for _ in $(seq "$runs"); do
    local start end took
    start=$(date +%s.%N)
    "$@" <"$input" >/dev/null || { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s.%N)
    took=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
    if [ -z "$best_time" ] || awk -v t="$took" -v b="$best_time" 'BEGIN { exit !(t < b) }'; then
      best_time=$took
    fi
  done
  echo "$best_time"
}

native=$(best "$cli" --batch --reports)
# node reads every certificate NODE_EXTRA_CA_CERTS names before it runs a line of
# JavaScript (about 50 ms where it names the system's whole bundle); the batch makes
# no TLS connection, so it runs without.
wasm=$(TVIME_SITE_DIR="$site" best env -u NODE_EXTRA_CA_CERTS node tools/web/tvime-batch.js --batch --reports)
# node's own start, in the wasm figure: a script that does nothing on the same input.
node_start=$(best env -u NODE_EXTRA_CA_CERTS node -e 0)
lines=$(wc -l <"$input")
printf 'corpus: %d equations (%d rounds), best of %d\n' "$lines" "$rounds" "$runs"
printf 'native tvime-cli: %.3f s\n' "$native"
printf 'wasm under node:  %.3f s (node alone: %.3f s)\n' "$wasm" "$node_start"
awk -v w="$wasm" -v n="$native" 'BEGIN { printf "ratio wasm/native: %.2f\n", w / n }'
