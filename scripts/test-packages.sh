#!/usr/bin/env bash
# Builds the packages (scripts/package.sh) and installs, runs and removes each
# the way its users do:
#   the .deb: lintian, desktop-file-validate and appstreamcli on what it holds;
#     installed with dpkg -i, the installed tvime-cli and Tvime run, then purged,
#     leaving none of its files;
#   the MSI: installed silently under Wine (msiexec /i … /qn), its files and
#     Start menu shortcut there, the installed programs run, replaced by a
#     higher version built from the same .wxs, then removed with msiexec /x;
#   the Windows zip: exactly its four files, the built ones;
#   the web zip: unpacked, served and driven by the browser test;
#   one version everywhere: tvime-cli --version, the .deb, the MSI, the .exe
#     resources and the web page's version file.
# dpkg -i needs root (or sudo) and a machine where tvime is not installed.
#   scripts/test-packages.sh [--no-build]
# --no-build tests the packages already in dist/ as they are. The build folders and dist/ are those of scripts/package.sh (same variables).
set -uo pipefail
cd "$(dirname "$0")/.."

# The windows (Qt's and Wine's) are shown on one Xvfb for the whole run.
if [ -z "${TVIME_UNDER_XVFB:-}" ]; then
    scripts/install-deps.sh || exit 1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" env TVIME_UNDER_XVFB=1 "$0" "$@"
fi

started=$SECONDS
step() { echo "== $* ($((SECONDS - started)) s)"; }
. scripts/checks.sh

if [ "${1:-}" != --no-build ]; then
    step "Building the packages"
    scripts/package.sh || exit 1
fi
linux=${TVIME_PACKAGE_BUILD_DIR:-build/package}
windows=$(realpath "${TVIME_WINDOWS_BUILD_DIR:-build/windows}")
dist=$(realpath "${TVIME_DIST_DIR:-dist}")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$linux/CMakeCache.txt")
built_cli=$(realpath "$linux/cli/tvime-cli")
deb=$dist/tvime_${version}_amd64.deb
msi=$dist/Tvime-$version.msi
windows_zip=$dist/Tvime-$version-windows.zip
web_zip=$dist/tvime-web-$version.zip
scratch=$(mktemp -d)
# Whatever stops the run, the package and Wine's server do not outlive it.
deb_installed=0
wine_started=0
clean_up() {
    [ "$deb_installed" -eq 0 ] || "${as_root[@]}" dpkg --purge tvime >/dev/null 2>&1
    [ "$wine_started" -eq 0 ] || wine_stop
    rm -rf "$scratch"
}
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
trap clean_up EXIT

step "dist/"
check "dist holds the four packages of version $version and SHA256SUMS" \
    [ "$(LC_ALL=C ls "$dist" | tr '\n' ' ')" = "SHA256SUMS $(basename "$windows_zip") $(basename "$msi") tvime-web-$version.zip tvime_${version}_amd64.deb " ]
check "SHA256SUMS holds the packages' sums" bash -c "cd '$dist' && sha256sum --quiet -c SHA256SUMS"

# A window named Tvime is shown on the display within half a minute.
window_shown() { timeout 30 xdotool search --sync --onlyvisible --name '^Tvime$' >/dev/null 2>&1; }

# ---- The .deb

step "The .deb: lintian, desktop-file-validate, appstreamcli"
lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.txt" 2>&1
cat "$scratch/lintian.txt"
check "lintian: no error" bash -c "! grep -q '^E: ' '$scratch/lintian.txt'"
# Kept: copyright-without-copyright-notice (the user agreement is the copyright
# text, and it names no holder).
check "lintian: no warning beyond the one kept" \
    bash -c "! grep '^W: ' '$scratch/lintian.txt' | grep -vq 'copyright-without-copyright-notice'"
unpacked=$scratch/deb
dpkg-deb -x "$deb" "$unpacked"
check "desktop-file-validate passes" desktop-file-validate "$unpacked"/usr/share/applications/*.desktop
check "appstreamcli validate passes" appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
check "the .deb's metainfo names this release" grep -q "<release version=\"$version\"" \
    "$unpacked"/usr/share/metainfo/*.metainfo.xml
desktop_entry=$(ls "$unpacked"/usr/share/applications/*.desktop)
check "the menu entry starts a program of the package" \
    [ -x "$unpacked/usr/bin/$(sed -n 's/^Exec=//p' "$desktop_entry" | cut -d' ' -f1)" ]
check "the menu entry's icon is in the package" \
    [ -f "$unpacked/usr/share/icons/hicolor/scalable/apps/$(sed -n 's/^Icon=//p' "$desktop_entry").svg" ]
check "the metainfo launches the menu entry" grep -q "<launchable type=\"desktop-id\">$(basename "$desktop_entry")<" \
    "$unpacked"/usr/share/metainfo/*.metainfo.xml
# Each screenshot the metainfo names is one the screenshot tool writes.
pictures=$(sed -n 's|.*<image>.*/\([^/<]*\)</image>.*|\1|p' "$unpacked"/usr/share/metainfo/*.metainfo.xml)
check "the metainfo names screenshots" [ -n "$pictures" ]
for picture in $pictures; do
    check "the screenshot $picture is the screenshot tool's" grep -q "\"$picture\"" tools/app/screenshots.cpp
done

step "The .deb: installed with dpkg -i, run, purged"
if dpkg-query -W -f='${Status}' tvime 2>/dev/null | grep -q "install ok installed"; then
    echo "FAILED: tvime is installed on this machine already; the test installs and removes it"
    exit 1
fi
deb_installed=1
check "dpkg -i installs the package" "${as_root[@]}" dpkg -i "$deb"
dpkg-query -L tvime 2>/dev/null | while read -r path; do
    [ -d "$path" ] || echo "$path"
done >"$scratch/installed-files"
check "the installed files are the package's" \
    [ "$(wc -l <"$scratch/installed-files")" -eq "$(dpkg-deb -c "$deb" | grep -vc '/$')" ]
/usr/bin/tvime-cli x+2=5 >"$scratch/report-installed.txt"
check "the installed tvime-cli x+2=5 exits 0" [ $? -eq 0 ]
"$built_cli" x+2=5 >"$scratch/report-built.txt"
check "the installed tvime-cli prints the report" cmp -s "$scratch/report-installed.txt" "$scratch/report-built.txt"
deb_cli_version=$(/usr/bin/tvime-cli --version)
check "the installed tvime-cli --version prints tvime-cli $version" [ "$deb_cli_version" = "tvime-cli $version" ]
check "the man page of tvime-cli is installed" \
    bash -c "zcat /usr/share/man/man1/tvime-cli.1.gz | grep -q '^\.TH TVIME-CLI \"1\".*\"tvime-cli $version\"'"
/usr/bin/Tvime >"$scratch/tvime.log" 2>&1 &
tvime_pid=$!
check "the installed Tvime shows its window" window_shown
check "the installed Tvime is still running" kill -0 "$tvime_pid"
kill "$tvime_pid" 2>/dev/null
wait "$tvime_pid" 2>/dev/null
check "dpkg --purge removes the package" "${as_root[@]}" dpkg --purge tvime
deb_installed=0
left=$(while read -r path; do [ -e "$path" ] || [ -L "$path" ] && echo "$path"; done <"$scratch/installed-files")
check "none of the package's files is left" [ -z "$left" ]
check "its documents' folder is gone" [ ! -e /usr/share/doc/tvime ]

# ---- The MSI under Wine

step "The MSI: msiexec /i … /qn under Wine"
source scripts/wine-env.sh
# A home of its own, and no menu builder: else Wine copies the Start menu
# shortcut into the Linux desktop's menu and leaves it there after removal.
export HOME=$scratch/home
mkdir -p "$HOME"
wine_prepare "$windows"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
wine_started=1
program_files="$WINEPREFIX/drive_c/Program Files/Tvime"
product_code() { msiinfo export "$1" Property | sed -n 's/^ProductCode\t//p' | tr -d '\r'; }
uninstall_key() { echo "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$(product_code "$1")"; }
registered() { wine reg query "$(uninstall_key "$1")" >/dev/null 2>&1; }
shortcuts() { find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Tvime*' 2>/dev/null; }
msiexec() { # msiexec /i|/x MSI LOG
    wine msiexec "$1" "$(winepath -w "$2")" /qn /l*v "$(winepath -w "$3")" </dev/null >/dev/null 2>&1
}
check "Tvime is not installed in the Wine prefix yet (else a failed run left it: remove $WINEPREFIX)" \
    [ ! -e "$program_files" ]

msiexec /i "$msi" "$scratch/install.log"
check "msiexec /i /qn exits 0" [ $? -eq 0 ]
check "Program Files\\Tvime holds the three files" \
    [ "$(ls -A "$program_files" 2>/dev/null | LC_ALL=C sort | tr '\n' ' ')" = "Brukaravtale.txt Tvime.exe tvime-cli.exe " ]
check "Tvime.exe is the built one" cmp -s "$program_files/Tvime.exe" "$windows/bin/Tvime.exe"
check "tvime-cli.exe is the built one" cmp -s "$program_files/tvime-cli.exe" "$windows/bin/tvime-cli.exe"
check "Brukaravtale.txt is the user agreement" cmp -s "$program_files/Brukaravtale.txt" installer/brukaravtale.txt
check "the Start menu has the shortcut Tvime" bash -c "find '$WINEPREFIX/drive_c' -path '*Start Menu/Programs/Tvime/Tvime.lnk' | grep -q ."
check "the product is registered for removal" registered "$msi"
check "the installer went per machine" grep -aq "ALLUSERS = 1" "$scratch/install.log"
printf 'x+2=5\n' | wine "C:\\Program Files\\Tvime\\tvime-cli.exe" --batch >"$scratch/batch-installed.txt" 2>/dev/null
printf 'x+2=5\n' | "$built_cli" --batch >"$scratch/batch-built.txt"
check "the installed tvime-cli.exe --batch answers x+2=5" \
    bash -c "tr -d '\r' <'$scratch/batch-installed.txt' | cmp -s - '$scratch/batch-built.txt'"
wine "C:\\Program Files\\Tvime\\Tvime.exe" </dev/null >/dev/null 2>&1 &
wine_tvime=$!
check "the installed Tvime.exe shows its window" window_shown
wine taskkill /im Tvime.exe </dev/null >/dev/null 2>&1
wait "$wine_tvime" 2>/dev/null

step "The MSI: a higher version replaces it"
# The next patch version, from the same .wxs and programs.
IFS=. read -r major minor patch <<<"$version"
next=$major.$minor.$((patch + 1))
next_msi=$scratch/Tvime-$next.msi
wixl -a x64 -D "Version=$next" -D "BinDir=$(realpath --relative-to=. "$windows/bin")" -D AgreementFile=installer/brukaravtale.txt \
    -D IconFile=win32/Tvime.ico -o "$next_msi" packaging/windows/Tvime.wxs
msiexec /i "$next_msi" "$scratch/upgrade.log"
check "msiexec /i of $next exits 0" [ $? -eq 0 ]
check "$next is registered" registered "$next_msi"
check "$version is no longer registered" bash -c "! wine reg query '$(uninstall_key "$msi")' >/dev/null 2>&1"
check "after the upgrade: still the three files" \
    [ "$(ls -A "$program_files" 2>/dev/null | LC_ALL=C sort | tr '\n' ' ')" = "Brukaravtale.txt Tvime.exe tvime-cli.exe " ]
check "after the upgrade: one shortcut" [ "$(shortcuts | grep -c 'Tvime.lnk$')" -eq 1 ]

step "The MSI: msiexec /x … /qn"
msiexec /x "$next_msi" "$scratch/uninstall.log"
check "msiexec /x /qn exits 0" [ $? -eq 0 ]
check "Program Files\\Tvime is gone" [ ! -e "$program_files" ]
check "the Start menu shortcut and its folder are gone" [ -z "$(shortcuts)" ]
check "the product is no longer registered" bash -c "! wine reg query '$(uninstall_key "$next_msi")' >/dev/null 2>&1"
check "its registry key is gone" bash -c "! wine reg query 'HKLM\\Software\\Tvime' >/dev/null 2>&1"
check "nothing reached the Linux desktop's menu" \
    [ -z "$(find "$HOME" -iname '*tvime*' 2>/dev/null)" ]
wine_stop
wine_started=0

# ---- The zips

step "The Windows zip"
mkdir "$scratch/windows-zip"
unzip -q "$windows_zip" -d "$scratch/windows-zip"
check "the Windows zip holds exactly its four files" \
    [ "$(ls -A "$scratch/windows-zip" | LC_ALL=C sort | tr '\n' ' ')" = "Brukaravtale.txt Tvime-oppsett.exe Tvime.exe tvime-cli.exe " ]
for program in Tvime.exe Tvime-oppsett.exe tvime-cli.exe; do
    check "the zip's $program is the built one" cmp -s "$scratch/windows-zip/$program" "$windows/bin/$program"
done
check "the zip's Brukaravtale.txt is the user agreement" \
    cmp -s "$scratch/windows-zip/Brukaravtale.txt" installer/brukaravtale.txt

step "The web zip, unpacked, served and driven in the browser"
site=$scratch/site
mkdir "$site"
unzip -q "$web_zip" -d "$site"
check "the web zip holds the site folder" diff -r "$site" "${TVIME_WEB_BUILD_DIR:-build/web}/site"
# The browser test runs axe-core inside the page: the one the web stage
# installed into the web build, or installed there now.
web_build=${TVIME_WEB_BUILD_DIR:-build/web}
axe="$web_build/npm/node_modules/axe-core/axe.min.js"
if [ ! -f "$axe" ]; then
    npm install --prefix "$web_build/npm" --no-audit --no-fund --no-update-notifier --no-save axe-core@4 >/dev/null
fi
check "the browser test passes on the unpacked site" env TVIME_AXE="$(realpath "$axe")" \
    timeout 600 node tests/web/browser_test.js "$site" "$built_cli" "$scratch/web-screenshots"

# ---- One version

step "One version: $version"
check "the .deb's version" [ "$(dpkg-deb -f "$deb" Version)" = "$version" ]
check "the MSI's ProductVersion" \
    [ "$(msiinfo export "$msi" Property | sed -n 's/^ProductVersion\t//p' | tr -d '\r')" = "$version" ]
for program in Tvime.exe Tvime-oppsett.exe tvime-cli.exe; do
    check "$program's version resource" \
        [ "$(python3 packaging/windows/exe_version.py "$scratch/windows-zip/$program")" = "$version.0 $version.0 $version $program" ]
done
check "the web page's version.js" [ "$(node -p "require('$site/version.js')")" = "$version" ]
# The manifest and the service worker's cache name, where the page has them.
if [ -f "$site/manifest.webmanifest" ]; then
    check "the web manifest's version" [ "$(node -p \
        "JSON.parse(require('fs').readFileSync(process.argv[1], 'utf8')).version" "$site/manifest.webmanifest")" = "$version" ]
fi
if [ -f "$site/sw.js" ]; then
    check "the service worker's cache is named by the version" grep -q "\"tvime-$version-" "$site/sw.js"
fi
check "tvime-cli --version from the .deb" [ "$deb_cli_version" = "tvime-cli $version" ]
check "the README names the version" grep -q "^This is version $version " README.md

step "Done"
checks_done
