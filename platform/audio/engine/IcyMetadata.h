// What a station says is playing now: the metadata blocks an ICY server puts
// between the audio once the request carries "Icy-MetaData: 1". A block is
// up to 255 * 16 bytes of key='value'; pairs padded with NULs, in whatever
// encoding the station uses.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace audio {

inline constexpr std::size_t kIcyBlockMax = 255 * 16;
inline constexpr std::size_t kStreamTitleMax = 1024;  // bytes of UTF-8

// The StreamTitle of one block as UTF-8; nothing when the block names none.
// An empty title is the station saying nothing plays by name now.
std::optional<std::string> IcyStreamTitle(std::string_view block);

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view bytes);

// A station's text as UTF-8: kept when it is valid UTF-8, else read as
// Windows-1251; control characters removed, surrounding blanks trimmed, and
// cut to at most kStreamTitleMax bytes at a character's edge.
std::string IcyTextToUtf8(std::string_view bytes);

}  // namespace audio
