// The bytes of one http(s) URL for any decoder, on libcurl, reconnecting as
// ReconnectPolicy.h says. A station's metadata blocks are taken out here, so
// a decoder sees audio alone; the latest title is kept for StreamTitle.
//
// Threads: built and opened on the stream's opening thread (UrlOpening), then
// read and sought by the channel's decode thread alone. The NetworkGuard is
// the one piece other threads touch: its interrupt wakes curl's wait, so every
// request and every wait between requests ends within milliseconds, and a
// cancelled seek ends the reading through that a seek may need. The station's
// latest title is kept under titleMutex_ for any thread to read.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/engine/ByteSource.h"
#include "platform/audio/engine/NetworkGuard.h"
#include "platform/audio/engine/ReconnectPolicy.h"

namespace audio {

// http:// or https://, the scheme in any case.
bool IsHttpUrl(const std::string& url);

class CurlSource final : public ByteSource {
public:
    // url must be http:// or https://; guard must outlive this source.
    CurlSource(std::string url, NetworkGuard& guard, ReconnectPolicy policy,
               std::chrono::milliseconds timeout);
    ~CurlSource() override;
    CurlSource(const CurlSource&) = delete;
    CurlSource& operator=(const CurlSource&) = delete;

    // Sends the first request; false and why when it fails (never retried).
    bool Open(std::string& error);
    // Until this is called every failure is final: the stream is being opened.
    void AllowReconnects() { reconnects_ = true; }
    // What the first answer said it carries ("audio/mpeg"), as sent.
    const std::string& ContentType() const { return contentType_; }
    // Up to size of the first bytes (no more than the source keeps for
    // stepping back), read now and stepped back over: the next Read starts at
    // byte 0 again. For choosing a decoder, before anything else reads.
    std::string Head(std::size_t size);

    std::int64_t Read(std::uint8_t* buffer, std::int64_t size) override;
    bool Seek(std::int64_t offset) override;
    std::int64_t Position() const override { return position_; }
    std::int64_t Size() const override { return Known() ? length_ : -1; }
    std::string StreamTitle() const override;

private:
    struct Connection;
    struct MultiDeleter {
        void operator()(void* multi) const;
    };
    using Clock = std::chrono::steady_clock;
    enum class Outcome { Ok, Failed, Final, RangeRefused, Stopped };
    enum class Wait { Ready, Stopped, TimedOut, Broken };

    // Runs curl until ready() holds, or until() passes (asked again after
    // every wake), or the guard says stop.
    Wait Drive(const std::function<bool()>& ready, const std::function<Clock::time_point()>& until);
    // One request from offset, no sooner than requestGap after the last answer;
    // its head must be whole by deadline. The connection in hand stays until
    // the new one has answered.
    Outcome Request(std::int64_t offset, Clock::time_point deadline);
    Outcome Judge(Connection& answer, std::int64_t offset);
    // The connection's next bytes into buffer: how many, 0 at its end, -1 on failure.
    std::int64_t Take(std::uint8_t* buffer, std::int64_t size);
    // A new connection whose next byte is fetched_: by a range request or, from a
    // server that ignores ranges, from the start with the bytes before it dropped.
    Outcome Resume();
    Outcome Drop(std::int64_t count);  // reads and drops the connection's next count bytes
    void Keep(const std::uint8_t* bytes, std::int64_t count);      // just read from the connection
    std::int64_t Replay(std::uint8_t* buffer, std::int64_t size);  // kept bytes from position_ on
    void MoveTo(std::int64_t offset);  // a new connection starts there: nothing kept
    // Reads and drops bytes until position_ reaches target, resuming as reads do;
    // false when stopped, overtaken by a newer seek, or the policy gives up.
    bool SkipTo(std::int64_t target);
    bool Stopped() const;  // interrupted, or a newer seek overtakes the one under way
    // After a drop: true once bytes can flow again, false when the policy gives up.
    bool Reconnect();
    // Sleeps until then or an interrupt; false when interrupted.
    bool WaitUntil(Clock::time_point then);
    bool Known() const { return length_ > 0; }
    void TakeBlock(std::string_view block);  // a station's metadata block, whole

    const std::string url_;
    NetworkGuard& guard_;
    const ReconnectPolicy policy_;
    const std::chrono::milliseconds timeout_;
    const bool curlReady_;                       // curl's global setup holds
    std::unique_ptr<void, MultiDeleter> multi_;  // drives every connection below
    std::unique_ptr<Connection> inner_;          // the current connection
    std::string lastError_;                      // why the last request failed
    std::string contentType_;
    std::int64_t length_ = -1;   // bytes, when the server said
    std::int64_t position_ = 0;  // bytes handed to the decoder
    std::int64_t fetched_ = 0;   // the connection's next byte; position_ lags after a step back
    std::int64_t keptFrom_ = 0;  // recent_ holds the bytes from here (or kRewindBytes) to fetched_
    std::vector<std::uint8_t> recent_;  // a ring, by offset
    bool reconnects_ = false;
    bool finished_ = false;  // the policy gave up; reads say end
    // The server sends every body from byte 0 whatever range is asked for: it is
    // never asked for one again, and places are reached by reading through.
    bool rangesIgnored_ = false;
    int resumesUsed_ = 0;
    int liveAttempts_ = 0;           // reconnects since the last byte arrived
    Clock::time_point droppedAt_{};  // a live stream's first failure since bytes last came
    Clock::time_point lastRequest_{};
    std::string lastBlock_;  // the metadata block taken up last
    mutable std::mutex titleMutex_;
    std::string title_;  // guarded by titleMutex_
};

}  // namespace audio
