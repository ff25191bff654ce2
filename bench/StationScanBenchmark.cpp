// The station scan over a generated genre page of about 20 MB, beside `wc -l`
// on the same file.
#include <benchmark/benchmark.h>

#include <fstream>

#include "bench/support/GeneratedPage.h"
#include "bench/support/WcLines.h"
#include "radio/StationList.h"
#include "tests/support/ScriptedGui.h"

namespace {

// Writes a page of 100,000 stations, five lines each; the benchmarks read the file through path_
// and its size through bytes_.
class GenrePage : public GeneratedPage {
protected:
    void Write(std::ofstream& out) override {
        for (int i = 0; i < 100'000; ++i)
            out << "<div class=\"station\">\r\n<span class=\"name\"><a href=\"#\" onclick=\"listen(" << i
                << ");\">Late Night Swing " << i << "</a></span>\r\n<p>[ <a href=\"/station/" << i
                << ".pls\">PLS</a> ]</p>\r\n<p class=\"about\">Jazz, swing and a little blues, all night long</p>\r\n"
                << "</div>\r\n";
    }
};

// A newly built ScriptedGui starts every scan, while the single AppState carries over from one
// iteration to the next.
BENCHMARK_DEFINE_F(GenrePage, ScanStationPage)(benchmark::State& state) {
    AppState app;
    for (auto _ : state) {
        ScriptedGui gui;
        benchmark::DoNotOptimize(ScanStationPage(app, gui, path_));
    }
    // The whole file counts as processed once per iteration, so this rate compares directly with
    // WcLines on the same file.
    state.SetBytesProcessed(state.iterations() * bytes_);
}
BENCHMARK_REGISTER_F(GenrePage, ScanStationPage)->Unit(benchmark::kMillisecond);

// Real time, because the work runs in a separate wc process, process start included.
BENCHMARK_DEFINE_F(GenrePage, WcLines)(benchmark::State& state) { CountLinesWithWc(state, path_, bytes_); }
BENCHMARK_REGISTER_F(GenrePage, WcLines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
