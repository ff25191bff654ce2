// The station scan over a generated genre page of about 20 MB, beside `wc -l`
// on the same file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/WcLines.h"
#include "radio/StationList.h"
#include "tests/support/ScriptedGui.h"

namespace {

namespace fs = std::filesystem;

class GenrePage : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        if (!path_.empty()) return;
        path_ = (fs::temp_directory_path() / ("melovia-stations-" + std::to_string(::getpid()) + ".txt")).string();
        std::ofstream out(path_, std::ios::binary);
        for (int i = 0; i < 100'000; ++i)
            out << "<div class=\"station\">\r\n<span class=\"name\"><a href=\"#\" onclick=\"listen(" << i
                << ");\">Late Night Swing " << i << "</a></span>\r\n<p>[ <a href=\"/station/" << i
                << ".pls\">PLS</a> ]</p>\r\n<p class=\"about\">Jazz, swing and a little blues, all night long</p>\r\n"
                << "</div>\r\n";
        out.close();
        bytes_ = static_cast<std::int64_t>(fs::file_size(path_));
    }
    // Benchmark fixtures are never destroyed, so the page goes after each run.
    void TearDown(const benchmark::State&) override {
        if (!path_.empty()) fs::remove(path_);
        path_.clear();
    }

protected:
    std::string path_;
    std::int64_t bytes_ = 0;
};

BENCHMARK_DEFINE_F(GenrePage, ScanStationPage)(benchmark::State& state) {
    AppState app;
    for (auto _ : state) {
        ScriptedGui gui;
        benchmark::DoNotOptimize(ScanStationPage(app, gui, path_));
    }
    state.SetBytesProcessed(state.iterations() * bytes_);
}
BENCHMARK_REGISTER_F(GenrePage, ScanStationPage)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(GenrePage, WcLines)(benchmark::State& state) { CountLinesWithWc(state, path_, bytes_); }
BENCHMARK_REGISTER_F(GenrePage, WcLines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
