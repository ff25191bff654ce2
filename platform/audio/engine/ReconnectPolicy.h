// How a network stream comes back after its connection drops. FFmpeg's own
// reconnect flags stay off: on a cut body or a server that answers garbage
// they retry thousands of times a minute, and a truncated file never ends.
//
// - Opening (StreamCreateUrl) never retries: any failure there is the answer.
// - A live stream (no known length) reconnects after firstDelay, doubling up
//   to maxDelay (0.25 s, 0.5 s, 1 s, 2 s, 2 s...), and reads "stalled" while it
//   waits; liveGiveUp after the drop with no byte since, it stops and ends.
// - A stream of known length resumes with a range request from the byte it
//   reached, at most resumes times in all; then it ends so the next row starts.
// - A server that answers a range with the body from byte 0 (or with 416) is
//   asked for the whole body instead, and the bytes already played are
//   dropped, so nothing plays twice; it is never asked for a range again.
// - A 4xx answer is final, and so is an answer that is not HTTP (no version
//   in its status line, no content type, no icy- headers).
// - No path sends a request sooner than requestGap after the one before.
#pragma once

#include <chrono>

namespace audio {

struct ReconnectPolicy {
    std::chrono::milliseconds firstDelay{250};
    std::chrono::milliseconds maxDelay{2000};
    std::chrono::milliseconds liveGiveUp{30000};
    int resumes = 3;
    std::chrono::milliseconds requestGap{250};
};

}  // namespace audio
