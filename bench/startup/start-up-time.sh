#!/usr/bin/env bash
# The player's start-up to its mapped main window under a private Xvfb, with
# the silent output, as the median of RUNS starts.
#
#   bench/startup/start-up-time.sh [RUNS]     (default 9)
#
# Environment: MEASURE_BUILD (default build/rel).
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-9}
build=${MEASURE_BUILD:-build/rel}
cmake --build "$build" -j2 --target melovia start-up-time > /dev/null

display=
for d in $(seq 200 299); do
    if [ ! -e "/tmp/.X11-unix/X$d" ] && [ ! -e "/tmp/.X$d-lock" ]; then display=:$d; break; fi
done
[ -n "$display" ] || { echo "No free X display." >&2; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill -TERM $xvfb 2> /dev/null || true; wait $xvfb 2> /dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

# One start unmeasured, so every measured one finds the files in the page cache.
DISPLAY=$display MELOVIA_AUDIO_OUTPUT=silent "$build/bench/startup/start-up-time" 1 "$build/app/melovia" > /dev/null
DISPLAY=$display MELOVIA_AUDIO_OUTPUT=silent "$build/bench/startup/start-up-time" "$runs" "$build/app/melovia"
