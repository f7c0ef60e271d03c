#!/usr/bin/env bash
# Starts Tvime with accessibility on, on a private D-Bus session, and reads it
# through AT-SPI with atspi_probe.py. Run under under-window-manager.sh.
#   tests/app/atspi-run.sh TVIME PRINT_FORM_CONTROLS TVIME_CLI
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${TVIME_IN_DBUS:-}" ]; then
    exec env TVIME_IN_DBUS=1 dbus-run-session -- "$0" "$@"
fi
tvime=$1 controls=$2 cli=$3
work=$(mktemp -d)
trap 'kill $program 2>/dev/null || true; rm -rf "$work"' EXIT
"$controls" > "$work/controls.tsv"
"$cli" -- 'x+2=5' > "$work/report.txt"
QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$tvime" &
program=$!
/usr/bin/python3 "$here/atspi_probe.py" "$work/controls.tsv" "$work/report.txt"
