#include "platform/audio/engine/EvidentFormat.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>

#include "platform/text/AsciiText.h"

namespace audio {

namespace {

// Reads count bytes at offset into into; false when they are not all there.
using ReadAt = std::function<bool(std::uint64_t offset, unsigned char* into, std::size_t count)>;

// A frame header: sync, then fields that are never reserved in real frames.
// Layer bits 00 are AAC's ADTS, which shares the sync; free-format bit rate
// is left to the probe.
bool IsMpegAudioFrame(const unsigned char* h) {
    const int version = (h[1] >> 3) & 3, layer = (h[1] >> 1) & 3;
    const int bitrate = h[2] >> 4, rate = (h[2] >> 2) & 3;
    return h[0] == 0xFF && (h[1] & 0xE0) == 0xE0 && version != 1 && layer != 0 && bitrate != 0 &&
           bitrate != 15 && rate != 3;
}

// Where the ID3v2 tag that head (10 bytes or more) starts with ends; 0 for
// none or a size that is not four 7-bit bytes.
std::uint64_t Id3TagEnd(const unsigned char* head) {
    if (std::memcmp(head, "ID3", 3) != 0) return 0;
    const unsigned char* size = head + 6;
    if ((size[0] | size[1] | size[2] | size[3]) & 0x80) return 0;
    // A footer adds ten more.
    return 10 +
           (std::uint64_t{size[0]} << 21 | std::uint64_t{size[1]} << 14 |
            std::uint64_t{size[2]} << 7 | std::uint64_t{size[3]}) +
           ((head[5] & 0x10) != 0 ? 10 : 0);
}

EvidentKind Evident(const ReadAt& read) {
    std::array<unsigned char, 12> head{};
    if (!read(0, head.data(), head.size())) return EvidentKind::Other;
    if (std::memcmp(head.data(), "RIFF", 4) == 0 && std::memcmp(head.data() + 8, "WAVE", 4) == 0)
        return EvidentKind::Wav;
    if (std::memcmp(head.data(), "ID3", 3) == 0) {
        const std::uint64_t end = Id3TagEnd(head.data());
        if (end == 0 || !read(end, head.data(), 4)) return EvidentKind::Other;
    }
    return IsMpegAudioFrame(head.data()) ? EvidentKind::Mp3 : EvidentKind::Other;
}

}  // namespace

EvidentKind EvidentFormat(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Evident([&file](std::uint64_t offset, unsigned char* into, std::size_t count) {
        file.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(
            file.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count)));
    });
}

EvidentKind EvidentFormatOf(std::string_view head) {
    return Evident([head](std::uint64_t offset, unsigned char* into, std::size_t count) {
        if (offset > head.size() || head.size() - offset < count) return false;
        std::memcpy(into, head.data() + offset, count);
        return true;
    });
}

std::size_t EvidentHeadBytes(std::string_view head, std::size_t minimum) {
    if (head.size() < 10) return minimum;
    const std::uint64_t end = Id3TagEnd(reinterpret_cast<const unsigned char*>(head.data()));
    return std::max<std::uint64_t>(minimum, end + 4);
}

bool IsPlainlyMp3Stream(std::string_view contentType, std::string_view head) {
    if (EvidentFormatOf(head) != EvidentKind::Mp3) return false;
    // "audio/aacp" streams start with ADTS frames, which the head check
    // already refuses; a type naming anything but MPEG audio is still doubt.
    const std::string type = text::LowerAscii(contentType.substr(0, contentType.find(';')));
    const std::string_view bare = text::TrimBlanks(type);
    return bare.empty() || bare == "audio/mpeg" || bare == "audio/mp3" || bare == "audio/mpeg3" ||
           bare == "audio/x-mpeg" || bare == "audio/x-mp3" || bare == "audio/mpg" ||
           bare == "application/octet-stream";
}

}  // namespace audio
