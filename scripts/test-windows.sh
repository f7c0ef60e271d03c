#!/usr/bin/env bash
# Cross-builds the Windows programs with MinGW-w64 and tests them under Wine:
# the engine's test suites, the command line against the Linux one over the
# whole corpus, Tvime.exe driven by window messages, and the installer in a
# fresh folder, again, and in a read-only folder.
#   scripts/test-windows.sh [LINUX_TVIME_CLI]
# Without LINUX_TVIME_CLI a Linux tvime-cli is built for the comparison.
set -euo pipefail
cd "$(dirname "$0")/.."

[ -n "${TVIME_UNDER_XVFB:-}" ] || scripts/install-deps.sh

# Windows draw on an X display even when only messages drive them: one Xvfb
# for the whole run, large enough for the unfolded window and its boxes.
if [ -z "${TVIME_UNDER_XVFB:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" env TVIME_UNDER_XVFB=1 "$0" "$@"
fi

started=$SECONDS
build=${TVIME_WINDOWS_BUILD_DIR:-build/windows}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

step() { echo "== $* ($((SECONDS - started)) s)"; }

step "Building the Windows programs"
cmake --no-warn-unused-cli -S . -B "$build" -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DTVIME_WARNINGS_AS_ERRORS=ON "${launcher[@]}" >/dev/null
cmake --build "$build"
bin=$build/bin

linux_cli=${1:-}
if [ -z "$linux_cli" ]; then
    step "Building the Linux tvime-cli to compare with"
    host=build/host-cli
    cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTVIME_BUILD_GUI=OFF \
        -DTVIME_BUILD_BENCHMARKS=OFF -DBUILD_TESTING=OFF "${launcher[@]}" >/dev/null
    cmake --build "$host" --target tvime-cli
    linux_cli=$host/cli/tvime-cli
fi

source scripts/wine-env.sh
step "Preparing Wine"
wine_prepare "$build"
trap wine_stop EXIT

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

step "The engine's test suites under Wine"
ctest --test-dir "$build" --output-on-failure -j 2 || fail "engine test suites"

step "tvime-cli.exe over the corpus, compared with the Linux tvime-cli"
out=$build/compare
mkdir -p "$out"
wine "$bin/tvime-cli.exe" --batch --reports <bench/corpus.txt >"$out/corpus-windows.txt"
"$linux_cli" --batch --reports <bench/corpus.txt >"$out/corpus-linux.txt"
if cmp "$out/corpus-windows.txt" "$out/corpus-linux.txt"; then
    echo "identical: $(wc -c <"$out/corpus-linux.txt") bytes, $(wc -l <bench/corpus.txt) equations"
else
    fail "tvime-cli.exe differs from tvime-cli over bench/corpus.txt"
fi

step "tvime-cli.exe with an equation as its argument, compared with the Linux tvime-cli"
# Each row: the arguments, separated by "|". They reach tvime-cli.exe as UTF-16.
argument_cases=(
    "x+2=5"
    "--canonical|x=2·3"
    "--resolution|--no-tally|(2·x)-1=7"
    "--|-x=4"
    "x=1=2"
    "--fraction-digits|abc|x=1"
    "x=ø"
    "x=91.67/7.64"
    "--fraction-digits|20|--final-fraction-digits|20|x=2\\8"
)
for row in "${argument_cases[@]}"; do
    IFS='|' read -r -a arguments <<<"$row"
    set +e
    wine "$bin/tvime-cli.exe" "${arguments[@]}" >"$out/arguments-windows.out" 2>"$out/arguments-windows.err"
    windows_status=$?
    "$linux_cli" "${arguments[@]}" >"$out/arguments-linux.out" 2>"$out/arguments-linux.err"
    linux_status=$?
    set -e
    if [ "$windows_status" -ne "$linux_status" ] ||
        ! cmp -s "$out/arguments-windows.out" "$out/arguments-linux.out" ||
        ! cmp -s "$out/arguments-windows.err" "$out/arguments-linux.err"; then
        fail "tvime-cli.exe $row differs from tvime-cli"
    fi
done
echo "${#argument_cases[@]} argument cases compared"

step "Tvime.exe driven by window messages"
program=$(winepath -w "$bin/Tvime.exe")
wine "$bin/test_window.exe" "$program" || fail "the window test"

step "Tvime.exe plays the behaviour table, with input through the system's queue"
wine "$bin/test_window.exe" --cases "$(winepath -w tests/behaviour/cases.txt)" "$program" ||
    fail "the behaviour table in Tvime.exe"

# The screens schools have: each on an Xvfb of its own, with a Wine server that sees it.
wine_stop
for screen in 1366x768 1280x720; do
    step "Tvime.exe on a $screen screen"
    xvfb-run -a -s "-screen 0 ${screen}x24" bash -c \
        'source scripts/wine-env.sh && wine_prepare "$1" && wine "$2" --fit "$3"; status=$?; wine_stop; exit $status' \
        fit "$build" "$bin/test_window.exe" "$program" || fail "the window on a $screen screen"
done
wine_prepare "$build"

step "The installer"
scripts/test-windows-installer.sh "$bin" || fail "the installer"

step "Done"
if [ "$failures" -ne 0 ]; then
    echo "$failures Windows stage(s) failed"
    exit 1
fi
echo "All Windows stages passed"
