// Opening what FFmpeg reads: a local file, or an http(s) URL with a protocol
// whitelist, time limits and an interrupt that StreamFree can pull. URLs are
// read through an HttpSource, which reconnects as ReconnectPolicy.h says.
//
// Threads: OpenMediaFile runs on the GUI thread, OpenMediaUrl on the stream's
// opening thread (UrlOpening); the opened context then belongs to the decode thread. NetworkGuard is read by FFmpeg on whichever thread blocks in
// it and written from any thread (atomics only).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/engine/ReconnectPolicy.h"
#include "platform/text/AsciiText.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace audio {

class HttpSource;

struct FormatContextCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextCloser>;

// Blocking FFmpeg calls poll this; it says stop once interrupted or past the deadline.
class NetworkGuard {
public:
    void Interrupt() { interrupted_.store(true); }
    bool Interrupted() const { return interrupted_.load(); }
    // A deadline of zero means none.
    void SetDeadline(std::chrono::steady_clock::time_point deadline);
    void ClearDeadline() { deadlineNs_.store(0); }
    static int Check(void* guard);  // AVIOInterruptCB: nonzero aborts

    // A newer seek is coming: the one under way may give up (any thread).
    void CancelSeek() { seeksAsked_.fetch_add(1); }
    // The decode thread brackets each seek; SeekCancelled holds within one
    // once a newer one was asked for.
    void BeginSeek() {
        seekStartedAt_.store(seeksAsked_.load());
        seeking_.store(true);
    }
    void EndSeek() { seeking_.store(false); }
    bool SeekCancelled() const {
        return seeking_.load() && seeksAsked_.load() != seekStartedAt_.load();
    }

private:
    std::atomic<bool> interrupted_{false};
    std::atomic<std::uint64_t> seeksAsked_{0};
    std::atomic<std::uint64_t> seekStartedAt_{0};
    std::atomic<bool> seeking_{false};
    std::atomic<std::int64_t> deadlineNs_{0};
};

// "" and a context on success, else null and the reason.
FormatContextPtr OpenMediaFile(const std::filesystem::path& path, std::string& error);

// Only http:// and https:// URLs, the scheme in any case; anything the remote
// side points to must stay on those protocols. Gives up after timeout
// (connecting, answering, probing). source receives the byte source the
// context reads from: it must outlive the context.
FormatContextPtr OpenMediaUrl(const std::string& url, NetworkGuard& guard,
                              std::chrono::milliseconds timeout, const ReconnectPolicy& policy,
                              std::unique_ptr<HttpSource>& source, std::string& error);

inline bool IsHttpUrl(const std::string& url) {
    return text::StartsWithNoCase(url, "http://") || text::StartsWithNoCase(url, "https://");
}

std::string FfmpegErrorText(int code);

}  // namespace audio
