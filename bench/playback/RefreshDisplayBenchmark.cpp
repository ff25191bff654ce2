// One display tick against the scripted layers: the cost of our own drawing.
#include <benchmark/benchmark.h>

#include "playback/DisplayRefresh.h"
#include "state/Controls.h"
#include "tests/support/DisplayPictures.h"
#include "tests/support/TestPlatform.h"

namespace {

void RefreshDisplayTick(benchmark::State& state) {
    TestPlatform t;
    ScriptedGui& gui = t.gui;
    ScriptedAudio& audio = t.audio;
    AppState& app = t.app;
    CreateDisplayPictures(gui);

    app.stream = audio.StreamCreateUrl("http://stream");
    ScriptedAudio::Stream& stream = audio.stream(app.stream);
    stream.length = 176400 * 200;
    stream.position = 176400 * 65;
    for (int i = 0; i < audio::kFftBins; ++i) stream.spectrum.push_back(0.2f / static_cast<float>(1 + i));

    // The stand-ins log every text and volume call; that costs little against the drawing.
    for (auto _ : state) RefreshDisplay(app, t.platform);
}
BENCHMARK(RefreshDisplayTick)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
