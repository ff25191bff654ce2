// One display tick with the real toolkit layer (offscreen) and the real audio
// engine playing a generated file through its silent output.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/audio/CreateAudioEngine.h"
#include "platform/gui/qt/QtGuiFactory.h"
#include "platform/text/Cp1251.h"
#include "playback/DisplayRefresh.h"
#include "resources/StoredPictures.h"
#include "state/Controls.h"
#include "tests/support/ScriptedGetToFile.h"
#include "tests/support/ScriptedStreamedDownload.h"

namespace {

// Writes the lowest `bytes` bytes of value, least significant first; for example 44100 (0xAC44)
// with 4 bytes writes 44 AC 00 00.
void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Thirty seconds of a 440 Hz tone, 44.1 kHz stereo 16-bit.
void WriteToneWav(const std::filesystem::path& path) {
    // With 30 seconds at 44,100 frames per second there are 1,323,000 frames, and each frame holds
    // two 16-bit samples of 4 bytes in all, so kDataBytes is 5,292,000.
    constexpr std::uint32_t kRate = 44100, kFrames = kRate * 30, kDataBytes = kFrames * 4;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 36 bytes of "WAVE", the fmt header and its
    // 16-byte body, and the data header, plus the samples.
    PutLittleEndian(out, 36 + kDataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);  // PCM
    // These are two channels, a byte rate of 44100 × 4 = 176,400 and a block align of 4 bytes per
    // frame.
    PutLittleEndian(out, 2, 2);
    PutLittleEndian(out, kRate, 4);
    PutLittleEndian(out, kRate * 4, 4);
    PutLittleEndian(out, 4, 2);
    PutLittleEndian(out, 16, 2);
    out.write("data", 4);
    PutLittleEndian(out, kDataBytes, 4);
    for (std::uint32_t i = 0; i < kFrames; ++i) {
        // An amplitude of 12000 stays inside the 16-bit range, and the cast to uint16 keeps the
        // two's-complement bit pattern that the file stores.
        const auto sample = static_cast<std::int16_t>(12000.0 * std::sin(2.0 * M_PI * 440.0 * i / kRate));
        PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
        PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
}

// Builds the window, picture boxes, pictures and font under the ui numbers the refresh tick uses;
// the window is shown only after all of them exist.
void CreateDisplayControls(gui::Gui& gui) {
    gui.OpenWindow(ui::MainWindow, 400, 550, "", true);
    const auto pictureBox = [&](int number, int x, int y) {
        gui::ControlSpec spec;
        spec.number = number;
        spec.kind = gui::ControlKind::PictureBox;
        spec.parent = ui::MainWindow;
        spec.x = x;
        spec.y = y;
        gui.CreateControl(spec);
    };
    pictureBox(ui::TimeDisplay, 10, 480);
    pictureBox(ui::VolumeSlider, 270, 480);
    pictureBox(ui::SeekBar, 5, 470);
    // Each spectrum bar gets a picture box, 2 pixels to the right of the last, starting at x = 80.
    for (int i = 0; i < ui::SpectrumBarCount; ++i) pictureBox(ui::SpectrumBars + i, 80 + 2 * i, 500);
    gui.CreatePicture(ui::TimeImage, 60, 15);
    gui.CreatePicture(ui::VolumeImage, 117, 16);
    gui.CreatePicture(ui::BarImage, 1, 15);
    gui.CreatePicture(ui::SeekImage, 340, 2);
    gui.LoadPicture(ui::VolumeTrackImage, resources::VolumeTrackImagePng());
    gui.LoadPicture(ui::KnobImage, resources::KnobImagePng());
    gui.CreateFont(ui::TimeFont, "Arial", 9);
    gui.ShowWindow(ui::MainWindow, true);
}

void RefreshDisplayRealTick(benchmark::State& state) {
    // An overwrite flag of 0 keeps a QT_QPA_PLATFORM the caller already set. The audio output is
    // forced to silent because CreateAudioEngine reads this variable when it runs below.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("MELOVIA_AUDIO_OUTPUT", "silent", 1);
    int argc = 1;
    // The toolkit gets a writable, nullptr-terminated argv like main's.
    char name[] = "refresh_display_real_benchmark";
    char* argv[] = {name, nullptr};
    const std::unique_ptr<gui::Gui> gui = gui::CreateQtGui(argc, argv);
    const std::unique_ptr<audio::AudioEngine> audio = audio::CreateAudioEngine();
    ScriptedGetToFile web;  // the tick fetches nothing
    ScriptedGetToFile http;
    ScriptedStreamedDownload internet;
    Platform platform{*gui, *audio, web, http, internet};
    AppState app;
    CreateDisplayControls(*gui);
    // With the silent output forced, the engine consumes audio in real time, so the position
    // advances as on a device.
    audio->Init(0, 44100);

    const std::filesystem::path wav = std::filesystem::temp_directory_path() / "refresh-display-benchmark.wav";
    WriteToneWav(wav);
    // The engine takes Windows-1251 paths, so the temporary path is converted first.
    app.stream = audio->StreamCreateFile(text::Cp1251FromPath(wav));
    audio->ChannelPlay(app.stream, false);
    // A failed open leaves app.stream at 0, on which ChannelPlay fails without effect.
    // SkipWithError keeps the timed loop from running.
    if (app.stream == 0) state.SkipWithError("the generated file did not open");

    for (auto _ : state) RefreshDisplay(app, platform);

    // The stream is freed before its file is removed.
    audio->StreamFree(app.stream);
    std::error_code ignored;
    std::filesystem::remove(wav, ignored);
}
BENCHMARK(RefreshDisplayRealTick)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
