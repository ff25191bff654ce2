// How soon a started file reaches the output, what one spectrum costs the
// display refresh, and the longest the GUI thread is held by the engine while
// a stream address that cannot be played is opened.
#include <benchmark/benchmark.h>

#include <chrono>

#include "tests/platform/audio/EngineTesting.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/LoopbackServers.h"

namespace audio::testing {
namespace {

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// From StreamCreateFile + ChannelPlay to the first sound handed to the silent
// output. The output takes a block every 23 ms, so half a block is the floor.
void FirstSoundAfterStart(benchmark::State& state, bool mp3) {
    TempFolder folder;
    const auto path = folder / (mp3 ? "tone.mp3" : "tone.wav");
    WriteFile(path, mp3 ? SineMp3({.seconds = 3.0}) : SineWav({.seconds = 3.0}));
    for (auto _ : state) {
        RecordingOutput* output = nullptr;
        auto engine = SilentEngine(&output);
        Sleep(30);  // let the output's clock settle
        const std::int64_t start = NowNs();
        const Handle h = engine->StreamCreateFile(path.string());
        engine->ChannelPlay(h, false);
        WaitFor([&] { return output->FirstSoundNs() != 0; }, std::chrono::seconds(2));
        state.SetIterationTime(static_cast<double>(output->FirstSoundNs() - start) / 1e9);
    }
}
BENCHMARK_CAPTURE(FirstSoundAfterStart, wav, false)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstSoundAfterStart, mp3, true)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

void SpectrumOfAPlayingStream(benchmark::State& state) {
    TempFolder folder;
    WriteFile(folder / "tone.wav", SineWav({.seconds = 10.0}));
    auto engine = SilentEngine();
    const Handle h = engine->StreamCreateFile((folder / "tone.wav").string());
    engine->ChannelPlay(h, false);
    Sleep(100);
    std::vector<float> bins(kFftBins + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine->ChannelGetData(h, bins.data(), kDataFft2048));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(SpectrumOfAPlayingStream)->Unit(benchmark::kMicrosecond);

// What a double click on such a row and the display's ticks ask of the engine
// over a second: the longest single call is how long the window stands still.
void GuiStallOnAStreamOpen(benchmark::State& state, bool hostAnswersNothing) {
    loopback::ScriptedServer silent;  // accepts nothing
    const std::string url =
        hostAnswersNothing ? silent.Url("/x.mp3")
                           : "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/x.mp3";
    auto engine = SilentEngine();
    std::vector<float> bins(kFftBins + 1);
    for (auto _ : state) {
        std::int64_t longest = 0;
        const auto timed = [&](auto call) {
            const std::int64_t start = NowNs();
            call();
            longest = std::max(longest, NowNs() - start);
        };
        Handle h = 0;
        timed([&] { h = engine->StreamCreateUrl(url); });
        timed([&] { engine->ChannelPlay(h, false); });
        for (int tick = 0; tick < 18; ++tick) {
            timed([&] { engine->ChannelGetPosition(h); });
            timed([&] { engine->ChannelGetLength(h); });
            timed([&] { engine->ChannelSetAttribute(h, kAttributeVolume, 0.5f); });
            timed([&] { engine->ChannelGetData(h, bins.data(), kDataFft2048); });
            timed([&] { engine->ChannelIsActive(h); });
            Sleep(55);
        }
        timed([&] { engine->StreamFree(h); });
        state.SetIterationTime(static_cast<double>(longest) / 1e9);
    }
}
BENCHMARK_CAPTURE(GuiStallOnAStreamOpen, host_answers_nothing, true)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GuiStallOnAStreamOpen, host_refuses, false)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace audio::testing

BENCHMARK_MAIN();
