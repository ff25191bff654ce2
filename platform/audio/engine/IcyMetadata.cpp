#include "platform/audio/engine/IcyMetadata.h"

#include <algorithm>

#include "platform/text/AsciiText.h"
#include "platform/text/Cp1251.h"

namespace audio {

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0: no overlong forms,
// no surrogates, nothing past U+10FFFF.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((byte(k) & 0xC0) != 0x80) return 0;
    return length;
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool IsBlank(char32_t c) {
    return c == U' ' || c == 0xA0;
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8SequenceAt(bytes, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string IcyTextToUtf8(std::string_view bytes) {
    const std::string utf8 = IsUtf8(bytes) ? std::string(bytes) : text::Utf8FromCp1251(bytes);
    std::string out;
    std::size_t kept = 0;  // out's length up to its last character that is not blank
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const char32_t c = text::DecodeUtf8(utf8, i);
        if (IsControl(c)) continue;
        if (IsBlank(c) && out.empty()) continue;
        if (out.size() + (i - start) > kStreamTitleMax) break;
        out.append(utf8, start, i - start);
        if (!IsBlank(c)) kept = out.size();
    }
    out.resize(kept);
    return out;
}

std::optional<std::string> IcyStreamTitle(std::string_view block) {
    block = block.substr(0, std::min(block.find('\0'), kIcyBlockMax));
    constexpr std::string_view kKey = "StreamTitle='";
    for (std::size_t at = 0; at < block.size();) {
        // A key starts the block or follows a pair's "';".
        if (text::StartsWithNoCase(block.substr(at), kKey)) {
            const std::size_t start = at + kKey.size();
            // The value runs to "';": a quote alone may be part of it ("Rock 'n' Roll").
            std::size_t end = block.find("';", start);
            if (end == std::string_view::npos) {
                end = block.rfind('\'');
                if (end == std::string_view::npos || end < start) end = block.size();
            }
            return IcyTextToUtf8(block.substr(start, end - start));
        }
        const std::size_t next = block.find("';", at);
        if (next == std::string_view::npos) break;
        at = next + 2;
        while (at < block.size() && block[at] == ' ') ++at;
    }
    return std::nullopt;
}

}  // namespace audio
