// libFuzzer target: any bytes as a genre page of the radio directory. The
// scan stores no more links than the array holds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "radio/StationList.h"
#include "tests/fuzz/InputFile.h"
#include "tests/support/ScriptedGui.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = WriteInputFile("station", data, size);
    if (path.empty()) return 0;

    AppState app;
    ScriptedGui gui;
    const int stored = ScanStationPage(app, gui, path);
    if (stored < 0 || stored > 91) std::abort();
    return 0;
}
