#!/usr/bin/env bash
# Runs the Windows installer under Wine (WINEPREFIX and the server already set
# up by the caller) in folders of its own:
#   a fresh folder: exactly Tvime.exe and Brukaravtale.txt appear beside it,
#     byte for byte the built program and the agreement (CR LF line ends);
#   the same folder again, over changed files: both are replaced;
#   the same folder over a read-only Tvime.exe: replaced all the same;
#   the same folder with temporary files that killed earlier runs left (the
#     process id that named them comes round again after Wine restarts): they
#     are removed and the run succeeds;
#   eight runs started at once, a few rounds: every run succeeds and says
#     nothing, and the two files are whole;
#   runs killed at moments from their start to their end: no temporary file
#     is left, and each of the two files is either absent or whole;
#   the same folder while its Tvime.exe runs: a non-zero exit, its Nynorsk
#     message, the running program's file kept, no temporary file left;
#   a read-only folder: a non-zero exit, its Nynorsk message, no file left.
#   scripts/test-windows-installer.sh BIN_DIR
set -uo pipefail
bin=$(realpath "$1")
cd "$(dirname "$0")/.."
agreement=installer/brukaravtale.txt
. scripts/checks.sh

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

only_the_two_files() { # only_the_two_files FOLDER
    [ "$(ls -A "$1" | LC_ALL=C sort | tr '\n' ' ')" = "Brukaravtale.txt Tvime-oppsett.exe Tvime.exe " ]
}

# A read-only Tvime.exe is replaced without a question, as any other.
chmod 444 "$fresh/Tvime.exe"
echo "old program" >"$fresh/Brukaravtale.txt"
run_installer "$fresh"
check "read-only Tvime.exe: exit 0" [ $? -eq 0 ]
check "read-only Tvime.exe: replaced" cmp -s "$fresh/Tvime.exe" "$bin/Tvime.exe"
check "read-only Tvime.exe: nothing on standard error" [ ! -s "$fresh.stderr" ]

# Temporary files that killed runs left, under the names earlier versions gave
# them (the process id) and under today's kind of name.
for leftover in "~Tvime.exe.32.tmp" "~Brukaravtale.txt.32.tmp" "~Tvime.exe.20-5f3a-0.tmp"; do
    head -c 100000 "$bin/Tvime.exe" >"$fresh/$leftover"
done
run_installer "$fresh"
check "leftover temporary files: exit 0" [ $? -eq 0 ]
check "leftover temporary files: nothing on standard error" [ ! -s "$fresh.stderr" ]
check "leftover temporary files: removed, the two files written" only_the_two_files "$fresh"
check "leftover temporary files: Tvime.exe whole" cmp -s "$fresh/Tvime.exe" "$bin/Tvime.exe"

# Runs started at the same moment in one folder.
together_ok=1
for round in 1 2 3 4 5; do
    pids=()
    for i in $(seq 8); do
        wine "$fresh/Tvime-oppsett.exe" 2>"$work/together.$round.$i" >/dev/null &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || { echo "a run at once ended with $?"; together_ok=0; }; done
done
check "runs at once: every run exits 0" [ $together_ok -eq 1 ]
check "runs at once: none says anything" [ -z "$(cat "$work"/together.*)" ]
check "runs at once: only the two files" only_the_two_files "$fresh"
check "runs at once: Tvime.exe whole" cmp -s "$fresh/Tvime.exe" "$bin/Tvime.exe"
check "runs at once: the agreement whole" cmp -s "$fresh/Brukaravtale.txt" "$agreement"
cat "$work"/together.* | sort | uniq -c

# Runs killed while they work. A run takes a few hundredths of a second under
# Wine once its server runs; the kills fall from its start to past its end.
# A killed run's temporary file is marked to vanish with it, so none should
# stay (a run killed in the few instructions between the file's creation and
# its mark, or between taking the mark off and the rename, may leave it: about
# one kill in three hundred here; the next run removes it), and neither final
# name may ever hold a half-written file.
killed=$work/killed
mkdir "$killed"
cp "$bin/Tvime-oppsett.exe" "$killed/"
killed_whole=1
killed_midway=0
temporaries_left=0
delays=$(seq 0 0.004 0.12)
for delay in $delays; do
    rm -f "$killed/Tvime.exe" "$killed/Brukaravtale.txt"
    wine "$killed/Tvime-oppsett.exe" >/dev/null 2>&1 &
    pid=$!
    sleep "$delay"
    kill -9 "$pid" 2>/dev/null && killed_midway=$((killed_midway + 1))
    wait "$pid" 2>/dev/null
    # The Wine server closes a killed program's files as soon as it notices its end.
    for _ in $(seq 20); do
        [ -z "$(ls -A "$killed" | grep -v -x -e Tvime-oppsett.exe -e Tvime.exe -e Brukaravtale.txt)" ] && break
        sleep 0.1
    done
    for name in $(ls -A "$killed"); do
        case $name in
        Tvime-oppsett.exe) ;;
        Tvime.exe) cmp -s "$killed/$name" "$bin/Tvime.exe" || { killed_whole=0; echo "after a kill at $delay s: $name half-written"; } ;;
        Brukaravtale.txt) cmp -s "$killed/$name" "$agreement" || { killed_whole=0; echo "after a kill at $delay s: $name half-written"; } ;;
        *) temporaries_left=$((temporaries_left + 1)); echo "after a kill at $delay s: $name left" ;;
        esac
    done
done
echo "killed runs: $killed_midway of $(wc -w <<<"$delays") killed before their end, $temporaries_left temporary files left"
check "killed runs: some were killed before their end" [ $killed_midway -gt 0 ]
check "killed runs: no half-written Tvime.exe or agreement" [ $killed_whole -eq 1 ]
check "killed runs: at most two temporary files left in all" [ $temporaries_left -le 2 ]
run_installer "$killed"
check "after the killed runs: the next run exits 0" [ $? -eq 0 ]
check "after the killed runs: only the two files" only_the_two_files "$killed"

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
check "while Tvime runs: the message says the file is in use" \
    grep -q '": fila er i bruk av eit anna program' "$fresh.stderr"
check "while Tvime runs: no temporary file left" only_the_two_files "$fresh"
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
    check "read-only folder: the message says the folder refuses writing" \
        grep -q '": har ikkje løyve til å skrive i mappa\.$' "$readonly_folder.stderr"
    check "read-only folder: no file written" [ "$(ls -A "$readonly_folder")" = "Tvime-oppsett.exe" ]
    echo "installer in a read-only folder: $(cat "$readonly_folder.stderr")"
fi

checks_done
