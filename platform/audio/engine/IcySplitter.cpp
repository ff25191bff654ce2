/*
 * Splits ICY bytes into audio and metadata blocks as a state machine that resumes across Feed
 * calls. audioLeft_ counts audio bytes up to the next length byte, which sets blockLeft_ to 16
 * times its value. Block bytes gather in block_ until whole, then onBlock gets the block.
 */
#include "platform/audio/engine/IcySplitter.h"

#include <algorithm>

namespace audio {

void IcySplitter::Feed(std::string_view bytes, std::vector<std::uint8_t>& audio,
                       const std::function<void(std::string_view block)>& onBlock) {
    if (metaInt_ == 0) {
        audio.insert(audio.end(), bytes.begin(), bytes.end());
        return;
    }
    while (!bytes.empty()) {
        if (inBlock_) {
            const std::size_t take = std::min(blockLeft_, bytes.size());
            block_.append(bytes.substr(0, take));
            bytes.remove_prefix(take);
            blockLeft_ -= take;
            // The bytes ran out mid-block; the next Feed continues filling block_.
            if (blockLeft_ != 0) return;
            inBlock_ = false;
            audioLeft_ = metaInt_;
            onBlock(block_);
            block_.clear();
        } else if (audioLeft_ == 0) {
            // The byte is read unsigned: 0x02 means a 32-byte block, 0xFF means 4080 bytes.
            blockLeft_ = static_cast<std::size_t>(static_cast<std::uint8_t>(bytes.front())) * 16;
            bytes.remove_prefix(1);
            if (blockLeft_ == 0) {
                // A zero length byte means no block follows, so the audio count starts over.
                audioLeft_ = metaInt_;  // nothing new
            } else {
                inBlock_ = true;
                block_.reserve(blockLeft_);
            }
        } else {
            const std::size_t take = std::min(audioLeft_, bytes.size());
            audio.insert(audio.end(), bytes.begin(),
                         bytes.begin() + static_cast<std::ptrdiff_t>(take));
            bytes.remove_prefix(take);
            audioLeft_ -= take;
        }
    }
}

}  // namespace audio
