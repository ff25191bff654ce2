/*
 * Paces a render function by the steady clock on a thread of its own, with no device behind it.
 * Start launches Run, which renders one block, marks it in clock_ for FramesHeard, then sleeps
 * until that block's due time. Stop and Wake reach Run through stopMutex_ and stopWake_: stopping_
 * ends the loop, and woken_ resumes it after a render returned false.
 */
#include "platform/audio/engine/SilentOutput.h"

#include <algorithm>
#include <vector>

namespace audio {

SilentOutput::SilentOutput(int rate, int blockFrames)
    : rate_(rate), blockFrames_(blockFrames), clock_(rate) {}

SilentOutput::~SilentOutput() {
    Stop();
}

bool SilentOutput::Start(RenderBlock render) {
    // A second Start while the thread still exists is refused, since assigning over a joinable
    // std::thread would terminate the program.
    if (thread_.joinable()) return false;
    {
        std::lock_guard lock(stopMutex_);
        // Cleared under the lock so that a Start after a Stop runs, instead of its thread
        // returning at the first wait.
        stopping_ = false;
    }
    thread_ = std::thread([this, render = std::move(render)] { Run(render); });
    return true;
}

void SilentOutput::Stop() {
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopWake_.notify_all();
    // The joinable check lets Stop run twice, as the destructor does after an explicit Stop.
    if (thread_.joinable()) thread_.join();
}

void SilentOutput::Wake() {
    {
        std::lock_guard lock(stopMutex_);
        woken_ = true;
    }
    stopWake_.notify_all();
}

std::int64_t SilentOutput::FramesHeard() const {
    return clock_.FrameNow(blockFrames_).value_or(0);
}

void SilentOutput::Run(RenderBlock render) {
    using Clock = std::chrono::steady_clock;
    const auto blockDuration = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(blockFrames_) / rate_));
    std::vector<std::int16_t> block(static_cast<std::size_t>(blockFrames_) * kOutputChannels);
    std::int64_t nextFrame = 0;
    auto due = Clock::now();
    for (;;) {
        const bool playing = render(block.data(), blockFrames_, nextFrame);
        clock_.BlockStarted(nextFrame);
        nextFrame += blockFrames_;
        due += blockDuration;
        // After a long stall (a suspended machine) pick up from now instead of rushing.
        if (Clock::now() - due > 4 * blockDuration) due = Clock::now();
        std::unique_lock lock(stopMutex_);
        // wait_until returns the predicate, which is true only once Stop has set stopping_; a
        // timeout goes on to the next block.
        if (stopWake_.wait_until(lock, due, [this] { return stopping_; })) return;
        if (!playing) {
            // The block just played out; the clock stays at its end meanwhile.
            stopWake_.wait(lock, [this] { return stopping_ || woken_; });
            if (stopping_) return;
            // The pace restarts from the wake-up, not from the old due time that the idle wait
            // left behind.
            due = Clock::now();
        }
        // A Wake that came while blocks were playing is dropped here, so it cannot end a later
        // idle wait at once.
        woken_ = false;
    }
}

}  // namespace audio
