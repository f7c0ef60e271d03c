#!/usr/bin/env bash
# Builds the libFuzzer target over the whole solve with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs it for the given number of seconds
# (default 60) on the seed corpus. Findings land in build/fuzz/findings and the
# run goes on after each one.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

scripts/install-deps.sh
build=build/fuzz
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTVIME_BUILD_GUI=OFF -DTVIME_BUILD_BENCHMARKS=OFF \
  -DTVIME_BUILD_FUZZER=ON -DCMAKE_CXX_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" --target solve_fuzzer
mkdir -p "$build/corpus" "$build/findings"
cp -n tests/fuzz/corpus/* "$build/corpus/" 2>/dev/null || true
# Fork mode keeps fuzzing after a finding, so one run covers the whole time.
"$build/tests/fuzz/solve_fuzzer" "$build/corpus" -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=4096 -max_len=512 -artifact_prefix="$build/findings/" -print_final_stats=1 \
  -fork=1 -ignore_timeouts=1 -ignore_crashes=1 -ignore_ooms=1
