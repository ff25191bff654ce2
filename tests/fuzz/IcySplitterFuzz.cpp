// libFuzzer target: any bytes as a station's body, cut into pieces where the
// input says. Splitting must not crash, and the audio and blocks that come out
// must not depend on where the pieces were cut.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/engine/IcySplitter.h"

namespace {

struct Split {
    std::vector<std::uint8_t> audio;
    std::vector<std::string> blocks;
};

Split Feed(std::size_t metaInt, std::string_view body, std::size_t piece) {
    audio::IcySplitter splitter(metaInt);
    Split out;
    for (std::size_t at = 0; at < body.size(); at += piece)
        splitter.Feed(body.substr(at, piece), out.audio,
                      [&](std::string_view block) { out.blocks.emplace_back(block); });
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first byte picks the interval, the second the size of the pieces.
    const std::size_t metaInt = data[0];
    const std::size_t piece = data[1] % 64 + 1;
    const std::string_view body(reinterpret_cast<const char*>(data + 2), size - 2);
    const Split whole = Feed(metaInt, body, body.size() + 1);
    const Split cut = Feed(metaInt, body, piece);
    if (whole.audio != cut.audio || whole.blocks != cut.blocks) std::abort();
    for (const std::string& block : whole.blocks)
        if (block.empty() || block.size() % 16 != 0 || block.size() > 255 * 16) std::abort();
    if (whole.audio.size() > body.size()) std::abort();
    return 0;
}
