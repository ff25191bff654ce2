// The download worker on loopback through the real curl client:
// - CloseToWorkerEnd: from EndDownload to the worker gone, while the server
//   stalls mid-body (goal under 100 ms);
// - Download256MiB: the whole worker with the real toolkit layer offscreen,
//   the GUI thread applying one change per piece, beside `curl -s -o` on the
//   same server (counter curl_ratio: curl's time over ours, goal at least
//   0.8) and the longest gap between two display ticks (goal at most 70 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/StartUp.h"
#include "bench/support/CurlCommand.h"
#include "download/Download.h"
#include "platform/gui/qt/QtGuiFactory.h"
#include "platform/net/curl/CurlStreamedDownload.h"
#include "resources/StoredPictures.h"
#include "state/AppState.h"
#include "state/Controls.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/LoopbackServers.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestPlatform.h"

namespace {

using Clock = std::chrono::steady_clock;
// The scripted server sends the 256 MiB body whole from memory.
constexpr std::int64_t kBody = 256ll * 1024 * 1024;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The header promises 1,000,000 bytes, but only 100,000 follow before the server waits for
// release. The worker is therefore blocked mid-body when EndDownload comes.
void CloseToWorkerEnd(benchmark::State& state) {
    const std::string header = "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n";
    loopback::ScriptedServer server(
        loopback::Answer{loopback::Send(header + std::string(100000, 'x')), loopback::WaitRelease()});
    ScratchFolder folder("melovia-close-bench");
    const CurrentDirectory cwd(folder.path());
    TestPlatform t;
    const auto internet = net::CreateCurlStreamedDownload();
    Platform platform{t.gui, t.audio, t.searchPage, t.radioDirectory, *internet};
    // The row and its trackUrls entry at index 0 are set once and serve every iteration.
    t.gui.ListAppend(ui::TrackList, "0     Stalled\n1:00");
    t.app.trackUrls.Set(0, server.Url("/stalled.mp3"));
    for (auto _ : state) {
        StartDownload(t.app, platform);
        // Until the worker has the first bytes and waits for more.
        const auto until = Clock::now() + std::chrono::seconds(5);
        // The 5 s bound ends the wait even if the label never changes, and EndDownload is still
        // timed then.
        while (t.gui.control(ui::DownloadReceivedLabel).text.find("0.095") == std::string::npos &&
               Clock::now() < until)
            t.gui.PumpPosted(std::chrono::milliseconds(1));
        // A further 50 ms of pumping lets the worker settle into its wait before timing starts.
        t.gui.PumpPosted(std::chrono::milliseconds(50));
        const auto start = Clock::now();
        EndDownload(t.app);
        state.SetIterationTime(Seconds(Clock::now() - start));
    }
}
BENCHMARK(CloseToWorkerEnd)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void Download256MiB(benchmark::State& state) {
    // setenv with 0 keeps a platform already set, so the offscreen one is used only when none is
    // given.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    loopback::ScriptedServer server(loopback::Answer{loopback::Send(
        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kBody) + "\r\n\r\n" + std::string(kBody, 'm'))});
    ScratchFolder folder("melovia-download-bench");
    const CurrentDirectory cwd(folder.path());
    // A hand-built command line for the toolkit. The name is a writable array because argv entries
    // are char*.
    int argc = 1;
    char name[] = "download_benchmark";
    char* argv[] = {name, nullptr};
    const auto gui = gui::CreateQtGui(argc, argv);
    const auto internet = net::CreateCurlStreamedDownload();
    TestPlatform t;
    Platform platform{*gui, t.audio, t.searchPage, t.radioDirectory, *internet};
    AppState app;
    // The pictures are the built-in ones, and skinLibraryCandidates stays empty.
    StartUpSources sources;
    sources.pictures = {resources::BackgroundImagePng(), resources::KnobImagePng(),
                        resources::VolumeTrackImagePng(), resources::PlayPauseImagePng()};
    // shell stays alive until the function ends, as StartUp's header requires.
    const Shell shell = StartUp(app, platform, sources);
    gui->ListAppend(ui::TrackList, "0     Big\n1:00");
    app.trackUrls.Set(0, server.Url("/big.mp3"));
    gui->ShowWindow(ui::DownloadWindow, true);

    double ours = 0;
    double longestGap = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        StartDownload(app, platform);
        // lastTick starts at start, so the first gap includes the time StartDownload itself takes.
        Clock::time_point lastTick = start;
        // Drives the toolkit's events by hand: each event of kind Other counts as a display tick,
        // and every other kind is skipped without measuring.
        while (DownloadRunning(app)) {
            if (gui->WaitEvent().kind != gui::EventKind::Other) continue;
            const auto now = Clock::now();
            longestGap = std::max(longestGap, Seconds(now - lastTick));
            lastTick = now;
        }
        const double seconds = Seconds(Clock::now() - start);
        state.SetIterationTime(seconds);
        ours += seconds;
        // The file is checked under the scratch folder made current above, and a short file ends
        // the run.
        if (std::filesystem::file_size("Big.mp3") != static_cast<std::uintmax_t>(kBody)) {
            state.SkipWithError("the download is short");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kBody);
    // Converts the longest gap from seconds to milliseconds.
    state.counters["longest_tick_gap_ms"] = longestGap * 1000;
    // Curl at 1.0 s against our mean of 1.25 s gives 0.8, the goal.
    if (const auto curl = CurlCommandSeconds(server.Url("/big.mp3"), folder.path() / "curl.bin"))
        state.counters["curl_ratio"] = *curl / (ours / static_cast<double>(state.iterations()));
}
// Two iterations, each moving 256 MiB.
BENCHMARK(Download256MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
