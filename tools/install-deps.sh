#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds, runs and tests with.
set -euo pipefail

# Each package once: build tools, the fuzzing compiler, Qt, libraries, then what the tests run.
packages=(
    build-essential cmake ninja-build pkg-config clang-format
    clang libclang-rt-14-dev
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
    ruby ruby-dev libxml2-dev libboost-dev libicu-dev libplist-dev libsqlite3-dev liblcms2-dev
    libx11-dev libxcb1-dev libxau-dev libxtst-dev
    fonts-dejavu-core xvfb xauth xdotool x11-utils libxml2-utils sqlite3
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
