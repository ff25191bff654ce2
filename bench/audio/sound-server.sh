#!/usr/bin/env bash
# The player through a real desktop sound server: a private PipeWire with
# pipewire-pulse and WirePlumber, one null sink at 44.1 kHz, its monitor
# recorded with parec. The player plays a pair of sines (997 Hz left,
# 1,499 Hz right) picked in its file dialog like a user does, once on an idle
# machine and once beside two busy loops. For each run it prints the driver
# and buffer the player reports, the server's period while it plays (against
# the server's default), the gaps in the recording (runs of silent frames;
# residual spikes after removing the fitted sines) per minute, which of them
# fall on a stall of the whole host (a real-time watcher oversleeping 30 ms or
# more), and the first-sample latency after Return (an upper bound: it
# includes the monitor's own latency).
#
#   bench/audio/sound-server.sh
#
# Environment: IDLE_SECONDS (default 600) and BUSY_SECONDS (default 120) are
# the runs' lengths (0 skips a run); STALL_MS stops the player that long
# halfway through each run (a stall of the player, to see it stay on time);
# MEASURE_BUILD (default build/release);
# PLAYER measures another player binary; KEEP_WORK=1 keeps the scratch folder
# with its recordings. Every process it starts is stopped when it ends.
set -euo pipefail
cd "$(dirname "$0")/../.."

idle_seconds=${IDLE_SECONDS:-600}
busy_seconds=${BUSY_SECONDS:-120}
build=${MEASURE_BUILD:-build/release}
stall_ms=${STALL_MS:-0}
helper=$PWD/bench/audio/sound_gaps.py
python=/usr/bin/python3  # Debian's, where python3-numpy goes

# Measurement tools, not the project's own dependencies.
missing=()
for tool in pipewire:pipewire pipewire-pulse:pipewire-pulse wireplumber:wireplumber \
    pactl:pulseaudio-utils pw-dump:pipewire-bin dbus-daemon:dbus-daemon ffmpeg:ffmpeg xdotool:xdotool Xvfb:xvfb; do
    command -v "${tool%%:*}" > /dev/null || missing+=("${tool#*:}")
done
$python -c 'import numpy' 2> /dev/null || missing+=(python3-numpy)
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing ${missing[*]} ..."
    sudo_prefix=()
    [ "$(id -u)" -eq 0 ] || sudo_prefix=(sudo)
    "${sudo_prefix[@]}" apt-get install -y --no-install-recommends "${missing[@]}" > /dev/null
fi

player=${PLAYER:-$build/app/melovia}
if [ -z "${PLAYER:-}" ]; then
    [ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
    cmake --build "$build" -j2 --target melovia > "$build/sound-server-build.log" 2>&1 ||
        { cat "$build/sound-server-build.log"; exit 1; }
fi
player=$(realpath "$player")

work=$(mktemp -d /tmp/melovia-sound.XXXXXX)
source bench/support/processes.sh
server=()  # the sound server's processes, stopped last
cleanup() {
    stop_started
    started=("${server[@]}")
    stop_started
    if [ "${KEEP_WORK:-0}" = 1 ]; then echo "Scratch folder kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() { echo "$1" >&2; KEEP_WORK=1; exit 1; }

# A private sound server: its own runtime, configuration and state folders
# and session bus (WirePlumber quits without one); the graph runs at 44.1 kHz
# so nothing is resampled.
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
export PIPEWIRE_RUNTIME_DIR=$work/run
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/run/bus
unset PULSE_SERVER PIPEWIRE_REMOTE
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/pipewire/pipewire.conf.d" "$XDG_STATE_HOME" "$work/music" "$work/tmp"
chmod 700 "$XDG_RUNTIME_DIR"
cat > "$XDG_CONFIG_HOME/pipewire/pipewire.conf.d/bench.conf" << 'CONF'
context.properties = {
    default.clock.rate = 44100
    default.clock.allowed-rates = [ 44100 ]
    support.dbus = false
}
CONF
start_server() {
    dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" > "$work/dbus.log" 2>&1 &
    server+=($!)
    wait_for 10 test -S "$work/run/bus" || fail "The session bus did not start (see $work/dbus.log)."
    pipewire > "$work/pipewire.log" 2>&1 &
    server+=($!)
    wait_for 10 test -S "$XDG_RUNTIME_DIR/pipewire-0" || fail "PipeWire did not start (see $work/pipewire.log)."
    wireplumber > "$work/wireplumber.log" 2>&1 &
    server+=($!)
    pipewire-pulse > "$work/pipewire-pulse.log" 2>&1 &
    server+=($!)
    wait_for 10 pactl info > /dev/null 2>&1 || fail "pipewire-pulse did not start (see $work/pipewire-pulse.log)."
    pactl load-module module-null-sink sink_name=bench rate=44100 channels=2 > /dev/null
    wait_for 10 eval 'pactl list short sinks | grep -q bench' || fail "The null sink did not appear."
    # The default sink is WirePlumber's to keep; the player's stream goes there anyway.
    pactl set-default-sink bench 2> /dev/null || true
    export PULSE_SINK=bench
}
start_server
default_period=$(pw-metadata -n settings 0 clock.quantum 2> /dev/null | sed -n "s/.*value:'\([0-9]*\)'.*/\1/p")

# The server's period while the player plays: the quantum the graph runs at,
# the smallest latency a node asks for (a stream's node.latency), else the
# default; and what pipewire-pulse gave the player's stream.
report_period() {
    local requested pid=$1
    requested=$(pw-dump 2> /dev/null | $python -c '
import json, sys
nodes = [o for o in json.load(sys.stdin) if o.get("type") == "PipeWire:Interface:Node"]
for n in nodes:
    props = n.get("info", {}).get("props", {})
    if "node.latency" in props and str(props.get("application.process.id")) == sys.argv[1]:
        print(props["node.latency"])' "$pid")
    local quantum=${requested%%/*}
    local max_quantum
    max_quantum=$(pw-metadata -n settings 0 clock.max-quantum 2> /dev/null | sed -n "s/.*value:'\([0-9]*\)'.*/\1/p")
    [ -n "$quantum" ] || quantum=$default_period
    [ "$quantum" -le "${max_quantum:-2048}" ] || quantum=$max_quantum
    echo "  server period while playing: $quantum frames (player's stream asks ${requested:-nothing}; default $default_period)"
}

free_display() {
    local d
    for d in $(seq 90 199); do
        if [ ! -e "/tmp/.X11-unix/X$d" ] && [ ! -e "/tmp/.X$d-lock" ]; then echo "$d"; return; fi
    done
    return 1
}

# One run: the tone of $2 seconds played through the player, recorded and
# counted; $3 busy loops beside it.
run() {
    local label=$1 seconds=$2 busy=$3 display pid window x y dialog return_time
    [ "$seconds" -gt 0 ] || return 0
    echo "$label: $seconds s, $busy busy loops"
    local track=$work/music/tone-$seconds.wav
    ffmpeg -loglevel error -y -f lavfi -i "sine=frequency=997:sample_rate=44100:duration=$seconds" \
        -f lavfi -i "sine=frequency=1499:sample_rate=44100:duration=$seconds" \
        -filter_complex '[0:a][1:a]amerge=inputs=2' -c:a pcm_s16le "$track"

    display=$(free_display) || fail "No free X display."
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
    started+=($!)
    export DISPLAY=":$display"
    wait_for 10 xdotool getdisplaygeometry > /dev/null 2>&1 || fail "Xvfb did not start."

    (cd "$work" && TMPDIR=$work/tmp exec "$player") > "$work/player-$label.log" 2>&1 &
    pid=$!
    started+=("$pid")
    main_window() { window=$(xdotool search --onlyvisible --pid "$pid" --name '^Melovia$' 2> /dev/null | head -1) && [ -n "$window" ]; }
    wait_for 60 main_window || fail "The player's window did not appear."
    eval "$(xdotool getwindowgeometry --shell "$window")"
    x=$X y=$Y

    chrt -f 50 $python "$helper" stalls "$work/stalls-$label.txt" 2> /dev/null &
    started+=($!)
    # The recording runs at real-time priority with a roomy buffer, so a gap
    # it shows is in what was played, not in the recording.
    chrt -f 40 parec -d bench.monitor --raw --format=s16le --rate=44100 --channels=2 --latency-msec=100 |
        chrt -f 40 $python "$helper" record "$work/$label.raw" "$work/$label.times" &
    started+=($!)
    local i
    for ((i = 0; i < busy; i++)); do
        sh -c 'while :; do :; done' &
        started+=($!)
    done
    sleep 1

    # LocalButton is 50 x 20 at (273, 8) on the header page, 4 px down in the
    # client area; then the path typed into the file dialog and Return.
    xdotool mousemove $((x + 273 + 25)) $((y + 4 + 8 + 10)) click 1
    wait_for 10 find_player_dialog || fail "The file dialog did not open."
    xdotool windowfocus --sync "$dialog" 2> /dev/null || true
    xdotool type --delay 2 "$track"
    return_time=$(now)
    xdotool key Return
    sleep 3
    report_period "$pid"
    if [ "$stall_ms" -gt 0 ] && [ "$seconds" -gt 6 ]; then
        # The player stalled (stopped whole) for longer than its buffer lasts.
        sleep $((seconds / 2 - 3))
        kill -STOP "$pid"
        sleep "$(awk -v ms="$stall_ms" 'BEGIN {print ms / 1000}')"
        kill -CONT "$pid"
        echo "  stalled the player for $stall_ms ms at about $((seconds / 2)) s"
        sleep $((seconds - seconds / 2))
    else
        sleep $((seconds))
    fi

    stop_started
    grep '^audio:' "$work/player-$label.log" | sed 's/^/  player: /' || true
    $python "$helper" analyse "$work/$label.raw" "$work/$label.times" "$return_time" "$work/stalls-$label.txt" "$seconds"
}

run idle "$idle_seconds" 0
run busy "$busy_seconds" 2
