#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then configures and builds.
# Usage: scripts/setup.sh run|test [build folder]
set -euo pipefail

purpose=${1:?usage: scripts/setup.sh run|test [build folder]}
build=${2:-build}
top=$(cd "$(dirname "$0")/.." && pwd)

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libgl-dev libxcb1-dev
          libgtest-dev libbenchmark-dev libxdamage-dev fonts-wqy-microhei)
if [ "$purpose" = test ]; then
  packages+=(xvfb xauth openbox xdotool x11-utils wmctrl locales clang libclang-rt-14-dev
             desktop-file-utils appstream dpkg-dev file python3 librsvg2-bin icoutils
             icewm xfwm4 fluxbox weston xwayland qt6-wayland)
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

cmake -S "$top" -B "$top/$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${@:3}" >/dev/null
cmake --build "$top/$build" -j"$(nproc)"
