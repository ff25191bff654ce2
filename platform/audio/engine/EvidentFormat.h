// The kind of audio a file's or a stream's first bytes plainly name. Our own
// WAV and MP3 decoders take those; a head that leaves any doubt goes to
// FFmpeg's probe, which asks every demuxer it has.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace audio {

enum class EvidentKind { Other, Wav, Mp3 };

// Wav for a RIFF WAVE header; Mp3 for an MPEG audio frame header (layer I to
// III, valid version, bit rate and sample rate) at the start or right after
// an ID3v2 tag; Other for anything else or an unreadable file.
EvidentKind EvidentFormat(const std::filesystem::path& path);

// The same from the first bytes of a stream: a tag running past them leaves
// it Other.
EvidentKind EvidentFormatOf(std::string_view head);

// How many first bytes EvidentFormatOf needs to judge a head that starts as
// this one does: past an ID3v2 tag (cover art makes some large) to the frame
// header after it; at least minimum.
std::size_t EvidentHeadBytes(std::string_view head, std::size_t minimum);

// Whether a network stream is plainly MP3: its first bytes say so, and its
// content type names no other kind of audio.
bool IsPlainlyMp3Stream(std::string_view contentType, std::string_view head);

}  // namespace audio
