// How far a sound device has fallen behind the wall clock, told from when it
// asks for audio. A sound server whose stream runs dry (the player stalled
// longer than the buffer lasts) plays silence and then the rest of the audio
// late by as long as it went without; skipping that much audio keeps the
// stream on time, as a device that simply loses the frames would.
//
// Not thread-safe: the output's own thread alone uses it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace audio {

class DeviceLag {
public:
    using Clock = std::chrono::steady_clock;

    // tolerance: how far below its usual lead the handed count may dip (the
    // device's own request rhythm) before it counts; longest: a longer loss
    // is a suspended machine, which picks up where it left off instead.
    DeviceLag(int rate, std::int64_t tolerance, std::int64_t longest);

    // handed: frames handed to the device so far, as it asks for more at now.
    // Returns the frames to skip so the audio stays on time (mostly 0).
    std::int64_t FramesToSkip(std::int64_t handed, Clock::time_point now);
    // The device starts afresh (after a pause): forget what was learnt.
    void Restart();

private:
    const int rate_;
    const std::int64_t tolerance_;
    const std::int64_t longest_;
    std::optional<Clock::time_point> start_;
    std::int64_t handedAtStart_ = 0;
    Clock::time_point last_{};
    double usualLead_ = 0;  // the highest lead, lowered slowly for clock drift
    // A shortfall beyond tolerance: since when, and the least seen since.
    std::optional<Clock::time_point> shortSince_;
    std::int64_t leastShortfall_ = 0;
};

}  // namespace audio
