// The bytes of one http(s) URL for FFmpeg's demuxers, read through FFmpeg's
// http protocol with its reconnect flags off and ReconnectPolicy in their place.
//
// Threads: built and opened on the stream's opening thread (UrlOpening), then
// used by the channel's decode thread alone (through the AVIOContext's callbacks).
// The NetworkGuard is the one piece other threads touch: an interrupt ends
// every request and every wait between requests within a few milliseconds.
// The station's latest title is kept under titleMutex_ for any thread to read.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/engine/MediaInput.h"
#include "platform/audio/engine/ReconnectPolicy.h"

extern "C" {
#include <libavformat/avio.h>
}

namespace audio {

class HttpSource {
public:
    // url must already be http:// or https:// in lower case.
    HttpSource(std::string url, NetworkGuard& guard, ReconnectPolicy policy,
               std::chrono::milliseconds timeout);
    ~HttpSource();
    HttpSource(const HttpSource&) = delete;
    HttpSource& operator=(const HttpSource&) = delete;

    // Sends the first request; false and why when it fails (never retried).
    bool Open(std::string& error);
    // For avformat: reads and seeks through the policy. Owned by this source.
    AVIOContext* Io() const { return io_; }
    // Until this is called every failure is final: the stream is being opened.
    void AllowReconnects() { reconnects_ = true; }
    // Any thread: the latest StreamTitle the station sent, as UTF-8; empty for none.
    std::string StreamTitle() const;

private:
    struct InnerCloser {
        void operator()(AVIOContext* io) const { avio_closep(&io); }
    };
    using Clock = std::chrono::steady_clock;

    static int ReadPacket(void* source, std::uint8_t* buffer, int size);
    static std::int64_t SeekTo(void* source, std::int64_t offset, int whence);
    static int CheckAttempt(void* source);  // AVIOInterruptCB of every request

    int Read(std::uint8_t* buffer, int size);
    std::int64_t Seek(std::int64_t offset, int whence);
    // One request from offset, no sooner than requestGap after the last one;
    // its answer must start by deadline.
    int Request(std::int64_t offset, std::chrono::steady_clock::time_point deadline);
    // After a drop: true once bytes can flow again, false when the policy gives up.
    bool Reconnect();
    // Sleeps until then or an interrupt; false when interrupted.
    bool WaitUntil(Clock::time_point then) const;
    bool Known() const { return length_ > 0; }
    // After bytes arrived: takes up the metadata block FFmpeg set apart from them, if new.
    void TakeMetadata();

    const std::string url_;
    NetworkGuard& guard_;
    const ReconnectPolicy policy_;
    const std::chrono::milliseconds timeout_;
    std::unique_ptr<AVIOContext, InnerCloser> inner_;  // the current connection
    AVIOContext* io_ = nullptr;
    std::int64_t length_ = -1;   // bytes, when the server said
    std::int64_t position_ = 0;  // bytes handed to the demuxer
    bool reconnects_ = false;
    bool finished_ = false;  // the policy gave up; reads say end of file
    int resumesUsed_ = 0;
    int liveAttempts_ = 0;           // reconnects since the last byte arrived
    Clock::time_point droppedAt_{};  // a live stream's first failure since bytes last came
    Clock::time_point lastRequest_{};
    Clock::time_point attemptDeadline_{};  // of the request under way
    std::string lastBlock_;                // the metadata block taken up last
    mutable std::mutex titleMutex_;
    std::string title_;  // guarded by titleMutex_
};

// "HTTP://Host/x" as FFmpeg takes it: the scheme in lower case, the rest as it was.
std::string LowerCaseScheme(const std::string& url);

}  // namespace audio
