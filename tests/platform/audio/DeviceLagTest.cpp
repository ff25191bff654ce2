#include "platform/audio/engine/DeviceLag.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace audio {
namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 1024;   // frames the output thread hands over at a time
constexpr int kServer = 3836;  // what the sound server holds (87 ms)
constexpr int kRequest = 882;  // it asks for more once this much room is free

struct Stall {
    double at = -1, seconds = 0;  // the output thread stops for this long
};

// A sound server stream fed by an output thread, a millisecond at a time: the
// server plays from its buffer, and once it ran dry it plays silence until the
// buffer is full again; the thread writes its block as room frees up and asks
// DeviceLag before mixing the next one. Returns the frames skipped.
std::int64_t Play(double seconds, Stall stall = {}, double ppm = 0) {
    DeviceLag lag(kRate, kServer / 2, 2 * kRate);
    const auto start = DeviceLag::Clock::now();
    double level = 0, played = 0;
    bool refilling = true;
    int unwritten = 0;  // of the block mixed last
    std::int64_t handed = 0, skipped = 0;
    for (int ms = 0; ms < seconds * 1000; ++ms) {
        const double t = ms / 1000.0;
        const double frames = kRate / 1000.0 * (1 + ppm * 1e-6);
        if (refilling) {
            refilling = level < kServer - kRequest;
        } else if (level >= frames) {
            level -= frames;
            played += frames;
        } else {
            refilling = true;  // ran dry
        }
        if (t >= stall.at && t < stall.at + stall.seconds) continue;
        for (;;) {
            if (unwritten > 0) {
                if (kServer - level < std::min(kRequest, unwritten)) break;
                const double write = std::min<double>(unwritten, kServer - level);
                level += write;
                unwritten -= static_cast<int>(write);
                if (unwritten > 0) break;
            }
            const auto now = start + std::chrono::microseconds(ms * 1000);
            const std::int64_t skip = lag.FramesToSkip(handed, now);
            skipped += skip;
            handed += skip + kBlock;
            unwritten = kBlock;
        }
    }
    return skipped;
}

TEST(DeviceLagTest, SkipsOnlyWhatTheDeviceLost) {
    struct Case {
        const char* what;
        Stall stall;
        double ppm;
        double least, most;
    };
    const Case cases[] = {
        {"steady", {}, 0, 0, 0},
        {"the device's clock 250 ppm fast", {}, 250, 0, 0},
        {"the device's clock 250 ppm slow", {}, -250, 0, 0},
        {"a 60 ms stall: the server still had audio", {.at = 5, .seconds = 0.06}, 0, 0, 0},
        // Dry for about 300 - 87 ms, then silent while the buffer fills again.
        {"a 300 ms stall", {.at = 5, .seconds = 0.3}, 0, (0.213 * kRate) - kRequest,
         (0.213 * kRate) + 2 * kRequest},
        {"a suspended machine", {.at = 5, .seconds = 30}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::int64_t skipped = Play(c.stall.at > 0 ? c.stall.at + c.stall.seconds + 20 : 180, c.stall, c.ppm);
        EXPECT_GE(skipped, c.least) << c.what;
        EXPECT_LE(skipped, c.most) << c.what;
    }
}

TEST(DeviceLagTest, RestartForgetsTheOldRhythm) {
    DeviceLag lag(kRate, kServer / 2, 2 * kRate);
    const auto start = DeviceLag::Clock::now();
    const auto at = [&](int ms) { return start + std::chrono::milliseconds(ms); };
    EXPECT_EQ(0, lag.FramesToSkip(0, at(0)));
    EXPECT_EQ(0, lag.FramesToSkip(kBlock, at(23)));
    lag.Restart();  // paused for a second, then played on: nothing was lost
    for (int block = 2; block < 20; ++block)
        EXPECT_EQ(0, lag.FramesToSkip(block * kBlock, at(1000 + 23 * block)));
}

}  // namespace
}  // namespace audio
