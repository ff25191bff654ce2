// libFuzzer target: any lines as a station playlist. The address it picks is
// one of the playlist's lines, or a piece of one.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "radio/PlaylistEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::vector<std::string> lines;
    while (input.remaining_bytes() > 0 && lines.size() < 64) lines.push_back(input.ConsumeRandomLengthString(64));
    PlaylistFormOf(lines.empty() ? std::string() : lines.front());
    const std::string address = StreamAddressOf(lines);
    if (address.empty()) return 0;
    for (const std::string& line : lines)
        if (line.find(address) != std::string::npos) return 0;
    std::abort();
}
