#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then configures and builds:
# for "run" the program alone, for "test" everything.
# Usage: scripts/setup.sh run|test [build folder] [more cmake options]
set -euo pipefail

purpose=${1:?usage: scripts/setup.sh run|test [build folder]}
build=${2:-build}
top=$(cd "$(dirname "$0")/.." && pwd)

# What building and running the program needs; the tests and benchmarks need the rest.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libgl-dev libxcb1-dev fonts-wqy-microhei
          qt6-translations-l10n)
if [ "$purpose" = test ]; then
  packages+=(libgtest-dev libbenchmark-dev libxdamage-dev
             xvfb xauth openbox xdotool x11-utils wmctrl locales clang libclang-rt-14-dev
             desktop-file-utils appstream dpkg-dev file python3 librsvg2-bin icoutils
             binutils-mingw-w64-x86-64 dbus-x11 x11-apps)
  # A private session bus with the accessibility bus, and a client for it.
  packages+=(dbus-daemon dbus-bin at-spi2-core python3-dbus)
  # The window managers and compositors the window is tried under.
  packages+=(icewm xfwm4 fluxbox weston xwayland qt6-wayland)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Running needs the program alone; testing builds everything, tests and benchmarks included.
if [ "$purpose" = test ]; then
  tests=ON targets=()
else
  tests=OFF targets=(--target morvane)
fi
cmake -S "$top" -B "$top/$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_TESTS=$tests "${@:3}" >/dev/null
cmake --build "$top/$build" -j"$(nproc)" "${targets[@]}"
