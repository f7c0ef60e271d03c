#!/usr/bin/env bash
# Builds every package of Tvime into dist/ (TVIME_DIST_DIR), all of one version,
# the project's:
#   tvime_<version>_amd64.deb         CPack, from the Linux build's install rules
#   Tvime-<version>.msi               wixl, from packaging/windows/Tvime.wxs
#   Tvime-<version>-windows.zip       the Windows programs and the user agreement
#   tvime-web-<version>.zip           the web page's site folder
#   SHA256SUMS
# Each build folder is built where it already is (the test command's builds are
# reused) or configured here first, without tests:
#   TVIME_PACKAGE_BUILD_DIR (build/package), TVIME_WINDOWS_BUILD_DIR (build/windows),
#   TVIME_WEB_BUILD_DIR (build/web).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

linux=${TVIME_PACKAGE_BUILD_DIR:-build/package}
windows=${TVIME_WINDOWS_BUILD_DIR:-build/windows}
web=${TVIME_WEB_BUILD_DIR:-build/web}
dist=${TVIME_DIST_DIR:-dist}
lean=(-DBUILD_TESTING=OFF -DTVIME_BUILD_BENCHMARKS=OFF)
started=$SECONDS
step() { echo "== $* ($((SECONDS - started)) s)"; }

step "The Linux programs"
[ -f "$linux/CMakeCache.txt" ] ||
    cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=Release "${lean[@]}" >/dev/null
cmake --build "$linux"
cmake --build "$linux" --target tvime_package_files
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$linux/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in $linux/CMakeCache.txt" >&2; exit 1; }

step "The Windows programs"
[ -f "$windows/CMakeCache.txt" ] ||
    cmake --no-warn-unused-cli -S . -B "$windows" -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \
        -DCMAKE_BUILD_TYPE=Release "${lean[@]}" >/dev/null
cmake --build "$windows" --target Tvime Tvime-oppsett tvime-cli

step "The web page"
if [ ! -f "$web/CMakeCache.txt" ]; then
    NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        "${lean[@]}" >/dev/null
fi
NODE_PATH=/usr/share/nodejs cmake --build "$web"

# Only the packages of earlier runs are removed, whatever folder dist is.
mkdir -p "$dist"
dist=$(realpath "$dist")
rm -f "$dist"/tvime_*_amd64.deb "$dist"/Tvime-*.msi "$dist"/Tvime-*-windows.zip "$dist"/tvime-web-*.zip \
    "$dist"/SHA256SUMS

step "tvime_${version}_amd64.deb"
rm -rf "$linux/packages"
cpack -G DEB --config "$linux/CPackConfig.cmake" -B "$linux/packages" >/dev/null
cp "$linux/packages/tvime_${version}_amd64.deb" "$dist/"

step "Tvime-$version.msi"
# wixl takes its sources' paths relative to the working folder only.
bin=$(realpath --relative-to=. "$windows/bin")
wixl -a x64 -D "Version=$version" -D "BinDir=$bin" -D AgreementFile=installer/brukaravtale.txt \
    -D IconFile=win32/Tvime.ico -o "$dist/Tvime-$version.msi" packaging/windows/Tvime.wxs

# The zips hold their files at the top, with no folder around them.
step "Tvime-$version-windows.zip"
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
cp "$bin/Tvime.exe" "$bin/Tvime-oppsett.exe" "$bin/tvime-cli.exe" "$staging/"
cp installer/brukaravtale.txt "$staging/Brukaravtale.txt"
(cd "$staging" && zip -q -X -9 "$dist/Tvime-$version-windows.zip" \
    Tvime.exe Tvime-oppsett.exe tvime-cli.exe Brukaravtale.txt)

step "tvime-web-$version.zip"
(cd "$web/site" && zip -q -X -9 -r "$dist/tvime-web-$version.zip" .)

(cd "$dist" && sha256sum -- *.deb *.msi *.zip >SHA256SUMS)
step "Done: $dist"
ls -l "$dist"
