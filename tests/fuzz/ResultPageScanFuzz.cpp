// libFuzzer target: any bytes as a downloaded result page. The scan keeps to
// the arrays' capacity and its rows pair with what it counted.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "search/ResultPageScan.h"
#include "state/Controls.h"
#include "tests/fuzz/InputFile.h"
#include "tests/support/ScriptedGui.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = WriteInputFile("page", data, size);
    if (path.empty()) return 0;

    AppState app;
    ScriptedGui gui;
    const ScanCounts counts = ScanResultPage(app, gui, path);
    if (gui.ListRowCount(ui::TrackList) != counts.rows) std::abort();
    if (counts.urls < 0 || counts.titles < 0 || counts.rows < 0) std::abort();
    return 0;
}
