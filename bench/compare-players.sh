#!/usr/bin/env bash
# The whole player against its peers on the same minute of MP3, interleaved:
# Audacious in its GTK and its Qt interface (spectrum analyser on, SDL's dummy
# audio driver) and, with MPV=1, mpv (no display, null output). For each: CPU
# time (user+sys) while the file plays, scaled to 30 s, the X server's CPU
# meanwhile, peak memory, the time from process start to its window mapped
# (start-up-time, told by the X server, median of three starts after one
# unmeasured), CPU while idle (window shown, nothing played) per IDLE_SECONDS,
# and the shared libraries mapped (/proc/PID/maps) once started and at the end
# of the file. Medians are given as ratios to Audacious GTK.
#
# The player runs under Xvfb with the silent output and is driven like a user:
# a click on the Local button, the file's path typed into the file dialog,
# Enter. Its process is read from /proc from the moment the file starts (the
# window title changes) until it has played the file through (the title moves
# on to the one other file in the folder). Audacious starts playing the file
# itself and quits when it ends; it is read from /proc from its window shown
# until it quits, its peak memory from /usr/bin/time -v. Both players' windows
# are watched the same way meanwhile. mpv runs under /usr/bin/time -v.
#
#   bench/compare-players.sh [RUNS]        (default 3; RUNS of each player)
#
# Environment: MEASURE_BUILD (default build/measure), IDLE_SECONDS (default 10),
# MPV=1 adds mpv, KEEP_WORK=1 keeps the scratch folder with its screenshots, PLAYER measures
# another player binary (an older build, for a before and after).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-3}
build=${MEASURE_BUILD:-build/measure}
idle_seconds=${IDLE_SECONDS:-10}
track_seconds=60
ticks_per_second=$(getconf CLK_TCK)

# Measurement tools, not the project's own dependencies.
missing=()
[ "${MPV:-0}" != 1 ] || command -v mpv > /dev/null || missing+=(mpv)
command -v audacious > /dev/null || missing+=(audacious)
[ -e /usr/lib/x86_64-linux-gnu/audacious/Visualization/cairo-spectrum.so ] || missing+=(audacious-plugins)
command -v xdotool > /dev/null || missing+=(xdotool)
command -v Xvfb > /dev/null || missing+=(xvfb)
command -v xwd > /dev/null || missing+=(x11-apps)
[ -x /usr/bin/time ] || missing+=(time)
[ -x /usr/bin/convert ] || missing+=(imagemagick)
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing ${missing[*]} ..."
    sudo_prefix=()
    [ "$(id -u)" -eq 0 ] || sudo_prefix=(sudo)
    "${sudo_prefix[@]}" apt-get install -y --no-install-recommends "${missing[@]}" > /dev/null
fi

player=${PLAYER:-$build/app/melovia}
maker=$build/bench/make-minute-mp3
stopwatch=$build/bench/startup/start-up-time
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
fi
targets=(make-minute-mp3 start-up-time)
[ -n "${PLAYER:-}" ] || targets+=(melovia)
if ! cmake --build "$build" -j2 --target "${targets[@]}" > "$build/compare-players-build.log" 2>&1; then
    # Someone's half-done change must not stop a measurement of the last good build.
    if [ ! -x "$player" ] || [ ! -x "$maker" ] || [ ! -x "$stopwatch" ]; then cat "$build/compare-players-build.log"; exit 1; fi
    echo "Build failed (see $build/compare-players-build.log); measuring the binaries already built."
fi

player=$(realpath "$player")
work=$(mktemp -d /tmp/melovia-compare.XXXXXX)
source bench/support/processes.sh
cleanup() {
    stop_started
    if [ "${KEEP_WORK:-0}" = 1 ]; then echo "Scratch folder kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The folder holds the minute and one short file: when the minute ends the
# player moves on to the other row, whichever order the folder lists them in.
mkdir -p "$work/music" "$work/tmp"
track=$work/music/minute.mp3
"$maker" "$track" "$track_seconds"
"$maker" "$work/music/next.mp3" 3

cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }  # utime + stime
# Nanoseconds on a CPU of the threads alive now: finer than clock ticks, for
# the idle figure, where no thread ends.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{n += $1} END {printf "%d", n}'; }
ns_per() { awk -v n="$1" -v span="$2" -v unit="$3" 'BEGIN {printf "%.4f", n / 1e9 * unit / span}'; }
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
# Distinct shared objects in the process's address space.
libraries() { awk '$6 ~ /\.so/ {print $6}' "/proc/$1/maps" 2> /dev/null | sort -u | wc -l; }
per() { awk -v t="$1" -v hz="$ticks_per_second" -v span="$2" -v unit="$3" 'BEGIN {printf "%.3f", (span > 0 ? t / hz * unit / span : 0)}'; }
seconds_of() { awk -v t="$1" -v hz="$ticks_per_second" 'BEGIN {printf "%.2f", t / hz}'; }
screenshot() { xwd -root -display "$DISPLAY" 2> /dev/null | /usr/bin/convert xwd:- "$work/$1.png" 2> /dev/null || true; }
fail() {
    screenshot failure
    echo "$1 (screenshot: $work/failure.png)" >&2
    KEEP_WORK=1
    exit 1
}

# While a player plays it is watched the same way whoever it is: its window's
# title read every half second, so the X server's figure carries the same load
# for each.
playing_poll=0.5

free_display() {
    local d
    for d in $(seq 90 199); do
        if [ ! -e "/tmp/.X11-unix/X$d" ] && [ ! -e "/tmp/.X$d-lock" ]; then echo "$d"; return; fi
    done
    return 1
}

# A fresh X server for one run, into xvfb and DISPLAY.
start_display() {
    local display
    display=$(free_display) || fail "No free X display."
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
    xvfb=$!
    started+=("$xvfb")
    export DISPLAY=":$display"
    wait_for 10 xdotool getdisplaygeometry > /dev/null 2>&1 || fail "Xvfb did not start."
}

# One run of the player, into idle (CPU ns) start_cpu end_cpu (CPU clock ticks)
# peak played xvfb_cpu libs_started libs_played. It runs in this shell so the trap sees what it starts.
measure_player() {
    local pid x y t_start t_end
    start_display

    (cd "$work" && TMPDIR=$work/tmp MELOVIA_AUDIO_OUTPUT=silent exec "$player") \
        > "$work/player.log" 2>&1 &
    pid=$!
    started+=("$pid")
    main_window() { window=$(xdotool search --onlyvisible --pid "$pid" --name '^Melovia$' 2> /dev/null | head -1) && [ -n "$window" ]; }
    wait_for 20 main_window || fail "The player's window did not appear."
    eval "$(xdotool getwindowgeometry --shell "$window")"
    x=$X y=$Y

    # Idle: started up and shown, nothing playing.
    sleep 2
    local idle_from
    idle_from=$(cpu_ns "$pid")
    sleep "$idle_seconds"
    idle=$(($(cpu_ns "$pid") - idle_from))
    libs_started=$(libraries "$pid")
    screenshot idle

    # LocalButton is 50 x 20 at (273, 8) on the header page, which sits 4 px
    # down in the client area; aim at its middle.
    xdotool mousemove $((x + 273 + 25)) $((y + 4 + 8 + 10)) click 1
    wait_for 10 find_player_dialog || fail "The file dialog did not open."
    screenshot dialog
    xdotool windowfocus --sync "$dialog" 2> /dev/null || true
    xdotool type --delay 2 "$track"
    xdotool key Return

    title_is() { title=$(xdotool getwindowname "$window" 2> /dev/null) && [[ $title == $1* ]]; }
    wait_for 10 title_is minute.mp3 || fail "The player did not start the file (title: $title)."
    t_start=$(now)
    start_cpu=$(cpu_ticks "$pid")
    screenshot playing
    local xvfb_from
    xvfb_from=$(cpu_ticks "$xvfb")

    poll=$playing_poll wait_for $((track_seconds + 20)) title_is next.mp3 ||
        fail "The minute did not end (title: $title)."
    t_end=$(now)
    end_cpu=$(cpu_ticks "$pid")
    peak=$(peak_kb "$pid")
    libs_played=$(libraries "$pid")
    xvfb_cpu=$(($(cpu_ticks "$xvfb") - xvfb_from))
    played=$(awk -v a="$t_start" -v b="$t_end" 'BEGIN {printf "%.2f", b - a}')
    stop_started
}

# A configuration folder for Audacious in toolkit $1 (gtk or qt): a headless
# first run writes the plugin list, then only the SDL output, that toolkit's
# interface and its spectrum analyser are enabled.
audacious_config() {
    local config=$work/audacious-$1 interface analyser
    [ -f "$config/audacious/plugin-registry" ] && { echo "$config"; return; }
    mkdir -p "$config"
    XDG_CONFIG_HOME=$config XDG_DATA_HOME=$config timeout -s INT 5 audacious -H > /dev/null 2>&1 || true
    [ -f "$config/audacious/plugin-registry" ] || fail "Audacious wrote no plugin list."
    if [ "$1" = gtk ]; then interface=gtkui.so analyser=cairo-spectrum.so; else interface=qtui.so analyser=qt-spectrum.so; fi
    awk -v want="/sdlout.so /$interface /$analyser" '
        BEGIN { n = split(want, w, " ") }
        /^(output|iface|vis) / { choice = 1; keep = 0; for (i = 1; i <= n; i++) if (index($2, w[i])) keep = 1; print; next }
        /^[a-z]+ \// { choice = 0 }
        /^enabled / && choice { print "enabled " keep; next }
        { print }' "$config/audacious/plugin-registry" > "$config/registry.new"
    mv "$config/registry.new" "$config/audacious/plugin-registry"
    echo "$config"
}

toolkit_flag() { if [ "$1" = gtk ]; then echo -G; else echo -Q; fi; }

# One run of Audacious in toolkit $1, into aud_playing (CPU ticks from its
# window shown to the file's end) aud_span (seconds meanwhile) aud_peak (kB)
# aud_xvfb (seconds) aud_libs (libraries mapped when last seen playing).
measure_audacious() {
    local config timer pid at_shown xvfb_from
    config=$(audacious_config "$1")
    start_display
    XDG_CONFIG_HOME=$config XDG_DATA_HOME=$config SDL_AUDIODRIVER=dummy \
        /usr/bin/time -v -o "$work/audacious-time.txt" audacious "$(toolkit_flag "$1")" -p -q "$track" \
        > "$work/audacious.log" 2>&1 &
    timer=$!
    started+=("$timer")
    audacious_pid() { pid=$(pgrep -P "$timer" -x audacious) && [ -n "$pid" ]; }
    wait_for 10 audacious_pid || fail "Audacious did not start (see $work/audacious.log)."
    playing_window() { window=$(xdotool search --onlyvisible --pid "$pid" --name minute 2> /dev/null | head -1) && [ -n "$window" ]; }
    wait_for 20 playing_window || fail "Audacious showed no window playing the file."
    at_shown=$(cpu_ticks "$pid")
    local t_shown
    t_shown=$(now)
    xvfb_from=$(cpu_ticks "$xvfb")
    screenshot "audacious-$1"
    # Its CPU as last seen while it ran: quitting after the file is not playing.
    last_cpu=$at_shown last_seen=$t_shown
    audacious_ended() {
        local stat
        xdotool getwindowname "$window" > /dev/null 2>&1 || true
        stat=$(sed 's/.*) //' "/proc/$pid/stat" 2> /dev/null) && [ -n "$stat" ] || return 0
        [ "${stat%% *}" != Z ] || return 0
        last_cpu=$(awk '{print $12 + $13}' <<< "$stat")
        local libs
        libs=$(libraries "$pid")  # none while the process is ending
        [ "$libs" -eq 0 ] || aud_libs=$libs
        last_seen=$(now)
        return 1
    }
    poll=$playing_poll wait_for $((track_seconds + 20)) audacious_ended ||
        fail "Audacious did not end with the file."
    aud_xvfb=$(seconds_of $(($(cpu_ticks "$xvfb") - xvfb_from)))
    aud_playing=$((last_cpu - at_shown))
    aud_span=$(awk -v a="$t_shown" -v b="$last_seen" 'BEGIN {printf "%.2f", b - a}')
    wait "$timer" 2> /dev/null || true
    aud_peak=$(awk -F': ' '/Maximum resident/ {print $2}' "$work/audacious-time.txt")
    stop_started
}

# One run of Audacious in toolkit $1 started with no file, into aud_idle (CPU
# ns over IDLE_SECONDS after two seconds shown) aud_idle_libs.
measure_audacious_idle() {
    local config pid from
    config=$(audacious_config "$1")
    start_display
    XDG_CONFIG_HOME=$config XDG_DATA_HOME=$config SDL_AUDIODRIVER=dummy \
        audacious "$(toolkit_flag "$1")" > "$work/audacious-idle.log" 2>&1 &
    pid=$!
    started+=("$pid")
    shown() { window=$(xdotool search --onlyvisible --pid "$pid" --name '' 2> /dev/null | head -1) && [ -n "$window" ]; }
    wait_for 20 shown || fail "Audacious showed no window (see $work/audacious-idle.log)."
    sleep 2
    from=$(cpu_ns "$pid")
    sleep "$idle_seconds"
    aud_idle=$(($(cpu_ns "$pid") - from))
    aud_idle_libs=$(libraries "$pid")
    stop_started
}

# Milliseconds from process start to the window mapped of the command after
# it, into start_ms: the median of three starts on a fresh X server.
measure_start_up() {
    start_display
    "$stopwatch" 1 "$@" > /dev/null 2>&1 || fail "No window mapped: $*"
    start_ms=$("$stopwatch" 3 "$@" 2> /dev/null | awk '/^median:/ {print $2}')
    stop_started
}

# One run of mpv, into mpv_cpu (seconds) mpv_peak (kB) mpv_elapsed (seconds).
measure_mpv() {
    /usr/bin/time -v -o "$work/mpv-time.txt" mpv --no-config --no-video --ao=null --really-quiet "$track" \
        > "$work/mpv.log" 2>&1 || fail "mpv failed (see $work/mpv.log)."
    awk -F': ' '
        /User time/ {u = $2} /System time/ {s = $2} /Maximum resident/ {m = $2}
        /Elapsed/ {n = split($2, p, ":"); e = 0; for (i = 1; i <= n; i++) e = e * 60 + p[i]}
        END {printf "%.2f %d %.2f\n", u + s, m, e}' "$work/mpv-time.txt" > "$work/mpv-figures.txt"
    read -r mpv_cpu mpv_peak mpv_elapsed < "$work/mpv-figures.txt"
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Per player: CPU s per 30 s playing, Xvfb CPU s meanwhile, peak kB, start to
# window mapped ms, idle CPU s per IDLE_SECONDS, libraries started, played.
printf '%-3s | %-45s | %-45s | %-45s\n' run Melovia "Audacious GTK" "Audacious Qt"
printf '%-3s | %-45s | %-45s | %-45s\n' '' "$(printf '%6s %5s %8s %5s %6s %s' cpu/30s xvfb peak-kB ms idle libs)" '' ''
: > "$work/results.txt"
: > "$work/mpv.txt"
for run in $(seq "$runs"); do
    measure_player
    measure_start_up env -C "$work" TMPDIR="$work/tmp" MELOVIA_AUDIO_OUTPUT=silent "$player"
    mine="$(per $((end_cpu - start_cpu)) "$played" 30) $(seconds_of "$xvfb_cpu") $peak $start_ms $(ns_per "$idle" "$idle_seconds" "$idle_seconds") $libs_started $libs_played"
    for toolkit in gtk qt; do
        measure_audacious "$toolkit"
        config=$(audacious_config "$toolkit")
        measure_start_up env XDG_CONFIG_HOME="$config" XDG_DATA_HOME="$config" SDL_AUDIODRIVER=dummy \
            audacious "$(toolkit_flag "$toolkit")"
        measure_audacious_idle "$toolkit"
        printf -v "$toolkit" '%s' "$(per "$aud_playing" "$aud_span" 30) $aud_xvfb $aud_peak $start_ms $(ns_per "$aud_idle" "$idle_seconds" "$idle_seconds") $aud_idle_libs $aud_libs"
    done
    if [ "${MPV:-0}" = 1 ]; then measure_mpv; echo "$mpv_cpu $mpv_peak" >> "$work/mpv.txt"; fi
    printf '%-3s | %6ss %4ss %8d %4sms %5ss %3d/%-3d | %6ss %4ss %8d %4sms %5ss %3d/%-3d | %6ss %4ss %8d %4sms %5ss %3d/%-3d\n' \
        "$run" $mine $gtk $qt
    echo "$mine $gtk $qt" >> "$work/results.txt"
done

column_median() { awk -v c="$1" '{print $c}' "$work/results.txt" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "n/a"}'; }
row() {  # label, column of the figure for Melovia, unit, goal
    local m g q
    m=$(column_median "$2") g=$(column_median $(($2 + 7))) q=$(column_median $(($2 + 14)))
    printf '| %-36s | %10s | %10s | %10s | %6s | %6s | %-8s |\n' "$1" "$m$3" "$g$3" "$q$3" "$(ratio "$m" "$g")" "$(ratio "$q" "$g")" "$4"
}
echo
echo "Medians of $runs runs, ${track_seconds} s MP3 under Xvfb, interleaved; ratios to Audacious GTK:"
printf '| %-36s | %10s | %10s | %10s | %6s | %6s | %-8s |\n' figure Melovia "Aud. GTK" "Aud. Qt" "M/GTK" "Qt/GTK" goal
row "peak memory while playing" 3 " kB" "<= 1.0"
row "start to window mapped" 4 " ms" "<= 0.5"
row "CPU while playing, per 30 s" 1 " s" "<= 0.7"
row "CPU idle, per ${idle_seconds} s" 5 " s" "0.01 s"
row "X server CPU while playing (whole)" 2 " s" ""
row "shared libraries after start-up" 6 "" ""
row "shared libraries after playing" 7 "" ""
if [ -s "$work/mpv.txt" ]; then
    echo "mpv (no window, null output), medians: CPU $(awk '{print $1}' "$work/mpv.txt" | median) s for the whole file, peak $(awk '{print $2}' "$work/mpv.txt" | median) kB"
fi
