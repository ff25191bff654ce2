#!/usr/bin/env bash
# How long the player's first engine calls wait for its modules to load, as
# medians of RUNS fresh processes (see EngineLoadTime.cpp). With the real
# output unless MELOVIA_AUDIO_OUTPUT=silent is set.
#
#   bench/startup/engine-load-time.sh [RUNS]     (default 9)
#
# Environment: MEASURE_BUILD (default build/release).
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-9}
build=${MEASURE_BUILD:-build/release}
cmake --build "$build" -j2 --target engine-load-time make_audio_sample > /dev/null

samples=$(mktemp -d)
trap 'rm -rf "$samples"' EXIT
"$build/tests/platform/audio/make_audio_sample" "$samples"
"$build/bench/startup/engine-load-time" "$build/app" "$samples/tone.flac" "$samples/note.mid" > /dev/null 2>&1
for _ in $(seq "$runs"); do
    "$build/bench/startup/engine-load-time" "$build/app" "$samples/tone.flac" "$samples/note.mid" 2> /dev/null
done > "$samples/runs"
for column in 1 3 5 7; do
    name=$(awk -v c=$column 'NR == 1 { print $c }' "$samples/runs")
    median=$(awk -v c=$((column + 1)) '{ print $c }' "$samples/runs" | sort -n |
             awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    printf '%s %s ms  ' "$name" "$median"
done
echo "(medians of $runs)"
