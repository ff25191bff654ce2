#include "platform/audio/engine/DeviceLag.h"

#include <gtest/gtest.h>

#include <cmath>

namespace audio {
namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 4096;

// A device that asks for kBlock frames at a time: first three at once (it
// fills its buffer), then one a block's duration apart, each request moved to
// the sound server's own period (1,166 frames) as a real one is.
struct Device {
    double ppm = 0;               // how much faster the device's clock runs
    int lateRequest = -1;         // this request comes lateBy seconds late...
    double lateBy = 0;
    double silenceAfter = 0;      // ...and from it on all come this much later
};

std::int64_t TotalSkipped(const Device& device, int requests = 2000) {
    DeviceLag lag(kRate, kBlock / 2, 2 * kRate);
    const auto start = DeviceLag::Clock::now();
    std::int64_t handed = 0, skipped = 0;
    for (int k = 0; k < requests; ++k) {
        const double playedFrames = std::max(0, k - 2) * static_cast<double>(kBlock);
        double seconds = std::ceil(playedFrames / 1166) * 1166 / kRate / (1 + device.ppm * 1e-6);
        if (device.lateRequest >= 0 && k >= device.lateRequest) seconds += device.silenceAfter;
        if (k == device.lateRequest) seconds += device.lateBy;
        const auto now = start + std::chrono::duration_cast<DeviceLag::Clock::duration>(
                                     std::chrono::duration<double>(seconds));
        const std::int64_t skip = lag.FramesToSkip(handed, now);
        skipped += skip;
        handed += skip + kBlock;
    }
    return skipped;
}

TEST(DeviceLagTest, SkipsOnlyWhatTheDeviceLost) {
    struct Case {
        const char* what;
        Device device;
        std::int64_t least, most;
    };
    const Case cases[] = {
        {"steady", {}, 0, 0},
        {"a clock 250 ppm fast, for three minutes", {.ppm = 250}, 0, 0},
        {"a clock 250 ppm slow", {.ppm = -250}, 0, 0},
        {"this thread 60 ms late once, the device still full", {.lateRequest = 100, .lateBy = 0.06}, 0, 0},
        {"the device ran dry and played 100 ms of silence",
         {.lateRequest = 100, .lateBy = 0.05, .silenceAfter = 0.1}, 4410 - 1166, 4410 + 1166},
        {"a suspended machine", {.lateRequest = 100, .silenceAfter = 30.0}, 0, 0},
    };
    for (const Case& c : cases) {
        const std::int64_t skipped = TotalSkipped(c.device);
        EXPECT_GE(skipped, c.least) << c.what;
        EXPECT_LE(skipped, c.most) << c.what;
    }
}

TEST(DeviceLagTest, RestartForgetsTheOldRhythm) {
    DeviceLag lag(kRate, kBlock / 2, 2 * kRate);
    const auto start = DeviceLag::Clock::now();
    EXPECT_EQ(0, lag.FramesToSkip(0, start));
    EXPECT_EQ(0, lag.FramesToSkip(kBlock, start + std::chrono::milliseconds(93)));
    lag.Restart();  // paused for a second, then played on: nothing was lost
    EXPECT_EQ(0, lag.FramesToSkip(2 * kBlock, start + std::chrono::milliseconds(1093)));
    EXPECT_EQ(0, lag.FramesToSkip(3 * kBlock, start + std::chrono::milliseconds(1186)));
    EXPECT_EQ(0, lag.FramesToSkip(4 * kBlock, start + std::chrono::milliseconds(1279)));
}

}  // namespace
}  // namespace audio
