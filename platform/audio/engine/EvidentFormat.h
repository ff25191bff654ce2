// The demuxer a local file's first bytes plainly name. Probing asks every
// demuxer FFmpeg has, paging in code of libraries a plain MP3 or WAV never
// needs; a file whose head leaves any doubt is still probed.
#pragma once

#include <filesystem>

extern "C" {
#include <libavformat/avformat.h>
}

namespace audio {

// "wav" for a RIFF WAVE header; "mp3" for an MPEG audio frame header (layer
// I to III, valid version, bit rate and sample rate) at the start or right
// after an ID3v2 tag; null for anything else or an unreadable file.
const AVInputFormat* EvidentFormat(const std::filesystem::path& path);

}  // namespace audio
