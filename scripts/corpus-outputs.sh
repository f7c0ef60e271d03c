#!/usr/bin/env bash
# Writes what tvime-cli prints for every line of a corpus, with --batch and with
# --batch --reports, in several switch combinations, one file each, into OUTDIR.
# Run it with two builds and compare the folders (diff -r) to show that a change
# keeps every output byte for byte.
# Usage: scripts/corpus-outputs.sh CLI OUTDIR [CORPUS]
set -euo pipefail
cli=$1
out=$2
corpus=${3:-"$(dirname "$0")/../bench/corpus.txt"}
mkdir -p "$out"
combinations=(
  ""
  "--canonical"
  "--no-expanded --no-tally"
  "--no-expanded"
  "--no-tally"
  "--approximation"
  "--approximation --no-expanded --no-tally"
  "--round --round-division --fraction-digits 5 --final-fraction-digits 0"
  "--resolution"
  "--resolution --canonical --no-tally"
  "--greatest-order 3 --smallest-order -4 --order-count 2 --approximation"
)
i=0
for flags in "${combinations[@]}"; do
  i=$((i + 1))
  # shellcheck disable=SC2086 # the flags are words on purpose
  "$cli" --batch $flags < "$corpus" > "$out/batch-$i.txt" 2>&1
  # shellcheck disable=SC2086
  "$cli" --batch --reports $flags < "$corpus" > "$out/reports-$i.txt" 2>&1
done
