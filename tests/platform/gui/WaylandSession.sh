#!/usr/bin/env bash
# Runs a test program on a Wayland compositor of its own, on a private runtime
# folder, and takes everything it started down again:
#   WaylandSession.sh headless PROGRAM [ARGS...]  weston's headless backend
#   WaylandSession.sh pointer PROGRAM [ARGS...]   weston's kiosk shell on an Xvfb
#     of its own, where xdotool moves the pointer (exported as MELOVIA_TEST_X_DISPLAY)
# Prints a gtest skip line and succeeds where the compositor is missing.
set -u
mode=$1
shift

skip() {
    echo "[  SKIPPED ] $1"
    exit 0
}
command -v weston > /dev/null || skip "weston is not installed (scripts/setup.sh installs it)"
if [ "$mode" = pointer ]; then
    command -v Xvfb > /dev/null || skip "Xvfb is not installed"
    command -v xdotool > /dev/null || skip "xdotool is not installed"
fi

runtime=$(mktemp -d)
chmod 700 "$runtime"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2> /dev/null; done
    rm -rf "$runtime"
}
trap cleanup EXIT

# Waits up to ten seconds for a file to appear, or fails with its message.
await() {
    for _ in $(seq 100); do
        [ -s "$1" ] || [ -S "$1" ] && return 0
        for pid in "${pids[@]}"; do kill -0 "$pid" 2> /dev/null || break 2; done
        sleep 0.1
    done
    echo "$2" >&2
    [ -f "$runtime/weston.log" ] && tail -n 20 "$runtime/weston.log" >&2
    exit 1
}

socket=melovia-test
if [ "$mode" = pointer ]; then
    Xvfb -displayfd 3 -screen 0 1000x700x24 -nolisten tcp 3> "$runtime/display" 2> /dev/null &
    pids+=($!)
    await "$runtime/display" "Xvfb did not start"
    export DISPLAY=":$(cat "$runtime/display")"
    export MELOVIA_TEST_X_DISPLAY=$DISPLAY
    backend=(--backend=x11-backend.so --shell=kiosk-shell.so --width=1000 --height=700)
else
    unset DISPLAY
    backend=(--backend=headless-backend.so)
fi
XDG_RUNTIME_DIR=$runtime weston "${backend[@]}" --socket=$socket --idle-time=0 --no-config \
    --log="$runtime/weston.log" &
pids+=($!)
await "$runtime/$socket" "weston did not start"

XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket MELOVIA_TEST_QPA_PLATFORM=wayland \
    timeout -k 5 120 "$@"
