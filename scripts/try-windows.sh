#!/usr/bin/env bash
# Cross-builds the Windows programs into build/windows/bin/ and starts Tvime.exe
# under Wine (under Xvfb when there is no display, which it says).
#   scripts/try-windows.sh                    build and start Tvime.exe
#   scripts/try-windows.sh --screenshots DIR  build and save pictures of the window to DIR, taken
#                                             on a 1366x768 screen (TVIME_SCREEN=WxH for another)
set -euo pipefail
cd "$(dirname "$0")/.."

[ -n "${TVIME_UNDER_XVFB:-}" ] || scripts/install-deps.sh

screenshots=
if [ "${1:-}" = "--screenshots" ]; then
    screenshots=$(realpath -m "${2:?a folder for the pictures}")
    mkdir -p "$screenshots"
fi

if [ -z "${TVIME_UNDER_XVFB:-}" ] && { [ -n "$screenshots" ] || [ -z "${DISPLAY:-}" ]; }; then
    [ -z "$screenshots" ] && echo "No display: Tvime.exe runs under xvfb-run, out of sight."
    screen=1280x1024
    [ -n "$screenshots" ] && screen=${TVIME_SCREEN:-1366x768}
    exec xvfb-run -a -s "-screen 0 ${screen}x24" env TVIME_UNDER_XVFB=1 "$0" "$@"
fi

build=${TVIME_WINDOWS_BUILD_DIR:-build/windows}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake --no-warn-unused-cli -S . -B "$build" -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$build"
echo "The Windows programs are in $build/bin/: Tvime.exe, Tvime-oppsett.exe, tvime-cli.exe"

source scripts/wine-env.sh
wine_prepare "$build"
trap wine_stop EXIT
if [ -n "$screenshots" ]; then
    wine "$build/bin/tvime-screenshots.exe" "$(winepath -w "$screenshots")"
else
    wine "$build/bin/Tvime.exe"
fi
