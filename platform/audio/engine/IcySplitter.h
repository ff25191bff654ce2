// Takes a station's metadata blocks out of its audio: after every metaInt
// bytes of audio comes a length byte, then that many times 16 bytes of block.
// The pieces may arrive cut anywhere; a block is handed on only once whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace audio {

class IcySplitter {
public:
    // metaInt 0: everything is audio.
    explicit IcySplitter(std::size_t metaInt) : metaInt_(metaInt), audioLeft_(metaInt) {}

    // Appends the audio in bytes to audio; calls onBlock with each whole block
    // that is not empty (NUL padding included).
    void Feed(std::string_view bytes, std::vector<std::uint8_t>& audio,
              const std::function<void(std::string_view block)>& onBlock);

private:
    const std::size_t metaInt_;
    std::size_t audioLeft_;      // before the next length byte
    std::size_t blockLeft_ = 0;  // of the block being gathered
    bool inBlock_ = false;
    std::string block_;
};

}  // namespace audio
