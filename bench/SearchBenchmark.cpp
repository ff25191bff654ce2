// The result-page scan over a large generated page (compared with `wc -l` on
// the same file), and a whole search against the demo service: from
// StartSearch to a filled list, through the real HTTP layer.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/GeneratedPage.h"
#include "bench/support/WcLines.h"
#include "platform/net/curl/CurlGetToFile.h"
#include "search/ResultPageScan.h"
#include "search/Search.h"
#include "state/Controls.h"
#include "tests/support/DemoServiceAddresses.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedAudio.h"
#include "tests/support/ScriptedGetToFile.h"
#include "tests/support/ScriptedGui.h"
#include "tests/support/ScriptedStreamedDownload.h"
#include "tools/demo-service/DemoServiceProcess.h"

namespace {

namespace fs = std::filesystem;

// 250,000 lines, about 15 MB: each result as a real page gives it, with a
// line of markup around it.
class LargePage : public GeneratedPage {
protected:
    void Write(std::ofstream& out) override {
        for (int i = 0; i < 50'000; ++i) {
            out << "<div class=\"audio\" id=\"audio" << i << "\">\r\n"
                << "<img class=playimg src=\"/play.gif\" onclick=go(this,0," << 2000 + i << ",'"
                << std::hex << 0x9e3779b1u * static_cast<unsigned>(i) << std::dec << "',215)>\r\n"
                << "<span class=performer><b><a href='#' onclick='find(" << i
                << ");'>Northwind Quartet &#8211; Harbour &#39;Lights&#39; <span class=\"match\">Remix"
                << "</span></a></b></span>\r\n"
                << "<div class=duration>3:45</div>\r\n"
                << "</div>\r\n";
        }
    }
};

BENCHMARK_DEFINE_F(LargePage, ScanResultPage)(benchmark::State& state) {
    AppState app;
    for (auto _ : state) {
        ScriptedGui gui;
        benchmark::DoNotOptimize(ScanResultPage(app, gui, path_));
    }
    state.SetBytesProcessed(state.iterations() * bytes_);
}
BENCHMARK_REGISTER_F(LargePage, ScanResultPage)->Unit(benchmark::kMillisecond);

// The same file through `wc -l`, process start included.
BENCHMARK_DEFINE_F(LargePage, WcLines)(benchmark::State& state) { CountLinesWithWc(state, path_, bytes_); }
BENCHMARK_REGISTER_F(LargePage, WcLines)->Unit(benchmark::kMillisecond)->UseRealTime();

// A demo service of its own on a free port; the search is handed its address.
void StartSearchAgainstDemoService(benchmark::State& state) {
    DemoServiceProcess service;
    if (!service.running()) {
        state.SkipWithError("the demo service did not start");
        return;
    }
    // A folder of its own keeps a running player's scratch page alone.
    const ScratchFolder folder("melovia-search");
    const ScopedEnv tmpdir("TMPDIR", folder.path().string());

    const auto web = net::CreateCurlGetToFile();
    ScriptedAudio audio;
    ScriptedGetToFile http;  // no radio here
    ScriptedStreamedDownload internet;
    AppState app;
    app.webAddresses = DemoServiceAddresses(service.port());
    for (auto _ : state) {
        ScriptedGui gui;
        gui.SetControlText(ui::SearchBox, "Depeche Mode Remix");
        Platform platform{gui, audio, *web, http, internet};
        StartSearch(app, platform);
        if (gui.ListRowCount(ui::TrackList) == 0) state.SkipWithError("no rows");
    }
}
BENCHMARK(StartSearchAgainstDemoService)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
