# Sourced by the benchmark scripts: the clock, bounded waits, and stopping
# every process a script started.

started=()  # every process the script starts and has not stopped yet

# Asks each started process to end, gives it five seconds, then kills it.
stop_started() {
    local pid
    for pid in "${started[@]}"; do kill -TERM "$pid" 2> /dev/null || true; done
    for pid in "${started[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
        kill -KILL "$pid" 2> /dev/null || true
        wait "$pid" 2> /dev/null || true
    done
    started=()
}

now() { date +%s.%N; }

# Waits up to $1 seconds for the command after it to succeed, trying every
# $poll seconds (default 0.05).
wait_for() {
    local deadline
    deadline=$(awk -v n="$(now)" -v s="$1" 'BEGIN {printf "%.3f", n + s}')
    shift
    until "$@"; do
        awk -v n="$(now)" -v d="$deadline" 'BEGIN {exit !(n > d)}' && return 1
        sleep "${poll:-0.05}"
    done
}

# The player's file dialog: another visible window of process $pid than
# $window, and not the screen-sized one; sets dialog.
find_player_dialog() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$pid" --name '' 2> /dev/null); do
        [ "$w" != "$window" ] || continue
        [ "$(xdotool getwindowgeometry "$w" | awk '/Geometry/ {print $2}')" != 1024x768 ] || continue
        dialog=$w
        return 0
    done
    return 1
}
