// libFuzzer target: any bytes as a genre page of the radio directory. The
// scan stores no more links than the array holds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "radio/StationList.h"
#include "tests/support/ScriptedGui.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/melovia-fuzz-station-" + std::to_string(::getpid()) + ".txt";
    std::FILE* page = std::fopen(path.c_str(), "wb");
    if (page == nullptr) return 0;
    std::fwrite(data, 1, size, page);
    std::fclose(page);

    AppState app;
    ScriptedGui gui;
    const int stored = ScanStationPage(app, gui, path);
    if (stored < 0 || stored > 91) std::abort();
    return 0;
}
