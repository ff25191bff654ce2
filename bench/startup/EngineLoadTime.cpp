// What the first engine calls of a fresh player process wait for, in ms:
//   url    the first stream made (a URL; its open runs in the background):
//          loading the engine module and running the Init remembered at start-up
//   ffmpeg the first file FFmpeg decodes: loading FFmpeg's module and opening it
//   again  a second such file: opening it alone
//   midi   the first MIDI file: loading FluidSynth's module, the soundfont, the file
//
//   engine-load-time MODULE_FOLDER FILE MIDI_FILE
//
// One process measures once (each module loads once a process):
// engine-load-time.sh runs it again and again and takes medians.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/audio/module/ModuleAudioEngine.h"

namespace {

template <typename Call>
double Milliseconds(Call call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s MODULE_FOLDER FILE MIDI_FILE\n", argv[0]);
        return 2;
    }
    audio::ModuleAudioEngine engine({std::filesystem::path(argv[1])});
    engine.Init(-1, 44100);
    audio::Handle url = 0, first = 0, second = 0, midi = 0;
    const double load = Milliseconds([&] { url = engine.StreamCreateUrl("http://127.0.0.1:9/none.mp3"); });
    const double ffmpeg = Milliseconds([&] { first = engine.StreamCreateFile(argv[2]); });
    const double again = Milliseconds([&] { second = engine.StreamCreateFile(argv[2]); });
    const double synth = Milliseconds([&] { midi = engine.StreamCreateFile(argv[3]); });
    if (url == 0 || first == 0 || second == 0 || midi == 0) {
        std::fprintf(stderr, "a stream could not be made\n");
        return 1;
    }
    std::printf("url %.1f ffmpeg %.1f again %.1f midi %.1f\n", load, ffmpeg, again, synth);
    for (const audio::Handle stream : {url, first, second, midi}) engine.StreamFree(stream);
    return 0;
}
