/*
 * Tests file streams on the engine: opening, length and byte arithmetic, play, pause, seek,
 * spectrum, damaged input, names and MIDI. Most tests use a fixture engine on a ManualOutput,
 * where time moves only when the test calls Listen. Every position is therefore checked against
 * the frames the output has actually taken, and does not depend on scheduling. A single test uses
 * the silent output and the steady clock to show real-time pace. The MIDI tests skip when no
 * soundfont can be found.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/audio/CreateAudioEngine.h"
#include "platform/audio/engine/MidiDecoder.h"
#include "platform/text/Cp1251.h"
#include "tests/platform/audio/EngineTesting.h"

namespace audio::testing {
namespace {

using text::operator""_cp1251;
using namespace std::chrono_literals;

// Each test gets a fresh temporary folder and a fresh engine with a manual clock.
class FileStreamTest : public ::testing::Test {
protected:
    // The path as the program holds it (Windows-1251; these names are ASCII).
    std::string Write(const std::string& name, const std::string& bytes) {
        WriteFile(folder_ / name, bytes);
        return (folder_ / name).string();
    }
    Handle Open(const std::string& name, const std::string& bytes) {
        return engine_->StreamCreateFile(Write(name, bytes));
    }
    // The output's clock moves on by frames (or a time); the loudest sample handed over.
    int Listen(Handle h, std::int64_t frames) {
        // The helper returns -1 when a block was not ready in time; EXPECT lets the test go on and
        // report the failure, and the -1 is passed back.
        const int loudest = testing::Listen(*engine_, *output_, h, frames);
        EXPECT_GE(loudest, 0) << "the decoder or the output fell behind";
        return loudest;
    }
    int Listen(Handle h, std::chrono::milliseconds time) { return Listen(h, FramesIn(time)); }
    // Listens until the stream reads stopped, for limit of output time at the most.
    bool ListenUntilStopped(Handle h, std::chrono::milliseconds limit) {
        return testing::ListenUntilStopped(*engine_, *output_, h, limit);
    }
    std::int64_t Heard() const { return output_->FramesHeard(); }

    // Members are built in the order they are declared. output_ has to be null before ManualEngine
    // stores the new output in it, and engine_ is destroyed before folder_ removes the files it
    // may still hold open.
    TempFolder folder_;
    ManualOutput* output_ = nullptr;
    std::unique_ptr<Engine> engine_ = ManualEngine(&output_);
};

TEST_F(FileStreamTest, EveryCallOnNoneOrAFreedHandleFailsWithoutEffect) {
    // This test uses a separately created engine, so the calls before Init can be checked.
    auto engine = CreateAudioEngine();
    const std::string path = Write("tone.wav", SineWav({.seconds = 0.2}));
    EXPECT_EQ(0u, engine->StreamCreateFile(path)) << "before Init";
    ASSERT_TRUE(engine->Init(0, 44100));
    const Handle freed = engine->StreamCreateFile(path);
    ASSERT_NE(0u, freed);
    EXPECT_TRUE(engine->StreamFree(freed));
    const Handle other = engine->StreamCreateFile(path);
    ASSERT_NE(0u, other);
    // A freed handle stays invalid even after new streams are opened.
    EXPECT_NE(freed, other) << "handles are not reused";

    // The checks cover no handle, a freed handle and one that was never issued.
    for (const Handle h : {Handle{0}, freed, Handle{4242}}) {
        // The bins are filled with 7 first so that any write by a failing call would show at
        // bins[0].
        std::vector<float> bins(kFftBins, 7.0f);
        EXPECT_FALSE(engine->ChannelPlay(h, false)) << h;
        EXPECT_FALSE(engine->ChannelPause(h)) << h;
        EXPECT_EQ(0, engine->ChannelIsActive(h)) << h;
        EXPECT_FALSE(engine->ChannelSetPosition(h, 0)) << h;
        EXPECT_EQ(-1, engine->ChannelGetPosition(h)) << h;
        EXPECT_EQ(-1, engine->ChannelGetLength(h)) << h;
        EXPECT_EQ(-1.0, engine->ChannelBytes2Seconds(h, kBytesPerSecond)) << h;
        EXPECT_EQ(-1, engine->ChannelSeconds2Bytes(h, 1.0)) << h;
        EXPECT_EQ(-1, engine->ChannelGetData(h, bins.data(), kDataFft2048)) << h;
        EXPECT_EQ(7.0f, bins[0]) << h;
        EXPECT_FALSE(engine->ChannelSetAttribute(h, kAttributeVolume, 0.5f)) << h;
        EXPECT_FALSE(engine->StreamFree(h)) << h;
    }
    // 0.2 s at 176,400 bytes per second is 35,280 bytes, so the calls that failed did not touch a
    // live stream.
    EXPECT_EQ(kBytesPerSecond / 5, engine->ChannelGetLength(other)) << "the live stream is untouched";
}

// The byte count is rate * channels * 2 * seconds. For example, 22,050 * 1 * 2 * 1.0 = 44,100 and
// 8,000 * 1 * 2 * 0.25 = 4,000.
TEST_F(FileStreamTest, MeasuresBytesAtTheStreamsOwnRateAndChannels) {
    const struct {
        int rate;
        int channels;
        double seconds;
        std::int64_t bytes;
    } cases[] = {
        {44100, 2, 1.0, 176400},
        {22050, 1, 1.0, 44100},
        {48000, 2, 0.5, 96000},
        {8000, 1, 0.25, 4000},
    };
    for (const auto& c : cases) {
        const Handle h = Open("tone.wav", SineWav({.seconds = c.seconds, .rate = c.rate, .channels = c.channels}));
        ASSERT_NE(0u, h) << c.rate;
        EXPECT_EQ(c.bytes, engine_->ChannelGetLength(h)) << c.rate << "/" << c.channels;
        EXPECT_DOUBLE_EQ(c.seconds, engine_->ChannelBytes2Seconds(h, c.bytes)) << c.rate;
        EXPECT_EQ(c.bytes, engine_->ChannelSeconds2Bytes(h, c.seconds)) << c.rate;
        // Whole frames only, so a seek never lands between a frame's samples.
        EXPECT_EQ(c.channels * 2, engine_->ChannelSeconds2Bytes(h, 1.5 / c.rate)) << c.rate;
        // Negative, NaN and infinite times are refused with -1.
        for (const double bad : {-1.0, std::nan(""), HUGE_VAL})
            EXPECT_EQ(-1, engine_->ChannelSeconds2Bytes(h, bad)) << bad;
        EXPECT_EQ(0, engine_->ChannelGetPosition(h));
        // The stream is freed before the next case overwrites tone.wav.
        engine_->StreamFree(h);
    }
}

// Each stereo 16-bit frame is 4 bytes, so frames heard since the start, times 4, gives the
// expected position.
TEST_F(FileStreamTest, PlaysInRealTimeAndReadsStoppedAtTheEnd) {
    const Handle h = Open("tone.wav", SineWav({.seconds = 0.5}));
    ASSERT_NE(0u, h);
    EXPECT_EQ(Stopped, engine_->ChannelIsActive(h)) << "not started yet";
    ASSERT_TRUE(engine_->ChannelPlay(h, false));
    EXPECT_EQ(Playing, engine_->ChannelIsActive(h));
    // The sound begins with the next block the output takes.
    const std::int64_t start = Heard() + output_->FramesToNextBlock();

    // 200 ms is 8,820 frames, well past the start block.
    Listen(h, 200ms);
    // The decoder holds the whole half second by now.
    EXPECT_EQ((Heard() - start) * 4, engine_->ChannelGetPosition(h))
        << "the position is what is heard, not what is decoded";

    // The program's auto-advance looks every 55 ms: the end must show as soon
    // as the last frame is heard, and not before.
    const std::int64_t end = start + 22050;
    // 0.5 s is 22,050 frames after start. Stopping one frame short checks that the stream does not
    // read stopped too early.
    Listen(h, end - 1 - Heard());
    EXPECT_EQ(Playing, engine_->ChannelIsActive(h)) << "one frame is still to be heard";
    Listen(h, 1);
    EXPECT_EQ(Stopped, engine_->ChannelIsActive(h));
    EXPECT_EQ(engine_->ChannelGetLength(h), engine_->ChannelGetPosition(h));
}

// The one test on the steady clock: without a sound card the silent output
// stands in for the device and must keep real-time pace, which only the
// clock can show.
TEST(SilentOutputTest, PlaysInRealTime) {
    TempFolder folder;
    WriteFile(folder / "tone.wav", SineWav({.seconds = 0.5}));
    auto engine = SilentEngine();
    const Handle h = engine->StreamCreateFile((folder / "tone.wav").string());
    ASSERT_NE(0u, h);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(engine->ChannelPlay(h, false));
    ASSERT_TRUE(WaitFor([&] { return engine->ChannelIsActive(h) == Stopped; }, 2s));
    const auto took = std::chrono::steady_clock::now() - start;
    // The lower bound allows for the first block going out a little early. The upper bound allows
    // the half second, the 55 ms poll interval and 60 ms for scheduling.
    EXPECT_GT(took, 450ms);
    EXPECT_LT(took, 500ms + 55ms + 60ms);
}

// Calling Pause before Play fails, since only a playing stream can be paused.
TEST_F(FileStreamTest, PauseHoldsThePositionAndPlayResumesWithoutRestarting) {
    const Handle h = Open("tone.wav", SineWav({.seconds = 2.0}));
    ASSERT_NE(0u, h);
    EXPECT_FALSE(engine_->ChannelPause(h)) << "nothing plays yet";
    engine_->ChannelPlay(h, false);
    Listen(h, 200ms);
    ASSERT_TRUE(engine_->ChannelPause(h));
    EXPECT_EQ(Paused, engine_->ChannelIsActive(h));
    // What was handed over before the pause is heard out.
    Listen(h, output_->FramesToNextBlock());
    const std::int64_t paused = engine_->ChannelGetPosition(h);
    Listen(h, 200ms);
    EXPECT_EQ(paused, engine_->ChannelGetPosition(h));

    ASSERT_TRUE(engine_->ChannelPlay(h, false));
    EXPECT_EQ(Playing, engine_->ChannelIsActive(h));
    Listen(h, 200ms);
    const std::int64_t resumed = engine_->ChannelGetPosition(h);
    // After 200 ms of play, the position must be more than 0.1 s (17,640 bytes) past the paused
    // point. This shows playback resumed from there without stalling.
    EXPECT_GT(resumed, paused + kBytesPerSecond / 10);
    EXPECT_TRUE(engine_->ChannelPlay(h, false)) << "a playing stream plays on";
    EXPECT_GE(engine_->ChannelGetPosition(h), resumed);

    // With restart set, Play goes back to within one block of zero.
    ASSERT_TRUE(engine_->ChannelPlay(h, true));
    EXPECT_LT(engine_->ChannelGetPosition(h), kBlockBytes) << "restart goes back to the start";
}

// A stream that has ended reads as stopped. Pause then fails, and Play without restart starts
// again near zero.
TEST_F(FileStreamTest, AStreamThatEndedPlaysAgainFromTheStart) {
    const Handle h = Open("tone.wav", SineWav({.seconds = 0.2}));
    engine_->ChannelPlay(h, false);
    ASSERT_TRUE(ListenUntilStopped(h, 2s));
    EXPECT_FALSE(engine_->ChannelPause(h));
    ASSERT_TRUE(engine_->ChannelPlay(h, false));
    EXPECT_EQ(Playing, engine_->ChannelIsActive(h));
    EXPECT_LT(engine_->ChannelGetPosition(h), kBlockBytes);
    EXPECT_TRUE(ListenUntilStopped(h, 2s));
}

// The same seeking checks run on WAV and MP3, so the MP3 decoder's seek is held to the same block
// precision.
TEST_F(FileStreamTest, SeeksWithinOneBlock) {
    const std::string mp3 = SineMp3({.seconds = 2.0});
    ASSERT_FALSE(mp3.empty()) << "libmp3lame encoder missing";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"tone.wav", SineWav({.seconds = 2.0})}, {"tone.mp3", mp3}};
    for (const auto& c : cases) {
        const Handle h = Open(c.name, c.bytes);
        ASSERT_NE(0u, h) << c.name;
        const std::int64_t length = engine_->ChannelGetLength(h);
        // Until decoded to the end, an MP3's length counts the encoder's padding.
        EXPECT_NEAR(2.0, engine_->ChannelBytes2Seconds(h, length), 0.05) << c.name;
        engine_->ChannelPlay(h, false);
        Listen(h, 100ms);

        // The target is 176,400 * 5 / 4 = 220,500 bytes, 1.25 s into the 2 s tone.
        const std::int64_t target = kBytesPerSecond * 5 / 4;
        ASSERT_TRUE(engine_->ChannelSetPosition(h, target)) << c.name;
        // Right after the seek, the reported position is within one 4,096-byte block of the
        // target.
        EXPECT_NEAR(target, engine_->ChannelGetPosition(h), kBlockBytes) << c.name;
        Listen(h, 150ms);
        const std::int64_t later = engine_->ChannelGetPosition(h);
        EXPECT_GE(later, target) << c.name;
        // After 150 ms, the position lies between the target and 0.3 s past it.
        EXPECT_LT(later, target + kBytesPerSecond * 3 / 10) << c.name;
        EXPECT_EQ(Playing, engine_->ChannelIsActive(h)) << c.name;
        const auto [bin, value] = SpectrumPeak(*engine_, h);
        EXPECT_NEAR(46, bin, 1) << c.name << ": the tone plays on after the jump";

        ASSERT_TRUE(engine_->ChannelSetPosition(h, 0)) << c.name << ": back to the start";
        EXPECT_LT(engine_->ChannelGetPosition(h), kBlockBytes) << c.name;
        // A negative position and a position more than one block past the length are both refused.
        EXPECT_FALSE(engine_->ChannelSetPosition(h, -4)) << c.name;
        EXPECT_FALSE(engine_->ChannelSetPosition(h, length + kBlockBytes)) << c.name;
        engine_->StreamFree(h);
    }
}

// The tone is full scale by default, so the volume test can compare the peak with 32,767.
TEST_F(FileStreamTest, SpectrumShowsTheToneHeardAndIgnoresTheVolume) {
    const Handle h = Open("tone.wav", SineWav({.seconds = 2.0}));
    ASSERT_NE(0u, h);
    // One extra bin, filled with 3, catches a write past the 1,024 bins.
    std::vector<float> bins(kFftBins + 1, 3.0f);
    // Before anything is heard, the call succeeds and returns all zeros.
    EXPECT_NE(-1, engine_->ChannelGetData(h, bins.data(), kDataFft2048)) << "nothing heard yet";
    EXPECT_EQ(0.0f, *std::max_element(bins.begin(), bins.begin() + kFftBins));
    EXPECT_EQ(3.0f, bins[kFftBins]) << "exactly 1,024 bins are written";
    // Flag values other than kDataFft2048 are refused.
    EXPECT_EQ(-1, engine_->ChannelGetData(h, bins.data(), 0x80000002)) << "only the 2,048-point FFT";

    engine_->ChannelPlay(h, false);
    Listen(h, 150ms);
    const auto loud = SpectrumPeak(*engine_, h);
    EXPECT_NEAR(46, loud.first, 1) << "1 kHz at 44.1 kHz in 2,048 points is bin 46.4";
    EXPECT_GT(loud.second, 0.35f);
    EXPECT_LT(loud.second, 0.55f);
    // A full-scale tone has a peak near 32,767.
    EXPECT_GT(Listen(h, 60ms), 32000);

    ASSERT_TRUE(engine_->ChannelSetAttribute(h, kAttributeVolume, 0.25f));
    // The first listen plays out the samples handed over before the change, so the next 60 ms
    // carry only the new volume.
    Listen(h, 150ms);
    // 0.25 * 32,767 is about 8,192, allowed within 300.
    EXPECT_NEAR(0.25 * 32767, Listen(h, 60ms), 300) << "the volume reaches the output";
    const auto quiet = SpectrumPeak(*engine_, h);
    EXPECT_EQ(loud.first, quiet.first);
    EXPECT_NEAR(loud.second, quiet.second, 0.02f) << "but not the spectrum";

    EXPECT_FALSE(engine_->ChannelSetAttribute(h, 1, 0.5f)) << "only the volume is an attribute";
    // NaN is refused as a volume value.
    EXPECT_FALSE(engine_->ChannelSetAttribute(h, kAttributeVolume, std::nanf("")));
}

TEST_F(FileStreamTest, DamagedFilesFailOrPlayWhatTheyHave) {
    // A fixed seed makes the garbage bytes the same on every run.
    std::mt19937 random(7);
    std::string garbage(8000, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    const std::string wav = SineWav({.seconds = 2.0});
    const std::string mp3 = SineMp3({.seconds = 1.0});
    const struct {
        const char* name;
        std::string bytes;
        bool opens;
        std::int64_t lengthAfterEnd;  // -1: only "no longer than before"
    } cases[] = {
        {"garbage.wav", garbage, false, 0},
        {"garbage.mp3", garbage, false, 0},
        {"empty.wav", "", false, 0},
        {"header-only.wav", wav.substr(0, 44), false, 0},
        {"truncated.wav", wav.substr(0, 44 + kBytesPerSecond * 3 / 10), true, kBytesPerSecond * 3 / 10},
        {"truncated.mp3", mp3.substr(0, mp3.size() / 2), true, -1},
    };
    for (const auto& c : cases) {
        const Handle h = Open(c.name, c.bytes);
        if (!c.opens) {
            // A header with no audio may open as an empty stream; it must then end at once.
            if (h != 0) {
                engine_->ChannelPlay(h, false);
                EXPECT_TRUE(ListenUntilStopped(h, 500ms)) << c.name;
                engine_->StreamFree(h);
            }
            continue;
        }
        ASSERT_NE(0u, h) << c.name;
        const std::int64_t announced = engine_->ChannelGetLength(h);
        engine_->ChannelPlay(h, false);
        ASSERT_TRUE(ListenUntilStopped(h, 2s)) << c.name;
        if (c.lengthAfterEnd >= 0)
            EXPECT_EQ(c.lengthAfterEnd, engine_->ChannelGetLength(h)) << c.name << ": exact once decoded";
        else
            EXPECT_LE(engine_->ChannelGetLength(h), announced) << c.name;
        engine_->StreamFree(h);
    }
    // A file that does not exist gives handle 0.
    EXPECT_EQ(0u, engine_->StreamCreateFile((folder_ / "missing.wav").string()));
}

// The name's extension says nothing: what the file holds decides.
TEST_F(FileStreamTest, OpensWhatAFileHoldsWhateverItsName) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"mp3-named.wav", SineMp3({.seconds = 1.0})},
        {"wav-named.mp3", SineWav({.seconds = 1.0})},
        {"flac-named.mp3", SineEncoded({.seconds = 1.0}, "flac", "flac")},
    };
    for (const auto& c : cases) {
        // An empty string means that encoder was not available, so the case is skipped.
        if (c.bytes.empty()) continue;  // encoder missing
        const Handle h = Open(c.name, c.bytes);
        ASSERT_NE(0u, h) << c.name;
        // Each file must open at about one second, within 0.1 s, whatever its extension.
        EXPECT_NEAR(1.0, engine_->ChannelBytes2Seconds(h, engine_->ChannelGetLength(h)), 0.1) << c.name;
        engine_->StreamFree(h);
    }
}

TEST_F(FileStreamTest, OpensWindows1251FileNames) {
    // The name is held as Windows-1251 bytes, the way the program holds paths.
    const std::string name = "Песня №1.wav"_cp1251;
    // The file is written through the converted path, but opened with the raw Windows-1251 bytes,
    // so the engine must do the conversion itself.
    WriteFile(text::PathFromCp1251((folder_.path().string() + "/") + name), SineWav({.seconds = 0.2}));
    EXPECT_NE(0u, engine_->StreamCreateFile(folder_.path().string() + "/" + name));
}

TEST_F(FileStreamTest, MidiPlaysThroughTheSoundFont) {
    if (FindSoundFont(EngineOptions{}.soundFontFolders).empty()) GTEST_SKIP() << "no soundfont";
    const Handle h = Open("note.mid", OneNoteMidi(0.5));
    ASSERT_NE(0u, h);
    // Known before playing: the note and a fifth of a second of its release.
    EXPECT_NEAR(kBytesPerSecond * 7 / 10, engine_->ChannelGetLength(h), kBlockBytes);
    engine_->ChannelPlay(h, false);
    Listen(h, 250ms);
    EXPECT_GT(SpectrumPeak(*engine_, h).second, 0.001f) << "the note sounds";
    ASSERT_TRUE(ListenUntilStopped(h, 2s));
    // At the end, the position equals the length, just as for a WAV.
    EXPECT_EQ(engine_->ChannelGetLength(h), engine_->ChannelGetPosition(h));

    // A MIDI file cut to 20 bytes fails to open.
    EXPECT_EQ(0u, Open("broken.mid", OneNoteMidi(0.5).substr(0, 20)));
}

TEST_F(FileStreamTest, MidiLengthsStayInRange) {
    if (FindSoundFont(EngineOptions{}.soundFontFolders).empty()) GTEST_SKIP() << "no soundfont";
    // Some thousand years at the slowest tempo: the furthest a file reaches.
    const Handle far = Open("far.mid", SlowestMidi(8));
    ASSERT_NE(0u, far);
    const std::int64_t length = engine_->ChannelGetLength(far);
    // The check allows 1,000 seconds either way on a length that huge.
    EXPECT_NEAR(8 * 0x0FFFFFFF * 16.777215, engine_->ChannelBytes2Seconds(far, length), 1e3);
    EXPECT_EQ(0, engine_->ChannelGetPosition(far));
    // Seeking to half of that length still works.
    EXPECT_TRUE(engine_->ChannelSetPosition(far, length / 2));
    // 100 KB and 300 KB of them overflowed the length's frames and bytes.
    EXPECT_EQ(0u, Open("further.mid", SlowestMidi(20'000)));
    EXPECT_EQ(0u, Open("furthest.mid", SlowestMidi(60'000)));
}

TEST(MidiWithoutSoundFontTest, CreationFails) {
    TempFolder folder;
    EngineOptions options;
    // The only soundfont folder searched is an empty temp folder, so no soundfont can be found.
    options.soundFontFolders = {folder.path()};
    auto engine = SilentEngine(nullptr, options);
    WriteFile(folder / "note.mid", OneNoteMidi(0.5));
    // Without a soundfont, a MIDI file is refused at open instead of opening silent.
    EXPECT_EQ(0u, engine->StreamCreateFile((folder / "note.mid").string()));
}

}  // namespace
}  // namespace audio::testing
