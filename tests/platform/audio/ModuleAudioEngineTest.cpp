// The engine as the player loads it: its module when the first stream is
// made, FFmpeg's and FluidSynth's when a stream first needs them, and, without
// a usable module, one line and every call failing as on handle 0. This
// process links none of the audio libraries, so its own maps tell what loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/module/ModuleAudioEngine.h"
#include "platform/text/Cp1251.h"
#include "tests/support/MappedLibraries.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// The samples are made by a process of their own, which has FFmpeg in it.
bool MakeSamples(const fs::path& folder) {
    const std::string command = std::string(MAKE_AUDIO_SAMPLE) + " '" + folder.string() + "'";
    return std::system(command.c_str()) == 0;
}

TEST(ModuleAudioEngine, EachLibraryLoadsWithTheFirstStreamThatNeedsIt) {
    const ScopedEnv silent("MELOVIA_AUDIO_OUTPUT", "silent");
    const ScratchFolder scratch("module-engine");
    ASSERT_TRUE(MakeSamples(scratch.path()));

    audio::ModuleAudioEngine engine({fs::path(MODULE_FOLDER)});
    EXPECT_TRUE(engine.Init(-1, 44100));  // remembered, not yet run
    EXPECT_EQ(engine.ChannelIsActive(0), audio::Stopped);
    float bins[audio::kFftBins];
    EXPECT_EQ(engine.ChannelGetData(0, bins, audio::kDataFft2048), -1);
    for (const char* library : {"libmelovia-audio", "libSDL2", "libavcodec", "libfluidsynth"})
        EXPECT_FALSE(Mapped(library)) << library << " before any stream";

    // Played only if Init was replayed on the loaded engine.
    for (const char* file : {"tone.wav", "tone.mp3"}) {
        const audio::Handle stream = engine.StreamCreateFile(text::Cp1251FromPath(scratch.path() / file));
        ASSERT_NE(stream, 0u) << file;
        EXPECT_TRUE(engine.ChannelPlay(stream, false));
        EXPECT_GT(engine.ChannelGetLength(stream), 0);
        EXPECT_TRUE(engine.StreamFree(stream));
    }
    EXPECT_TRUE(Mapped("libmelovia-audio.so"));
    for (const char* ffmpeg : {"/libav", "/libsw"})
        EXPECT_FALSE(Mapped(ffmpeg)) << ffmpeg << "* after a WAV and an MP3";

    const audio::Handle flac = engine.StreamCreateFile(text::Cp1251FromPath(scratch.path() / "tone.flac"));
    ASSERT_NE(flac, 0u);
    EXPECT_TRUE(engine.ChannelPlay(flac, false));
    EXPECT_GT(engine.ChannelGetLength(flac), 0);
    EXPECT_TRUE(Mapped("libavcodec"));
    EXPECT_FALSE(Mapped("libfluidsynth"));
    EXPECT_TRUE(engine.StreamFree(flac));

    const audio::Handle midi = engine.StreamCreateFile(text::Cp1251FromPath(scratch.path() / "note.mid"));
    EXPECT_NE(midi, 0u);
    EXPECT_TRUE(Mapped("libfluidsynth"));
    engine.StreamFree(midi);
}

TEST(ModuleAudioEngine, WithoutFfmpegsModuleOnlyWhatNeedsItFails) {
    const ScopedEnv silent("MELOVIA_AUDIO_OUTPUT", "silent");
    const ScratchFolder scratch("no-ffmpeg-module");
    ASSERT_TRUE(MakeSamples(scratch.path()));
    const fs::path modules = scratch.path() / "modules";
    fs::create_directory(modules);
    for (const char* file : {"libmelovia-audio.so", "libmelovia-midi.so"})
        fs::copy_file(fs::path(MODULE_FOLDER) / file, modules / file);

    audio::ModuleAudioEngine engine({modules});
    engine.Init(-1, 44100);
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine.StreamCreateFile(text::Cp1251FromPath(scratch.path() / "tone.flac")), 0u);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("libmelovia-ffmpeg.so not found"), std::string::npos) << said;

    const audio::Handle midi = engine.StreamCreateFile(text::Cp1251FromPath(scratch.path() / "note.mid"));
    EXPECT_NE(midi, 0u);
    EXPECT_TRUE(engine.ChannelPlay(midi, false));
    engine.StreamFree(midi);
}

// Every call as on handle 0, and one line on stderr for all of them.
void ExpectsNothingPlays(const fs::path& folder, const std::string& why) {
    audio::ModuleAudioEngine engine({folder});
    testing::internal::CaptureStderr();
    EXPECT_TRUE(engine.Init(-1, 44100));  // its answer is not waited for
    EXPECT_EQ(engine.StreamCreateFile("/no/such/file.mp3"), 0u);
    EXPECT_EQ(engine.StreamCreateUrl("http://127.0.0.1:9/a.mp3"), 0u);
    EXPECT_FALSE(engine.Init(-1, 44100));  // now it is known there is no engine
    EXPECT_FALSE(engine.ChannelPlay(1, false));
    EXPECT_FALSE(engine.StreamFree(1));
    EXPECT_EQ(engine.ChannelIsActive(1), audio::Stopped);
    EXPECT_EQ(engine.ChannelGetPosition(1), -1);
    EXPECT_EQ(engine.ChannelGetLength(1), -1);
    EXPECT_EQ(engine.ChannelBytes2Seconds(1, 4), -1.0);
    EXPECT_EQ(engine.ChannelSeconds2Bytes(1, 1.0), -1);
    float bins[audio::kFftBins];
    EXPECT_EQ(engine.ChannelGetData(1, bins, audio::kDataFft2048), -1);
    EXPECT_FALSE(engine.ChannelSetAttribute(1, audio::kAttributeVolume, 0.5f));
    EXPECT_EQ(engine.ChannelGetTags(1), "");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(why), std::string::npos) << said;
}

TEST(ModuleAudioEngine, WithoutTheModuleNothingPlaysAndNothingBreaks) {
    const ScratchFolder empty("no-module");
    ExpectsNothingPlays(empty.path(), "libmelovia-audio.so not found");
}

TEST(ModuleAudioEngine, AModuleWithoutTheFactoryIsNotUsed) {
    ExpectsNothingPlays(NO_FACTORY_FOLDER, "has no melovia_audio_engine_create");
}

}  // namespace
