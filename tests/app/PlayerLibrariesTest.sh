#!/usr/bin/env bash
# The player after start-up, on the X server it is given (xvfb-run): once its
# main window is mapped, and a second later, neither its audio engine nor
# FFmpeg, SDL2, FluidSynth or curl is in its address space.
#
#   PlayerLibrariesTest.sh PLAYER
set -euo pipefail
player=$1
command -v xdotool > /dev/null || { echo "[  SKIPPED ] xdotool is not installed"; exit 0; }

log=$(mktemp)
MELOVIA_AUDIO_OUTPUT=silent QT_QPA_PLATFORM=xcb "$player" > "$log" 2>&1 &
pid=$!
trap 'kill -TERM $pid 2> /dev/null || true; wait $pid 2> /dev/null || true; rm -f "$log"' EXIT

if ! timeout 20 xdotool search --sync --onlyvisible --pid "$pid" > /dev/null; then
    echo "the player mapped no window:"; cat "$log"; exit 1
fi
sleep 1  # whatever start-up might still do after the window

libraries=$(awk '$6 ~ /\.so/ { print $6 }' "/proc/$pid/maps" | sort -u)
echo "$(wc -l <<< "$libraries") shared libraries mapped after start-up"
status=0
for library in libmelovia-audio libmelovia-curl libavcodec libavformat libSDL2 libfluidsynth libcurl; do
    if grep -q "/$library" <<< "$libraries"; then
        echo "$library is loaded before anything played"
        status=1
    fi
done
exit $status
