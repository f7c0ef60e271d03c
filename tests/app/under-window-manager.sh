#!/usr/bin/env bash
# Runs a program on a fresh Xvfb screen of the given size with openbox as the
# window manager, as a desktop would have it.
#   tests/app/under-window-manager.sh WIDTHxHEIGHT PROGRAM [ARGUMENTS...]
set -euo pipefail
size=${1:?usage: under-window-manager.sh WIDTHxHEIGHT PROGRAM...}
shift
if [ -z "${TVIME_IN_XVFB:-}" ]; then
    exec env TVIME_IN_XVFB=1 xvfb-run -a -s "-screen 0 ${size}x24" "$0" "$size" "$@"
fi
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
# The display answers first, then the window manager announces itself on it.
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
    sleep 0.1
done
# openbox announces itself a moment before it manages new windows.
sleep 0.5
QT_QPA_PLATFORM=xcb "$@"
