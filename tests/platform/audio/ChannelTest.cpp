/*
 * Tests Channel against three stub decoders: one that hands 512-frame chunks of a constant 16000
 * forever, one whose Read ends at once while claiming a huge length, and one that hands its whole
 * short file in a single chunk. Each test builds a Channel at 44100 Hz, plays it, lets its decode
 * thread queue frames, then mixes blocks into an interleaved stereo float buffer at rising output
 * frame numbers. The checks cover MixInto's more-to-come answer, the volume glide across one
 * block, and that byte lengths and positions stay in range.
 */
#include "platform/audio/engine/Channel.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tests/platform/audio/EngineTesting.h"

namespace audio::testing {
namespace {

using namespace std::chrono_literals;

// Endless steady samples of one value, at the output's own rate.
class SteadyDecoder final : public Decoder {
public:
    SourceFormat Format() const override { return {44100, 2}; }
    bool IsNetworkStream() const override { return false; }
    std::int64_t LengthFrames() const override { return -1; }
    DecodeResult Read(PcmChunk& chunk) override {
        chunk.sourceFrame = next_;
        // Interleaved stereo: 1024 samples make 512 frames, and at full volume each one reaches
        // the mix unscaled as 16000.0f.
        chunk.samples.assign(2 * 512, 16000);
        // The next chunk starts where this one ended, so source frames run 0, 512, 1024 and so on
        // until Seek moves them.
        next_ += 512;
        return DecodeResult::Data;
    }
    bool Seek(std::int64_t frame) override {
        next_ = frame;
        return true;
    }
    void Interrupt() override {}

private:
    std::int64_t next_ = 0;
};

// A damaged header's length: nearly as many frames as 64 bits count.
class EndlessClaimDecoder final : public Decoder {
public:
    SourceFormat Format() const override { return {44100, 2}; }
    bool IsNetworkStream() const override { return false; }
    // About 4.6e18 frames; at 4 bytes a frame that is past the int64 range, which is what the last
    // test checks Channel copes with.
    std::int64_t LengthFrames() const override { return std::numeric_limits<std::int64_t>::max() / 2; }
    DecodeResult Read(PcmChunk&) override { return DecodeResult::End; }
    bool Seek(std::int64_t) override { return true; }
    void Interrupt() override {}
};

// Mixes one whole block once the decode thread has queued it, so a slow
// decode thread never leaves the block half mixed.
std::vector<float> MixBlock(Channel& channel, std::int64_t first, int frames = 1024) {
    std::vector<float> mix(2 * frames, 0.0f);
    // The wait's result is ignored: if nothing is queued after 1 s, whatever is there gets mixed
    // and the test's own checks fail.
    WaitFor([&] { return channel.QueuedFrames() >= frames; }, 1s);
    channel.MixInto(mix.data(), frames, first);
    return mix;
}

// A file of frames frames of one value.
class ShortDecoder final : public Decoder {
public:
    explicit ShortDecoder(std::int64_t frames) : frames_(frames) {}
    SourceFormat Format() const override { return {44100, 2}; }
    bool IsNetworkStream() const override { return false; }
    std::int64_t LengthFrames() const override { return frames_; }
    DecodeResult Read(PcmChunk& chunk) override {
        if (done_) return DecodeResult::End;
        done_ = true;
        chunk.sourceFrame = 0;
        chunk.samples.assign(static_cast<std::size_t>(2 * frames_), 1000);
        return DecodeResult::Data;
    }
    bool Seek(std::int64_t) override {
        // Clearing done_ hands the single chunk out again, which is what lets SetPosition(0) in
        // the first test bring back something to play.
        done_ = false;
        return true;
    }
    void Interrupt() override {}

private:
    const std::int64_t frames_;
    bool done_ = false;
};

// What lets the output sleep: a channel tells whether it has more to play.
TEST(ChannelTest, MixingTellsWhetherMoreIsToCome) {
    Channel channel(std::make_unique<ShortDecoder>(1500), 44100);
    std::vector<float> mix(2 * 1024, 0.0f);
    EXPECT_FALSE(channel.MixInto(mix.data(), 1024, 0)) << "stopped";
    channel.Play(false, 0);
    // All 1500 frames queued before mixing, so the mixes below never race the decode thread.
    ASSERT_TRUE(WaitFor([&] { return channel.QueuedFrames() == 1500; }, 1s));
    channel.Pause(0);
    EXPECT_FALSE(channel.MixInto(mix.data(), 1024, 0)) << "paused";
    channel.Play(false, 0);
    // 1500 - 1024 leaves 476 frames, so the channel still has more to play.
    EXPECT_TRUE(channel.MixInto(mix.data(), 1024, 0)) << "476 frames left";
    channel.MixInto(mix.data(), 1024, 1024);  // the last of it, whether or not the end is known yet
    // Waits up to 1 s for Activity, asked at a far later output frame, to report 0 once the
    // decoder's end is reached and the audio played out.
    ASSERT_TRUE(WaitFor([&] { return channel.Activity(1 << 20) == 0; }, 1s));
    EXPECT_FALSE(channel.MixInto(mix.data(), 1024, 2048)) << "played out";
    ASSERT_TRUE(channel.SetPosition(0));
    EXPECT_TRUE(channel.MixInto(mix.data(), 1024, 3072)) << "sought back: more to come";
}

TEST(ChannelTest, VolumeGlidesAcrossTheNextBlock) {
    Channel channel(std::make_unique<SteadyDecoder>(), 44100);
    channel.Play(false, 0);
    EXPECT_EQ(16000.0f, MixBlock(channel, 0)[0]) << "full volume at first";

    channel.SetVolume(0.0f);
    const std::vector<float> glide = MixBlock(channel, 1024);
    // Each frame's left sample is strictly below the one before, so the gain falls every frame
    // rather than in steps.
    for (int i = 1; i < 1024; ++i) ASSERT_LT(glide[2 * i], glide[2 * (i - 1)]) << "step at " << i;
    // The first frame already has 1023/1024 of full gain: 16000 × 1023 / 1024 = 15984.375, falling
    // by 1/1024 each frame to 0 at frame 1023.
    EXPECT_NEAR(16000.0f * 1023 / 1024, glide[0], 1.0f) << "no jump at the start";
    EXPECT_EQ(0.0f, glide[2 * 1023]) << "silent by the block's end";

    const std::vector<float> after = MixBlock(channel, 2048);
    EXPECT_EQ(0.0f, *std::max_element(after.begin(), after.end()));
    // Position is in bytes: 3 blocks × 1024 frames × 4 bytes (16-bit stereo) = 12288.
    EXPECT_EQ(3 * 1024 * 4, channel.Position(3 * 1024)) << "silence still counts as played";
}

TEST(ChannelTest, AClaimedLengthPastEveryByteCountStaysInRange) {
    Channel channel(std::make_unique<EndlessClaimDecoder>(), 44100);
    const std::int64_t length = channel.Length();
    EXPECT_GT(length, std::numeric_limits<std::int64_t>::max() / 2);
    // A multiple of 4, so the length still ends on a whole frame.
    EXPECT_EQ(0, length % 4);
    // Seeking to the very end must work, and the position read back must not come out negative.
    EXPECT_TRUE(channel.SetPosition(length));
    EXPECT_GE(channel.Position(0), 0);
}

}  // namespace
}  // namespace audio::testing
