/*
 * Feeds FFmpeg's demuxers the bytes of one URL through a custom AVIOContext whose read and seek
 * callbacks land in Read and Seek. Open makes the first request, learns the length and builds io_.
 * Every later connection replaces inner_ through Request, which spaces requests by requestGap and
 * lets CheckAttempt abort one at its deadline or on the NetworkGuard. Read counts the bytes it
 * hands over in position_. On a drop it asks Reconnect, which resumes a known-length resource from
 * position_ or restarts a live stream with doubling back-off, until the policy gives up and reads
 * report end of file. After each read, the metadata block FFmpeg set apart becomes the station
 * title.
 */
#include "platform/audio/engine/HttpSource.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <thread>

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
}

#include "platform/audio/engine/IcyMetadata.h"
#include "platform/text/AsciiText.h"

namespace audio {

namespace {

// io_'s buffer, allocated with av_malloc because FFmpeg may replace and free it; the destructor
// frees io_->buffer, not this allocation.
constexpr int kBufferBytes = 32 * 1024;
// A jump forward this short is read through instead of asking again.
constexpr std::int64_t kReadThroughBytes = 64 * 1024;
// WaitUntil sleeps in slices this long, so an interrupt is noticed within about that time.
constexpr auto kWaitSlice = std::chrono::milliseconds(10);

// What no second request can mend: the server refused, or it does not speak HTTP.
bool IsFinal(int error) {
    // AVERROR_EXIT is what a request returns once CheckAttempt fires, for an interrupt or a passed
    // deadline; codes not listed are left to Reconnect's retries.
    switch (error) {
        case AVERROR_HTTP_BAD_REQUEST:
        case AVERROR_HTTP_UNAUTHORIZED:
        case AVERROR_HTTP_FORBIDDEN:
        case AVERROR_HTTP_NOT_FOUND:
        case AVERROR_HTTP_OTHER_4XX:
        case AVERROR_INVALIDDATA:
        case AVERROR_PROTOCOL_NOT_FOUND:
        case AVERROR_EXIT:
            return true;
        default:
            return false;
    }
}

// FFmpeg takes any first line for a status line and any blank line for the
// end of the head, so garbage can pass as an answer. A real one names its
// HTTP version, or (ICY servers) sends a content type or icy- headers.
bool SpeaksHttp(AVIOContext* io) {
    // Each option is read from the protocol context under io through AV_OPT_SEARCH_CHILDREN;
    // av_opt_get hands back a copy the caller must av_free, and an empty value counts as not said.
    for (const char* name : {"http_version", "mime_type", "icy_metadata_headers"}) {
        std::uint8_t* value = nullptr;
        if (av_opt_get(io, name, AV_OPT_SEARCH_CHILDREN, &value) >= 0 && value != nullptr) {
            const bool said = value[0] != '\0';
            av_free(value);
            if (said) return true;
        }
    }
    return false;
}

}  // namespace

std::string LowerCaseScheme(const std::string& url) {
    const std::size_t end = url.find("://");
    if (end == std::string::npos) return url;
    return text::LowerAscii(std::string_view(url).substr(0, end)) + url.substr(end);
}

HttpSource::HttpSource(std::string url, NetworkGuard& guard, ReconnectPolicy policy,
                       std::chrono::milliseconds timeout)
    : url_(std::move(url)), guard_(guard), policy_(policy), timeout_(timeout) {}

HttpSource::~HttpSource() {
    // The connection closes first; io_ is freed after it, together with whatever buffer it holds
    // by then.
    inner_.reset();
    if (io_ != nullptr) {
        av_freep(&io_->buffer);  // FFmpeg may have swapped the one we gave it
        avio_context_free(&io_);
    }
}

bool HttpSource::Open(std::string& error) {
    // Open runs before AllowReconnects, so any failure of this request is reported as is.
    const int answered = Request(0, Clock::now() + timeout_);
    if (answered < 0) {
        if (guard_.Interrupted() || answered == AVERROR_EXIT)
            error = "no answer in time";
        else if (answered == AVERROR_INVALIDDATA)
            error = "the server does not speak HTTP";
        else
            error = FfmpegErrorText(answered);
        return false;
    }
    // A server that gave no length yields a value that is not above 0, and Known() then treats the
    // stream as endless.
    length_ = avio_size(inner_.get());
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    if (buffer != nullptr)
        io_ = avio_alloc_context(buffer, kBufferBytes, 0, this, &HttpSource::ReadPacket, nullptr,
                                 &HttpSource::SeekTo);
    if (io_ == nullptr) {
        av_free(buffer);
        error = "out of memory";
        return false;
    }
    // Demuxers are offered seeking only when the length is known and the first connection could
    // seek.
    io_->seekable = Known() && (inner_->seekable & AVIO_SEEKABLE_NORMAL) ? AVIO_SEEKABLE_NORMAL : 0;
    return true;
}

int HttpSource::ReadPacket(void* source, std::uint8_t* buffer, int size) {
    return static_cast<HttpSource*>(source)->Read(buffer, size);
}

std::int64_t HttpSource::SeekTo(void* source, std::int64_t offset, int whence) {
    return static_cast<HttpSource*>(source)->Seek(offset, whence);
}

// A nonzero result makes FFmpeg abort the blocking call. A default deadline means no request is
// under way, so only the guard counts.
int HttpSource::CheckAttempt(void* opaque) {
    const auto& source = *static_cast<const HttpSource*>(opaque);
    if (NetworkGuard::Check(&source.guard_)) return 1;
    return source.attemptDeadline_ != Clock::time_point{} && Clock::now() >= source.attemptDeadline_
               ? 1
               : 0;
}

int HttpSource::Request(std::int64_t offset, Clock::time_point deadline) {
    // The old connection is dropped before the wait, so no socket stays open across the gap.
    inner_.reset();
    // The first request goes out at once; later ones wait until requestGap after the previous one
    // started. An interrupt during that wait gives AVERROR_EXIT.
    if (lastRequest_ != Clock::time_point{} && !WaitUntil(lastRequest_ + policy_.requestGap))
        return AVERROR_EXIT;
    lastRequest_ = Clock::now();

    AVDictionary* options = nullptr;
    auto set = [&](const char* key, const std::string& value) {
        av_dict_set(&options, key, value.c_str(), 0);
    };
    // Also binds every redirect the server names.
    set("protocol_whitelist", "http,https,tcp,tls");
    set("rw_timeout",
        std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(timeout_).count()));
    // Stations then put what plays now between the audio; FFmpeg takes it out.
    set("icy", "1");
    set("tls_verify", "1");
    set("reconnect", "0");
    // The answer then starts at byte offset; 0 asks for the resource from its start.
    if (offset > 0) set("offset", std::to_string(offset));

    const AVIOInterruptCB interrupt{&HttpSource::CheckAttempt, this};
    AVIOContext* opened = nullptr;
    // The deadline is set only around avio_open2, so CheckAttempt cannot cut later reads on this
    // connection; those are bounded by rw_timeout.
    attemptDeadline_ = deadline;
    const int result = avio_open2(&opened, url_.c_str(), AVIO_FLAG_READ, &interrupt, &options);
    attemptDeadline_ = {};
    av_dict_free(&options);
    if (result < 0) return result;
    inner_.reset(opened);
    // A connection that answered but shows no sign of HTTP is closed and reported as
    // AVERROR_INVALIDDATA, which IsFinal treats as final.
    if (!SpeaksHttp(opened)) {
        inner_.reset();
        return AVERROR_INVALIDDATA;
    }
    return 0;
}

bool HttpSource::WaitUntil(Clock::time_point then) const {
    for (;;) {
        if (guard_.Interrupted()) return false;
        const auto now = Clock::now();
        if (now >= then) return true;
        std::this_thread::sleep_for(std::min<Clock::duration>(then - now, kWaitSlice));
    }
}

// FFmpeg calls this through ReadPacket. It returns a positive count, AVERROR_EOF or AVERROR_EXIT,
// or the raw error before AllowReconnects.
int HttpSource::Read(std::uint8_t* buffer, int size) {
    for (;;) {
        if (guard_.Interrupted()) return AVERROR_EXIT;
        // With a known length, reading stops at length_ without asking the server; length_ 1000
        // with position_ 1000 gives end of file.
        if (finished_ || (Known() && position_ >= length_)) return AVERROR_EOF;
        // inner_ is null after a request failed, for instance from Seek; that shows as EIO and
        // goes through Reconnect like a drop.
        int got = inner_ ? avio_read_partial(inner_.get(), buffer, size) : AVERROR(EIO);
        if (got > 0) {
            position_ += got;
            // Bytes arriving reset the live back-off and its give-up clock.
            liveAttempts_ = 0;
            TakeMetadata();
            return got;
        }
        // A read of zero bytes is handled as the connection ending, so it goes through Reconnect
        // like any drop.
        if (got == 0) got = AVERROR_EOF;
        if (guard_.Interrupted()) return AVERROR_EXIT;
        if (!reconnects_) return got;  // still opening: the caller hears the failure
        // After a successful Reconnect the loop reads again from the new connection.
        if (IsFinal(got) || !Reconnect()) {
            finished_ = true;
            inner_.reset();
            return AVERROR_EOF;  // ends the stream, so the next row starts
        }
    }
}

bool HttpSource::Reconnect() {
    inner_.reset();
    // Attempt n waits firstDelay doubled n times, capped at maxDelay; with 500 ms and 4 s that is
    // 0.5, 1, 2, 4, 4 s. Doubling stops at the cap, so a large n cannot overflow.
    auto backoff = [this](int attempt) {
        auto delay = policy_.firstDelay;
        for (int i = 0; i < attempt && delay < policy_.maxDelay; ++i) delay *= 2;
        return std::min(delay, policy_.maxDelay);
    };
    // A known-length resource resumes from position_. resumesUsed_ never goes back down, so
    // policy_.resumes is a budget across all drops of this source.
    if (Known()) {
        while (resumesUsed_ < policy_.resumes) {
            const auto at = Clock::now() + backoff(resumesUsed_++);
            if (!WaitUntil(at)) return false;
            const int answered = Request(position_, Clock::now() + timeout_);
            if (answered == 0) return true;
            if (IsFinal(answered)) return false;
        }
        return false;
    }
    // Counted from the first failure since bytes last came: a connection that
    // opens and breaks at once does not start the clock again.
    if (liveAttempts_ == 0) droppedAt_ = Clock::now();
    // Live attempts have no count limit: they stop when the next one would start after giveUpAt,
    // and each request's deadline is capped there too.
    const auto giveUpAt = droppedAt_ + policy_.liveGiveUp;
    for (;;) {
        const auto at = Clock::now() + backoff(liveAttempts_++);
        if (at > giveUpAt || !WaitUntil(at)) return false;
        // A live stream restarts from offset 0, since it has no position to return to.
        const int answered = Request(0, std::min(Clock::now() + timeout_, giveUpAt));
        if (answered == 0) return true;
        if (IsFinal(answered)) return false;
    }
}

std::int64_t HttpSource::Seek(std::int64_t offset, int whence) {
    // AVSEEK_SIZE asks only for the size and moves nothing.
    if (whence & AVSEEK_SIZE) return Known() ? length_ : AVERROR(ENOSYS);
    if (!Known()) return AVERROR(ENOSYS);  // an endless stream has no places
    std::int64_t target = offset;
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET:
            break;
        case SEEK_CUR:
            target += position_;
            break;
        case SEEK_END:
            target += length_;
            break;
        default:
            return AVERROR(EINVAL);
    }
    // A target equal to length_ is allowed: it is the end of the file.
    if (target < 0 || target > length_) return AVERROR(EINVAL);
    // A short jump forward is read and dropped on the open connection. From 10000 to 70000 that
    // reads 60000 bytes in pieces of at most 4096. If the connection stops short, a new request
    // from target follows.
    if (inner_ && target >= position_ && target - position_ <= kReadThroughBytes) {
        std::uint8_t scratch[4096];
        while (position_ < target) {
            const int got = avio_read_partial(
                inner_.get(), scratch,
                static_cast<int>(std::min<std::int64_t>(sizeof scratch, target - position_)));
            if (got <= 0) break;
            position_ += got;
        }
        if (position_ == target) return target;
    }
    const int answered = Request(target, Clock::now() + timeout_);
    if (answered < 0) return answered;  // the next read resumes from where it was
    position_ = target;
    // A new connection after a seek clears finished_, so reads go on even after the policy gave
    // up.
    finished_ = false;
    return target;
}

void HttpSource::TakeMetadata() {
    std::uint8_t* block = nullptr;
    // icy_metadata_packet holds the latest block FFmpeg took out of the audio; av_opt_get returns
    // a copy to free.
    if (av_opt_get(inner_.get(), "icy_metadata_packet", AV_OPT_SEARCH_CHILDREN, &block) < 0 ||
        block == nullptr)
        return;
    // FFmpeg keeps the block as a string: it ends at the first NUL, the padding's.
    const std::string_view text(reinterpret_cast<const char*>(block));
    // lastBlock_ is assigned before av_free because text points into block. A block repeated as is
    // skips the parse.
    const bool fresh = text != lastBlock_;
    if (fresh) lastBlock_ = text;
    av_free(block);
    if (!fresh) return;
    // A block without a StreamTitle keeps the previous title; an empty title replaces it.
    if (std::optional<std::string> title = IcyStreamTitle(lastBlock_)) {
        std::lock_guard lock(titleMutex_);
        title_ = std::move(*title);
    }
}

// Returns a copy under the lock, since the decode thread writes title_ in TakeMetadata.
std::string HttpSource::StreamTitle() const {
    std::lock_guard lock(titleMutex_);
    return title_;
}

}  // namespace audio
