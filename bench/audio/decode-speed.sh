#!/usr/bin/env bash
# Decode speed of one minute of MP3, in seconds of audio per second of CPU:
# our libmpg123 path and the FFmpeg path (decode_benchmark), beside the
# ffmpeg command line decoding the same file to nowhere. The ffmpeg CLI is a
# measuring tool only (apt-get install ffmpeg); without it that row is left out.
#   bench/audio/decode-speed.sh [BUILD_DIR, default build/release] [RUNS, default 5]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
runs=${2:-5}

cmake --build "$build" -j 2 --target decode_benchmark make-minute-mp3 > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mp3="$work/minute.mp3"
"$build/bench/make-minute-mp3" "$mp3"

"$build/bench/audio/decode_benchmark" "$mp3" --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true --benchmark_filter='DecodeAll' |
    grep -E '^(Benchmark|-|DecodeAll.*_median)'

if ! command -v ffmpeg > /dev/null; then
    echo "ffmpeg CLI not installed: no row for it"
    exit 0
fi
seconds=$(ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 "$mp3")
cpu=()
for _ in $(seq "$runs"); do
    start=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
    ffmpeg -nostdin -v error -i "$mp3" -f null - 
    # Children's CPU in clock ticks, as the shell has collected it.
    end=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
    cpu+=("$(awk -v t="$((end - start))" -v hz="$(getconf CLK_TCK)" 'BEGIN {print t / hz}')")
done
median=$(printf '%s\n' "${cpu[@]}" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
awk -v s="$seconds" -v c="$median" \
    'BEGIN {printf "ffmpeg -f null (s16 at the source rate)  median CPU %.3f s  x_realtime=%.0f\n", c, s / c}'
