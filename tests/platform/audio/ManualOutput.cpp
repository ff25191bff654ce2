/*
 * Runs an audio output whose clock moves only when Advance is called. Start launches Run on a
 * thread of its own, which renders a block whenever rendered_ has not passed now_. Advance moves
 * now_ on and waits on the same condition variable until rendered_ passes it. All counts and
 * stopping_ live under mutex_, and changed_ wakes whichever side waits.
 */
#include "tests/platform/audio/ManualOutput.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace audio::testing {

ManualOutput::ManualOutput(int rate, int blockFrames) : rate_(rate), blockFrames_(blockFrames) {}

ManualOutput::~ManualOutput() {
    Stop();
}

bool ManualOutput::Start(RenderBlock render) {
    // A second Start while the thread lives is refused.
    if (thread_.joinable()) return false;
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
        now_ = 0;
        rendered_ = 0;
    }
    thread_ = std::thread([this, render = std::move(render)] { Run(render); });
    return true;
}

void ManualOutput::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::int64_t ManualOutput::FramesHeard() const {
    std::lock_guard lock(mutex_);
    // Nothing is heard past what was handed out, as the real outputs' clocks
    // stop at the end of the current block.
    return std::min(now_, rendered_);
}

std::int64_t ManualOutput::FramesToNextBlock() const {
    std::lock_guard lock(mutex_);
    // With now_ at 1500 and two 1024-frame blocks rendered (2048) this gives 548.
    return std::max<std::int64_t>(rendered_ - now_, 0);
}

int ManualOutput::Advance(std::int64_t frames, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable() || stopping_) return -1;
    now_ += std::max<std::int64_t>(frames, 0);
    peak_ = 0;
    changed_.notify_all();
    // Advance(3000) from the start has the blocks at 1024 and 2048 rendered and returns once
    // rendered_ reaches 3072.
    if (!changed_.wait_for(lock, limit, [this] { return stopping_ || rendered_ > now_; })) return -1;
    return stopping_ ? -1 : peak_;
}

void ManualOutput::Run(RenderBlock render) {
    std::vector<std::int16_t> block(static_cast<std::size_t>(blockFrames_) * kOutputChannels);
    std::unique_lock lock(mutex_);
    for (;;) {
        // A block is rendered when its time begins: the first one at once.
        changed_.wait(lock, [this] { return stopping_ || rendered_ <= now_; });
        if (stopping_) return;
        const std::int64_t first = rendered_;
        // render runs without the lock, so FramesHeard and FramesToNextBlock can answer other
        // threads meanwhile.
        lock.unlock();
        render(block.data(), blockFrames_, first);
        int peak = 0;
        for (const std::int16_t sample : block) peak = std::max(peak, std::abs(int{sample}));
        lock.lock();
        peak_ = std::max(peak_, peak);
        rendered_ += blockFrames_;
        changed_.notify_all();
    }
}

}  // namespace audio::testing
