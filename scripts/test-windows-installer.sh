#!/usr/bin/env bash
# Runs the Windows installer under Wine (WINEPREFIX and the server already set
# up by the caller) in folders of its own:
#   a fresh folder: exactly Tvime.exe and Brukaravtale.txt appear beside it,
#     byte for byte the built program and the agreement (CR LF line ends);
#   the same folder again, over changed files: both are replaced;
#   the same folder while its Tvime.exe runs: a non-zero exit, its Nynorsk
#     message, the running program's file kept, no temporary file left;
#   a read-only folder: a non-zero exit, its Nynorsk message, no file left.
#   scripts/test-windows-installer.sh BIN_DIR
set -uo pipefail
bin=$(realpath "$1")
cd "$(dirname "$0")/.."
agreement=installer/brukaravtale.txt
passed=0
failed=0

check() { # check NAME COMMAND...
    local name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $name"
    fi
}

only_lines_ending_in_crlf() {
    [ "$(grep -c $'\r$' "$1")" -eq "$(wc -l <"$1")" ] && [ "$(tail -c 2 "$1" | od -An -c | tr -d ' ')" = '\r\n' ]
}

run_installer() { # run_installer FOLDER: its exit code; its standard error into FOLDER.stderr
    wine "$1/Tvime-oppsett.exe" 2>"$1.stderr" >/dev/null
}

work=$(mktemp -d "$(dirname "$bin")/installer-test.XXXXXX")
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT

# A fresh folder, its name with a space and letters beyond ASCII.
fresh="$work/fersk mappe æøå"
mkdir "$fresh"
cp "$bin/Tvime-oppsett.exe" "$fresh/"
run_installer "$fresh"
check "fresh folder: exit 0" [ $? -eq 0 ]
check "fresh folder: exactly the two files beside the installer" \
    [ "$(ls -A "$fresh" | LC_ALL=C sort | tr '\n' ' ')" = "Brukaravtale.txt Tvime-oppsett.exe Tvime.exe " ]
check "fresh folder: Tvime.exe is the built program byte for byte" cmp -s "$fresh/Tvime.exe" "$bin/Tvime.exe"
check "fresh folder: the agreement byte for byte" cmp -s "$fresh/Brukaravtale.txt" "$agreement"
check "fresh folder: the agreement's lines end in CR LF" only_lines_ending_in_crlf "$fresh/Brukaravtale.txt"
check "fresh folder: nothing on standard error" [ ! -s "$fresh.stderr" ]

# The same folder again, over files that differ.
echo "old program" >"$fresh/Tvime.exe"
echo "old agreement" >"$fresh/Brukaravtale.txt"
run_installer "$fresh"
check "second run: exit 0" [ $? -eq 0 ]
check "second run: Tvime.exe replaced" cmp -s "$fresh/Tvime.exe" "$bin/Tvime.exe"
check "second run: the agreement replaced" cmp -s "$fresh/Brukaravtale.txt" "$agreement"
check "second run: still exactly the two files" \
    [ "$(ls -A "$fresh" | LC_ALL=C sort | tr '\n' ' ')" = "Brukaravtale.txt Tvime-oppsett.exe Tvime.exe " ]

# Over a Tvime.exe that is running: Windows keeps its file, and so does Wine.
maps_program() { grep -qs -F "$1" /proc/[0-9]*/maps; }
wine "$fresh/Tvime.exe" >/dev/null 2>&1 &
running=$!
for _ in $(seq 300); do maps_program "$fresh/Tvime.exe" && break; sleep 0.2; done
check "while Tvime runs: it has started from the folder" maps_program "$fresh/Tvime.exe"
run_installer "$fresh"
check "while Tvime runs: non-zero exit" [ $? -ne 0 ]
check "while Tvime runs: says which file it cannot write, in Nynorsk" \
    grep -q '^Innsetting: kan ikkje skrive ".*Tvime.exe": ' "$fresh.stderr"
check "while Tvime runs: the running program's file is left as it was" cmp -s "$fresh/Tvime.exe" "$bin/Tvime.exe"
check "while Tvime runs: no temporary file left" \
    [ "$(ls -A "$fresh" | LC_ALL=C sort | tr '\n' ' ')" = "Brukaravtale.txt Tvime-oppsett.exe Tvime.exe " ]
echo "installer while Tvime runs: $(cat "$fresh.stderr")"
kill "$running" 2>/dev/null
wait "$running" 2>/dev/null

# A read-only folder. Root writes anywhere, so as root the installer runs in a
# user namespace of its own, where the folder's permission bits hold.
readonly_folder=$work/read-only
mkdir "$readonly_folder"
cp "$bin/Tvime-oppsett.exe" "$readonly_folder/"
chmod 555 "$readonly_folder"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(unshare --user)
    # The running wineserver opens files for its programs with root's rights;
    # the program in the namespace must start one of its own.
    wineserver -k >/dev/null 2>&1 || true
fi
if [ ${#as_user[@]} -ne 0 ] && ! "${as_user[@]}" true 2>/dev/null; then
    echo "SKIPPED: read-only folder: this machine lets root write anywhere and allows no user namespace"
else
    "${as_user[@]}" wine "$readonly_folder/Tvime-oppsett.exe" 2>"$readonly_folder.stderr" >/dev/null
    status=$?
    check "read-only folder: non-zero exit" [ $status -ne 0 ]
    check "read-only folder: says which file it cannot write, in Nynorsk" \
        grep -q '^Innsetting: kan ikkje skrive ".*Tvime.exe": ' "$readonly_folder.stderr"
    check "read-only folder: no file written" [ "$(ls -A "$readonly_folder")" = "Tvime-oppsett.exe" ]
    echo "installer in a read-only folder: $(cat "$readonly_folder.stderr")"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
