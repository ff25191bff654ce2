// The silent output pulls blocks while something plays and sleeps otherwise.
//
// Threads: the output's thread calls the render function; the test thread
// starts, wakes and stops the output and waits on what render records.
#include "platform/audio/engine/SilentOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace audio {
namespace {

using namespace std::chrono_literals;

// Blocks of one frame: a thread that kept pulling would run up hundreds of
// calls in the few milliseconds the test leaves it after each block (a chance
// to show itself, not a measured time: nothing is asserted about how long
// anything takes).
constexpr int kRate = 48000;
constexpr int kBlockFrames = 1;
constexpr auto kChance = 10ms;

// What the output asked of the render function. The first playingCalls calls
// answer that something plays, the rest that nothing does.
class Renders {
public:
    explicit Renders(std::size_t playingCalls) : playingCalls_(playingCalls) {}
    RenderBlock Function() {
        return [this](std::int16_t*, int, std::int64_t firstFrame) {
            std::lock_guard lock(mutex_);
            firstFrames_.push_back(firstFrame);
            changed_.notify_all();
            return firstFrames_.size() <= playingCalls_;
        };
    }
    // Waits (boundedly) for the count-th call.
    bool WaitForCalls(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return firstFrames_.size() >= count; });
    }
    std::vector<std::int64_t> FirstFrames() {
        std::lock_guard lock(mutex_);
        return firstFrames_;
    }

private:
    const std::size_t playingCalls_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::int64_t> firstFrames_;
};

std::vector<std::int64_t> Count(std::int64_t n) {
    std::vector<std::int64_t> frames;
    for (std::int64_t i = 0; i < n; ++i) frames.push_back(i * kBlockFrames);
    return frames;
}

TEST(SilentOutput, RendersOneBlockPerWakeWhileNothingPlays) {
    Renders renders(0);
    SilentOutput output(kRate, kBlockFrames);
    ASSERT_TRUE(output.Start(renders.Function()));
    ASSERT_TRUE(renders.WaitForCalls(1));
    for (std::size_t wakes = 1; wakes <= 5; ++wakes) {
        std::this_thread::sleep_for(kChance);
        output.Wake();
        ASSERT_TRUE(renders.WaitForCalls(wakes + 1));
    }
    std::this_thread::sleep_for(kChance);
    output.Stop();  // returns although the thread sleeps
    EXPECT_EQ(renders.FirstFrames(), Count(6));
    // The clock rests at the end of the last block played.
    EXPECT_EQ(output.FramesHeard(), 6 * kBlockFrames);
}

TEST(SilentOutput, PullsOnWhilePlayingThenSleepsUntilWoken) {
    Renders renders(50);
    SilentOutput output(kRate, kBlockFrames);
    ASSERT_TRUE(output.Start(renders.Function()));
    ASSERT_TRUE(renders.WaitForCalls(51));  // 50 playing on their own, one that found nothing
    std::this_thread::sleep_for(kChance);
    output.Wake();
    ASSERT_TRUE(renders.WaitForCalls(52));
    std::this_thread::sleep_for(kChance);
    output.Stop();
    EXPECT_EQ(renders.FirstFrames(), Count(52));  // one timeline, no block skipped
}

}  // namespace
}  // namespace audio
