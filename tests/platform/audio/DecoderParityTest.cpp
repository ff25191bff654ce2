// Our own WAV and MP3 decoders beside the FFmpeg path they replace, on the
// same files: lengths, positions after seeks, and the samples handed out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/audio/engine/Engine.h"
#include "platform/audio/engine/FfmpegDecoder.h"
#include "platform/audio/engine/Mpg123Decoder.h"
#include "platform/audio/engine/WavDecoder.h"
#include "tests/platform/audio/AudioFixtures.h"

extern "C" {
#include <libavutil/log.h>
}

namespace audio::testing {
namespace {

// The output rate both decoders are opened at; the 22.05 and 48 kHz cases are resampled to it.
constexpr int kRate = 44100;
// 2^40 frames, far past any fixture, so ReadSome reads until the decoder stops giving data.
constexpr std::int64_t kAll = std::int64_t{1} << 40;  // frames: to the end

// Little-endian, low byte first, as every RIFF field is written.
void Put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A WAV of a tone, its two channels apart, in any encoding our reader takes.
// tag 1 is integer PCM, 3 float; extensible wraps either in WAVE_FORMAT_EXTENSIBLE.
std::string ToneWav(const Tone& tone, int tag, int bits, bool extensible = false) {
    // Truncated: 1.0 s at 44100 gives 44100 frames.
    const auto frames = static_cast<std::uint32_t>(tone.seconds * tone.rate);
    // Bytes a frame: 2 channels × 16 bits / 8 = 4.
    const int block = tone.channels * bits / 8;
    std::string body;
    for (std::uint32_t f = 0; f < frames; ++f) {
        for (int c = 0; c < tone.channels; ++c) {
            const double t = static_cast<double>(f) / tone.rate;
            // Channel c plays frequency × (c + 1), so swapped channels show up as a difference;
            // the sweep × t / 2 term inside the phase makes the pitch rise by sweep Hz each
            // second, and 0.8 keeps peaks clear of full scale.
            const double v = 0.8 * std::sin(2 * M_PI * (tone.frequency * (c + 1) + tone.sweep * t / 2) * t);
            if (tag == 3 && bits == 32) {
                const float x = static_cast<float>(v);
                std::uint32_t raw;
                std::memcpy(&raw, &x, 4);
                Put(body, raw, 4);
            } else if (tag == 3) {
                std::uint64_t raw;
                std::memcpy(&raw, &v, 8);
                Put(body, raw, 8);
            } else if (bits == 8) {
                // 8-bit WAV samples are unsigned, centred on 128.
                Put(body, static_cast<std::uint8_t>(std::lrint(v * 127) + 128), 1);
            } else {
                // Signed and scaled to 2^(bits-1), e.g. a peak of 0.8 × 32768 ≈ 26214 at 16 bits;
                // Put writes the two's complement low bytes.
                Put(body, static_cast<std::uint64_t>(std::llrint(v * std::ldexp(1.0, bits - 1))), bits / 8);
            }
        }
    }
    std::string fmt;
    Put(fmt, extensible ? 0xFFFE : tag, 2);
    Put(fmt, tone.channels, 2);
    Put(fmt, tone.rate, 4);
    Put(fmt, tone.rate * block, 4);
    Put(fmt, block, 2);
    Put(fmt, bits, 2);
    if (extensible) {
        // The extension's size: valid bits (2) + channel mask (4) + sub-format GUID (16) = 22
        // bytes.
        Put(fmt, 22, 2);
        Put(fmt, bits, 2);
        // The channel mask: front centre for mono, front left and right otherwise.
        Put(fmt, tone.channels == 1 ? 0x4 : 0x3, 4);
        // The sub-format GUID carries the real tag in its first two bytes, followed by its fixed
        // remaining 14 bytes.
        Put(fmt, tag, 2);
        fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string out = "RIFF";
    // The RIFF size counts everything after this field: "WAVE", the fmt chunk's 8-byte header and
    // body, and the data chunk's header and body.
    Put(out, 4 + 8 + fmt.size() + 8 + body.size(), 4);
    out += "WAVEfmt ";
    Put(out, fmt.size(), 4);
    out += fmt + "data";
    Put(out, body.size(), 4);
    return out + body;
}

struct Decoded {
    std::vector<std::int16_t> samples;
    // Stays -1 if no chunk came, which tells an empty read apart from one starting at frame 0.
    std::int64_t firstFrame = -1;
};

// Up to frames output frames from where the decoder stands.
Decoded ReadSome(Decoder& decoder, std::int64_t frames) {
    Decoded out;
    PcmChunk chunk;
    // Stops at End or Failed as well as once enough is read; the last chunk may overshoot, which
    // the resize below trims.
    while (static_cast<std::int64_t>(out.samples.size()) < frames * 2 &&
           decoder.Read(chunk) == DecodeResult::Data) {
        if (out.firstFrame < 0) out.firstFrame = chunk.sourceFrame;
        out.samples.insert(out.samples.end(), chunk.samples.begin(), chunk.samples.end());
    }
    if (static_cast<std::int64_t>(out.samples.size()) > frames * 2) out.samples.resize(frames * 2);
    return out;
}

int MaxDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    int most = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

double RmsDb(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (const std::int16_t s : samples) sum += static_cast<double>(s) * s;
    // Mean square in decibels; the max with 1 avoids dividing by zero on an empty vector and the
    // 1e-9 keeps log10 finite on silence.
    return 10 * std::log10(sum / std::max<std::size_t>(samples.size(), 1) + 1e-9);
}

// The shift, in output frames, that best lines b up with a, within reach.
int BestLag(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b, int reach) {
    int bestLag = 0, best = INT32_MAX;
    // Both windows start reach frames (2 × reach samples) in, so even a lag of -reach stays inside
    // a; count is 20000 samples.
    const std::size_t from = 2 * static_cast<std::size_t>(reach), count = 20000;
    // Too short to compare: INT32_MAX then fails the lag check in the test.
    if (a.size() < from * 2 + count || b.size() < from * 2 + count) return INT32_MAX;
    for (int lag = -reach; lag <= reach; ++lag) {
        // Each frame is two samples here, as ReadSome counts them, so a lag of one frame moves 2
        // samples.
        const auto at = a.begin() + static_cast<std::ptrdiff_t>(from) + 2 * lag;
        const int d = MaxDifference({at, at + count}, {b.begin() + from, b.begin() + from + count});
        // Strictly less, so on a tie the earliest, most negative lag is kept.
        if (d < best) best = d, bestLag = lag;
    }
    return bestLag;
}

TEST(DecoderParityTest, OurDecodersMatchTheFfmpegPath) {
    const struct {
        const char* name;
        std::string bytes;
        int slack;  // in a sample, from FFmpeg's at the output's own rate and after a seek
        bool resampled = false;  // then compared with FFmpeg's by level and lag
    } cases[] = {
        {"16-bit stereo.wav", ToneWav({.seconds = 1.0}, 1, 16), 0},
        {"8-bit mono.wav", ToneWav({.seconds = 1.0, .channels = 1}, 1, 8), 0},
        {"24-bit stereo.wav", ToneWav({.seconds = 1.0}, 1, 24), 0},
        {"32-bit stereo.wav", ToneWav({.seconds = 1.0}, 1, 32), 0},
        {"float stereo.wav", ToneWav({.seconds = 1.0}, 3, 32), 0},
        {"double mono.wav", ToneWav({.seconds = 1.0, .channels = 1}, 3, 64), 0},
        {"extensible 16-bit.wav", ToneWav({.seconds = 1.0}, 1, 16, true), 0},
        {"22.05 kHz mono.wav", ToneWav({.seconds = 1.0, .rate = 22050, .channels = 1, .sweep = 500}, 1, 16), 0, true},
        {"48 kHz stereo.wav", ToneWav({.seconds = 1.0, .rate = 48000, .sweep = 500}, 1, 16), 0, true},
        // Two float decoders of MP3 round the odd sample the other way.
        {"CBR with an Info header.mp3", SineMp3({.seconds = 2.0, .sweep = 500}), 1},
        {"CBR without headers.mp3", SineMp3({.seconds = 2.0, .sweep = 500}, 128000, true), 1},
        {"VBR with a Xing header.mp3", SineMp3({.seconds = 2.0, .sweep = 500}, 0), 1},
        {"VBR without headers.mp3", SineMp3({.seconds = 2.0, .sweep = 500}, 0, true), 1},
        {"22.05 kHz mono.mp3", SineMp3({.seconds = 2.0, .rate = 22050, .channels = 1, .sweep = 500}, 64000), 1, true},
        {"48 kHz stereo.mp3", SineMp3({.seconds = 2.0, .rate = 48000, .sweep = 500}), 1, true},
    };
    av_log_set_level(AV_LOG_QUIET);
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes.empty()) continue;  // encoder missing
        const auto path = folder / c.name;
        WriteFile(path, c.bytes);
        std::string error;
        // The file decoder is chosen by the engine; the assert below requires it to be our WAV or
        // MP3 decoder, not FFmpeg's.
        auto ours = OpenFileDecoder(path, {}, kRate, error);
        auto theirs = FfmpegDecoder::OpenFile(path, kRate, error);
        ASSERT_TRUE(ours && theirs) << error;
        ASSERT_TRUE(dynamic_cast<WavDecoder*>(ours.get()) || dynamic_cast<Mpg123Decoder*>(ours.get()))
            << "not our own decoder";
        EXPECT_EQ(ours->Format().sampleRate, theirs->Format().sampleRate);
        EXPECT_EQ(ours->Format().channels, theirs->Format().channels);
        // Taken before any decoding, then compared at the end with the length known after decoding
        // to the end.
        const std::int64_t announced = ours->LengthFrames();

        const Decoded a = ReadSome(*ours, kAll), b = ReadSome(*theirs, kAll);
        EXPECT_EQ(theirs->LengthFrames(), ours->LengthFrames()) << "decoded to the end";
        // FFmpeg's counts an MP3 encoder's padding, or guesses from the first
        // frame's bit rate, until it has decoded to the end.
        EXPECT_EQ(announced, ours->LengthFrames()) << "announced before decoding";
        if (!c.resampled) {
            EXPECT_EQ(a.samples.size(), b.samples.size());
            EXPECT_LE(MaxDifference(a.samples, b.samples), c.slack);
        } else {
            // Within 64 frames (128 samples) of each other, as two resamplers may differ at the
            // edges.
            EXPECT_NEAR(a.samples.size(), b.samples.size(), 2 * 64);
            EXPECT_NEAR(RmsDb(a.samples), RmsDb(b.samples), 0.1);
            // Searched 96 frames either way; 64 frames at 44100 Hz is about 1.45 ms.
            EXPECT_LE(std::abs(BestLag(a.samples, b.samples, 96)), 64) << "in step within 1.5 ms";
        }

        // Seeks land on the very frame asked for; FFmpeg's MP3 seeks claim to.
        for (const std::int64_t target : {announced / 2, announced / 3 + 7, std::int64_t{0}}) {
            ASSERT_TRUE(ours->Seek(target)) << target;
            const Decoded after = ReadSome(*ours, 4096);
            EXPECT_EQ(target, after.firstFrame);
            if (c.resampled && target != 0) continue;  // the resampler starts afresh
            // Compared with our own decode from the start, not FFmpeg's, so this checks the seek
            // against a straight read.
            const auto from = a.samples.begin() + 2 * target;
            EXPECT_LE(MaxDifference(after.samples, {from, from + static_cast<std::ptrdiff_t>(after.samples.size())}), c.slack)
                << "what a seek to " << target << " gives";
        }
    }
}

// The bytes of a stream from memory, as a network source hands them: a live
// one has no size and cannot seek.
class MemorySource final : public ByteSource {
public:
    MemorySource(std::string bytes, bool live) : bytes_(std::move(bytes)), live_(live) {}
    std::int64_t Read(std::uint8_t* buffer, std::int64_t size) override {
        // What remains; 0 at the end, which readers take as the end of the stream.
        const auto n = std::min<std::int64_t>(size, static_cast<std::int64_t>(bytes_.size()) - at_);
        std::memcpy(buffer, bytes_.data() + at_, static_cast<std::size_t>(n));
        at_ += n;
        return n;
    }
    bool Seek(std::int64_t offset) override {
        // Counts refused attempts too, so the test can show a live stream was never asked to seek.
        ++seeks;
        // A live source refuses every seek; an offset equal to the size is allowed and lands at
        // the end.
        if (live_ || offset > static_cast<std::int64_t>(bytes_.size())) return false;
        at_ = offset;
        return true;
    }
    std::int64_t Position() const override { return at_; }
    std::int64_t Size() const override { return live_ ? -1 : static_cast<std::int64_t>(bytes_.size()); }
    int seeks = 0;

private:
    const std::string bytes_;
    const bool live_;
    std::int64_t at_ = 0;
};

TEST(DecoderParityTest, Mp3StreamsOverAByteSource) {
    const std::string mp3 = SineMp3({.seconds = 2.0, .sweep = 500});
    if (mp3.empty()) GTEST_SKIP() << "libmp3lame encoder missing";
    for (const bool live : {true, false}) {
        SCOPED_TRACE(live ? "live" : "of known size");
        auto source = std::make_unique<MemorySource>(mp3, live);
        MemorySource& bytes = *source;
        auto guard = std::make_shared<NetworkGuard>();
        std::string error;
        auto decoder = OpenMp3Stream(std::move(source), guard, kRate, error);
        ASSERT_TRUE(decoder) << error;
        EXPECT_TRUE(decoder->IsNetworkStream());
        // 2 s at 44100 Hz is 88200 frames; a live stream's length is unknown (-1).
        EXPECT_EQ(live ? -1 : 88200, decoder->LengthFrames());
        EXPECT_EQ(!live, decoder->Seek(44100));
        const Decoded heard = ReadSome(*decoder, 1024);
        // The live seek failed, so reading starts from frame 0.
        EXPECT_EQ(live ? 0 : 44100, heard.firstFrame);
        if (live) {
            EXPECT_EQ(0, bytes.seeks) << "a live stream is only read";
        }
        // The decoder's Interrupt must reach the guard shared with the source, and every later
        // Read must fail.
        decoder->Interrupt();
        EXPECT_TRUE(guard->Interrupted()) << "the source's own interrupt is pulled";
        PcmChunk chunk;
        EXPECT_EQ(DecodeResult::Failed, decoder->Read(chunk));
    }
}

}  // namespace
}  // namespace audio::testing
