// libFuzzer target: any bytes as a local file the engine plays (WAV, MP3, Ogg,
// FLAC, MIDI or anything FFmpeg probes). Seeds: made by make_fuzz_seeds.
#include <cstdint>

#include "tests/fuzz/EngineFileFuzz.h"
#include "tests/fuzz/InputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = WriteInputFile("engine-file", data, size);
    if (!path.empty()) PlayFile(path, 0.5);
    return 0;
}
