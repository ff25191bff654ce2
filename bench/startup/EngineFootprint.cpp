// What playing one file costs the player's address space: the shared
// libraries mapped and the resident memory after the module engine has played
// FILE for SECONDS, asking for a spectrum every 55 ms as the display does.
//
//   engine-footprint MODULE_FOLDER FILE [SECONDS]   (default 2)
//
// Prints "libraries N rss_kb K ffmpeg F", F the libav*/libsw* among them.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "platform/audio/module/ModuleAudioEngine.h"

namespace {

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s MODULE_FOLDER FILE [SECONDS]\n", argv[0]);
        return 2;
    }
    const double seconds = argc == 4 ? std::atof(argv[3]) : 2.0;
    audio::ModuleAudioEngine engine({std::filesystem::path(argv[1])});
    engine.Init(-1, 44100);
    const audio::Handle stream = engine.StreamCreateFile(argv[2]);
    if (stream == 0 || !engine.ChannelPlay(stream, false)) {
        std::fprintf(stderr, "%s could not be played\n", argv[2]);
        return 1;
    }
    float bins[audio::kFftBins];
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        engine.ChannelGetData(stream, bins, audio::kDataFft2048);
        std::this_thread::sleep_for(std::chrono::milliseconds(55));
    }

    std::set<std::string> libraries;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            libraries.insert(line.substr(slash));
    }
    int ffmpeg = 0;
    for (const std::string& library : libraries) {
        const std::string name = std::filesystem::path(library).filename().string();
        if (name.rfind("libav", 0) == 0 || name.rfind("libsw", 0) == 0) ++ffmpeg;
    }
    std::printf("libraries %zu rss_kb %ld ffmpeg %d\n", libraries.size(), ResidentKb(), ffmpeg);
    engine.StreamFree(stream);
    return 0;
}
