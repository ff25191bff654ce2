// libFuzzer target: any bytes as a station's metadata block. Reading it must
// not crash, and a title must come out as well-formed UTF-8 of at most 1 KiB
// without control characters or surrounding blanks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/engine/IcyMetadata.h"
#include "platform/text/Cp1251.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view block(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> title = audio::IcyStreamTitle(block);
    if (!title) return 0;
    if (title->size() > audio::kStreamTitleMax || !audio::IsUtf8(*title)) std::abort();
    if (!title->empty() && (title->front() == ' ' || title->back() == ' ')) std::abort();
    for (std::size_t i = 0; i < title->size();) {
        const char32_t c = text::DecodeUtf8(*title, i);
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) std::abort();
    }
    // Text that was already clean UTF-8 comes out as it went in.
    if (*title == audio::IcyTextToUtf8(*title)) return 0;
    std::abort();
}
