#!/usr/bin/env bash
# Installs every Debian package Melovia needs to build, test and run.
# Safe to run again: it installs nothing when everything is present.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev libxcb1-dev
    qt6-wayland qt6-gtk-platformtheme
    libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
    libmpg123-dev libkissfft-dev
    libsdl2-dev libasound2-dev
    libfluidsynth-dev timgm6mb-soundfont
    libcurl4-openssl-dev curl
    libpng-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libcpp-httplib-dev
    fonts-liberation
    xvfb xauth
    weston xdotool
    dbus-daemon dbus-bin
    dpkg-dev file lintian appstream
    clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
