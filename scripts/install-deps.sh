#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need,
# only those that are missing. Safe to run again; uses sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libutfcpp-dev
  qt6-base-dev qt6-svg-dev libgl1-mesa-dev fonts-wine xvfb xauth
  clang clang-format libclang-rt-14-dev
  emscripten binaryen chromium chromium-driver
  g++-mingw-w64-x86-64-posix wine wine64
  openbox xdotool x11-utils dbus python3-pyatspi at-spi2-core
  webkit2gtk-driver poppler-utils
  lintian desktop-file-utils help2man librsvg2-bin appstream msitools wixl dpkg-dev file zip unzip
)
# npm fetches axe-core for the browser test. A Node.js that brings its own npm
# (as this machine's does) conflicts with Debian's npm package.
command -v npm >/dev/null || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
