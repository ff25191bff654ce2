// libFuzzer target: any bytes as a downloaded result page. The scan keeps to
// the arrays' capacity and its rows pair with what it counted.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Controls.h"
#include "search/ResultPageScan.h"
#include "tests/support/ScriptedGui.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/melovia-fuzz-page-" + std::to_string(::getpid()) + ".txt";
    std::FILE* page = std::fopen(path.c_str(), "wb");
    if (page == nullptr) return 0;
    std::fwrite(data, 1, size, page);
    std::fclose(page);

    AppState app;
    ScriptedGui gui;
    const ScanCounts counts = ScanResultPage(app, gui, path);
    if (gui.ListRowCount(ui::TrackList) != counts.rows) std::abort();
    if (counts.urls < 0 || counts.titles < 0 || counts.rows < 0) std::abort();
    return 0;
}
