#include <gtest/gtest.h>

#include <random>

#include "tests/platform/audio/EngineTesting.h"

namespace audio::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kCallBound = 3s;  // generous: a damaged file must never hold the window for long

struct Original {
    const char* extension;
    std::string bytes;
};

// One damaged copy: a few flipped bits, a cut end, or a run of zeros.
std::string Mutate(std::string bytes, std::mt19937& random) {
    auto below = [&random](std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    switch (below(3)) {
        case 0: {
            // Headers hold the lengths and counts a parser trusts: aim half the flips there.
            const std::size_t flips = 1 + below(16);
            for (std::size_t i = 0; i < flips; ++i) {
                const std::size_t at = below(2) == 0
                                           ? below(std::min<std::size_t>(bytes.size(), 64))
                                           : below(bytes.size());
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << below(8)));
            }
            break;
        }
        case 1:
            bytes.resize(below(bytes.size()));
            break;
        default: {
            const std::size_t from = below(bytes.size());
            const std::size_t length = 1 + below(std::max<std::size_t>(bytes.size() / 4, 1));
            std::fill(
                bytes.begin() + static_cast<std::ptrdiff_t>(from),
                bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), from + length)),
                '\0');
            break;
        }
    }
    return bytes;
}

// Runs call and checks it came back within kCallBound.
template <typename Call>
auto Bounded(const char* what, Call call) {
    const auto started = Clock::now();
    auto result = call();
    EXPECT_LT(Clock::now() - started, kCallBound) << what;
    return result;
}

// The output plays 30 ms of what the decoder has by then, waiting a little
// for it as real time would; a decoder that takes longer is no fault here.
void PlayBriefly(Engine& engine, ManualOutput& output, Handle h) {
    DecoderAhead(engine, h, 500ms);
    EXPECT_GE(output.Advance(FramesIn(30ms)), 0) << "the output's render did not come back";
}

// Opens, plays briefly, seeks and frees path; true when it opened. Every call
// must come back within kCallBound.
bool Exercise(Engine& engine, ManualOutput& output, const std::string& path) {
    const Handle h = Bounded("open", [&] { return engine.StreamCreateFile(path); });
    if (h == 0) return false;  // refusing it is fine; hanging or crashing is not
    Bounded("play", [&] { return engine.ChannelPlay(h, false); });
    PlayBriefly(engine, output, h);
    const std::int64_t length = Bounded("length", [&] { return engine.ChannelGetLength(h); });
    Bounded("seek",
            [&] { return engine.ChannelSetPosition(h, std::max<std::int64_t>(length / 2, 0)); });
    PlayBriefly(engine, output, h);
    Bounded("state", [&] { return engine.ChannelIsActive(h); });
    Bounded("position", [&] { return engine.ChannelGetPosition(h); });
    EXPECT_TRUE(Bounded("free", [&] { return engine.StreamFree(h); }));
    return true;
}

TEST(BrokenMediaTest, DamagedFilesOpenPlaySeekAndFreeWithinBounds) {
    std::vector<Original> originals = {
        {"wav", SineWav({.seconds = 0.5})},
        {"mp3", SineMp3({.seconds = 0.5})},
        {"ogg", SineEncoded({.seconds = 0.5}, "libvorbis", "ogg")},
        {"flac", SineEncoded({.seconds = 0.5}, "flac", "flac")},
        {"mid", OneNoteMidi(0.5)},
    };
    std::erase_if(originals, [](const Original& o) { return o.bytes.empty(); });
    ASSERT_GE(originals.size(), 3u) << "too few encoders to make fixtures with";

    TempFolder folder;
    ManualOutput* output = nullptr;
    auto engine = ManualEngine(&output);
    std::mt19937 random(20261212);
    const int perOriginal = 50 / static_cast<int>(originals.size());
    int opened = 0;
    for (const Original& original : originals) {
        for (int i = 0; i < perOriginal; ++i) {
            const std::string name = "mutant-" + std::to_string(i) + "." + original.extension;
            SCOPED_TRACE(name);
            WriteFile(folder / name, Mutate(original.bytes, random));
            if (Exercise(*engine, *output, (folder / name).string())) ++opened;
        }
    }
    std::printf("%d of %d damaged files opened\n", opened,
                perOriginal * static_cast<int>(originals.size()));
}

TEST(BrokenMediaTest, HeadersThatClaimTooMuchAreBoundedToo) {
    struct Case {
        const char* name;
        std::size_t offset;  // into a 16-bit stereo WAV's header
        int bytes;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"a sample rate of 33.6 MHz", 24, 4, 0x0200AC44},  // resampling from it takes seconds
        {"65,535 channels", 22, 2, 0xFFFF},
        {"a block of 65,535 bytes", 32, 2, 0xFFFF},
        {"a data chunk of 4 GiB", 40, 4, 0xFFFFFFFF},
    };
    TempFolder folder;
    ManualOutput* output = nullptr;
    auto engine = ManualEngine(&output);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = SineWav({.seconds = 0.5});
        for (int i = 0; i < c.bytes; ++i)
            bytes[c.offset + i] = static_cast<char>((c.value >> (8 * i)) & 0xFF);
        WriteFile(folder / "damaged.wav", bytes);
        Exercise(*engine, *output, (folder / "damaged.wav").string());
    }
}

}  // namespace
}  // namespace audio::testing
