#!/usr/bin/env bash
# Instructions per equation of tvime-cli over a file of equations, counted by callgrind, for
# results (--batch), results without working and whole reports (--batch --reports). Each
# figure is the count for the file run three times less the count for it run once, divided by
# twice its lines, so the program's start-up and one-time costs drop out.
# Usage: bench/instructions.sh TVIME_CLI [EQUATIONS]   (default bench/corpus.txt)
set -euo pipefail
cli=${1:?usage: bench/instructions.sh TVIME_CLI [EQUATIONS]}
equations=${2:-"$(dirname "$0")/corpus.txt"}
thrice=$(mktemp)
trap 'rm -f "$thrice"' EXIT
cat "$equations" "$equations" "$equations" >"$thrice"
lines=$(wc -l <"$equations")

count() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$cli" "$@" 2>&1 >/dev/null |
    awk '/Collected/ { print $4 }'
}

for mode in "--batch" "--batch --no-expanded --no-tally" "--batch --reports"; do
  # shellcheck disable=SC2086 # the flags are words on purpose
  once=$(count $mode <"$equations")
  # shellcheck disable=SC2086
  three=$(count $mode <"$thrice")
  echo "$mode: $(((three - once) / (2 * lines))) instructions per equation"
done
