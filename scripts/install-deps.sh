#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when one is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qtbase5-dev libqt5charts5-dev libqt5svg5-dev libgif-dev qttools5-dev qttools5-dev-tools libqcustomplot-dev
  libopencv-dev libpcl-dev libvtk9-dev libvtk9-qt-dev libeigen3-dev libboost-dev libtbb-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-utils imagemagick libgl1-mesa-dri
  binutils lld fonts-noto-cjk qttranslations5-l10n
  clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
