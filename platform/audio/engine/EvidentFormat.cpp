#include "platform/audio/engine/EvidentFormat.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace audio {

namespace {

using Bytes = std::array<unsigned char, 12>;

bool ReadAt(std::ifstream& file, std::uint64_t offset, unsigned char* into, std::size_t count) {
    file.seekg(static_cast<std::streamoff>(offset));
    return static_cast<bool>(file.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count)));
}

// A frame header: sync, then fields that are never reserved in real frames.
// Layer bits 00 are AAC's ADTS, which shares the sync; free-format bit rate
// is left to the probe.
bool IsMpegAudioFrame(const unsigned char* h) {
    const int version = (h[1] >> 3) & 3, layer = (h[1] >> 1) & 3;
    const int bitrate = h[2] >> 4, rate = (h[2] >> 2) & 3;
    return h[0] == 0xFF && (h[1] & 0xE0) == 0xE0 && version != 1 && layer != 0 && bitrate != 0 &&
           bitrate != 15 && rate != 3;
}

}  // namespace

const AVInputFormat* EvidentFormat(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    Bytes head{};
    if (!ReadAt(file, 0, head.data(), head.size())) return nullptr;
    if (std::memcmp(head.data(), "RIFF", 4) == 0 && std::memcmp(head.data() + 8, "WAVE", 4) == 0)
        return av_find_input_format("wav");
    if (std::memcmp(head.data(), "ID3", 3) == 0) {
        // The tag's size is four 7-bit bytes; a footer adds ten more.
        const unsigned char* size = head.data() + 6;
        if ((size[0] | size[1] | size[2] | size[3]) & 0x80) return nullptr;
        const std::uint64_t end = 10 + (std::uint64_t{size[0]} << 21 | std::uint64_t{size[1]} << 14 |
                                        std::uint64_t{size[2]} << 7 | std::uint64_t{size[3]}) +
                                  ((head[5] & 0x10) != 0 ? 10 : 0);
        if (!ReadAt(file, end, head.data(), 4)) return nullptr;
    }
    return IsMpegAudioFrame(head.data()) ? av_find_input_format("mp3") : nullptr;
}

}  // namespace audio
