// Opening what FFmpeg reads: a local file, or a stream's bytes from a
// ByteSource (an http(s) URL, through CurlSource), with time limits and an
// interrupt that StreamFree can pull. FFmpeg itself opens no URL.
//
// Threads: OpenMediaFile runs on the GUI thread, OpenMediaStream on the
// stream's opening thread (UrlOpening); the opened context then belongs to the
// decode thread. The NetworkGuard is polled by FFmpeg on whichever thread
// blocks in it and written from any thread.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/engine/NetworkGuard.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace audio {

struct FormatContextCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextCloser>;

// "" and a context on success, else null and the reason.
FormatContextPtr OpenMediaFile(const std::filesystem::path& path, std::string& error);

// The stream io reads (custom I/O, owned by the caller), probed within the
// guard's deadline; name is its URL, a hint for probing. Null and why on failure.
FormatContextPtr OpenMediaStream(AVIOContext* io, const std::string& name, NetworkGuard& guard,
                                 std::string& error);

std::string FfmpegErrorText(int code);

}  // namespace audio
