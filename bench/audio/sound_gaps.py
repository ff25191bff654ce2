#!/usr/bin/env python3
"""Helpers for sound-server.sh.

  record OUT.raw TIMES.txt      copies a raw recording from stdin to OUT.raw
                                and notes when each piece arrived (wall clock)
  stalls OUT.txt                notes every oversleep of 30 ms or more of a
                                2 ms sleep (run it at real-time priority: then
                                only a stall of the whole host delays it)
  analyse OUT.raw TIMES.txt RETURN_TIME STALLS.txt SECONDS
                                prints the gaps in a recording of SECONDS of
                                997 Hz left and 1,499 Hz right (16-bit stereo,
                                44.1 kHz) from its first sound on, and the
                                first-sample latency after RETURN_TIME
"""
import sys
import time

RATE = 44100
FREQS = (997.0, 1499.0)
WINDOW = 2048          # frames per fitted piece
ZERO_RUN = 16          # this many zero frames in a row is a gap, not a crossing
RESIDUAL = 0.02        # a residual beyond this share of the amplitude is a gap
MERGE_SECONDS = 0.1    # findings closer than this are one gap


def record(out_path, times_path):
    import signal
    # Stopped with TERM: leave through the with blocks so both files are whole.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    total = 0
    with open(out_path, "wb") as out, open(times_path, "w") as times:
        while True:
            piece = sys.stdin.buffer.read1(65536)
            if not piece:
                break
            out.write(piece)
            total += len(piece)
            times.write(f"{total} {time.time():.6f}\n")


def stalls(out_path):
    with open(out_path, "w", buffering=1) as out:
        last = time.monotonic()
        while True:
            time.sleep(0.002)
            now = time.monotonic()
            if now - last >= 0.030:
                out.write(f"{time.time() - (now - last):.6f} {1000 * (now - last):.1f}\n")
            last = now


def wall_time_of(frame, arrivals):
    """When frame arrived at the recorder: the piece holding it, less the frames after it."""
    import bisect
    byte = (frame + 1) * 4
    i = bisect.bisect_left(arrivals, (byte, 0.0))
    i = min(i, len(arrivals) - 1)
    total, at = arrivals[i]
    return at - (total - byte) / 4 / RATE


def analyse(raw_path, times_path, return_time, stalls_path, track_seconds):
    import numpy as np

    samples = np.fromfile(raw_path, dtype="<i2")
    frames = samples[: len(samples) // 2 * 2].reshape(-1, 2).astype(np.float64)
    arrivals = [tuple(float(x) for x in line.split()) for line in open(times_path)]
    arrivals = [(int(a), b) for a, b in arrivals]
    host_stalls = []
    try:
        host_stalls = [tuple(float(x) for x in line.split()) for line in open(stalls_path)]
    except OSError:
        pass

    sounding = np.flatnonzero(np.any(frames != 0, axis=1))
    if len(sounding) == 0:
        print("  nothing was heard")
        return
    first = int(sounding[0])
    # Where the track ends: the first silence of 50 ms after three quarters of it.
    from_frame = first + int(track_seconds * RATE * 3 / 4)
    quiet = np.all(frames[from_frame:] == 0, axis=1).astype(np.int8)
    quiet_edges = np.diff(np.concatenate(([0], quiet, [0])))
    quiet_starts, quiet_ends = np.flatnonzero(quiet_edges == 1), np.flatnonzero(quiet_edges == -1)
    long_silence = quiet_starts[quiet_ends - quiet_starts >= RATE // 20]
    sounded = (len(long_silence) and (long_silence[0] + from_frame - first) / RATE) or None
    # The track only: the player may go on to play it again.
    last = min(int(sounding[-1]), first + int(track_seconds * RATE) - 1)
    latency_ms = 1000 * (wall_time_of(first, arrivals) - return_time)
    played = frames[first : last + 1]
    seconds = len(played) / RATE

    findings = []  # (frame, what)
    # Runs of silent frames inside the played part.
    silent = np.all(played == 0, axis=1).astype(np.int8)
    edges = np.diff(np.concatenate(([0], silent, [0])))
    starts, ends = np.flatnonzero(edges == 1), np.flatnonzero(edges == -1)
    for s, e in zip(starts, ends):
        if e - s >= ZERO_RUN:
            findings.append((s, f"{e - s} silent frames"))
    # Residuals after fitting each channel's sine piece by piece.
    pieces = len(played) // WINDOW
    t = np.arange(WINDOW) / RATE
    worst = 0.0
    for channel, freq in enumerate(FREQS):
        basis = np.stack([np.sin(2 * np.pi * freq * t), np.cos(2 * np.pi * freq * t), np.ones(WINDOW)], axis=1)
        # sin and cos together fit any phase, so one basis serves every piece.
        x = played[: pieces * WINDOW, channel].reshape(pieces, WINDOW)
        fitted = (x @ np.linalg.pinv(basis).T) @ basis.T
        amplitude = np.sqrt(2 * np.mean(fitted ** 2, axis=1)) + 1e-9
        residual = np.max(np.abs(x - fitted), axis=1) / amplitude
        # The first and last pieces hold the track's own start and end.
        residual[0] = residual[-1] = 0
        worst = max(worst, float(np.median(residual)))
        for p in np.flatnonzero(residual > RESIDUAL):
            findings.append((p * WINDOW, f"residual {residual[p]:.2f} of the amplitude, channel {channel}"))
    findings.sort()
    gaps = []
    for frame, what in findings:
        if gaps and frame - gaps[-1][0] < MERGE_SECONDS * RATE:
            continue
        gaps.append((frame, what))

    on_stall = 0
    for frame, what in gaps:
        at = wall_time_of(first + frame, arrivals)
        near = [s for s in host_stalls if abs(s[0] - at) < 1.0]
        if near:
            on_stall += 1
        stall = f"; host stall of {near[0][1]:.0f} ms nearby" if near else ""
        print(f"  gap at {frame / RATE:8.3f} s: {what}{stall}")
    print(f"  played {seconds:.2f} s; gaps {len(gaps)} ({len(gaps) / seconds * 60:.2f} per minute), "
          f"{on_stall} of them at a host stall; host stalls >= 30 ms: {len(host_stalls)}")
    print(f"  usual residual {worst:.4f} of the amplitude; the {track_seconds:.0f} s track sounded "
          + (f"{sounded:.3f} s" if sounded else "to the end of the recording"))
    print(f"  first sample {latency_ms:.0f} ms after Return")


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "record":
        record(sys.argv[2], sys.argv[3])
    elif command == "stalls":
        stalls(sys.argv[2])
    elif command == "analyse":
        analyse(sys.argv[2], sys.argv[3], float(sys.argv[4]), sys.argv[5], float(sys.argv[6]))
    else:
        sys.exit(__doc__)
