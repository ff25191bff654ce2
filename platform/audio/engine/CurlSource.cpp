#include "platform/audio/engine/CurlSource.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

#include "platform/audio/engine/IcyMetadata.h"
#include "platform/audio/engine/IcySplitter.h"
#include "platform/net/curl/CurlEasy.h"
#include "platform/text/AsciiText.h"

namespace audio {

namespace {

// Past this much unread audio the transfer pauses, so a fast server cannot
// make us hold more than about one curl write besides.
constexpr std::size_t kBufferBytes = 64 * 1024;
// A jump forward this short is read through instead of asking again.
constexpr std::int64_t kReadThroughBytes = 64 * 1024;
// The last bytes read are kept: a demuxer's seek reads a little past its
// target and steps back, which then needs no request.
constexpr std::int64_t kRewindBytes = 256 * 1024;
// As the tree's other HTTP clients bound an answer's head.
constexpr std::size_t kMaxHeaderLine = 100 * 1024;
constexpr std::size_t kMaxHeaderSection = 300 * 1024;
// curl's wait is woken by an interrupt; this only bounds a wait nobody wakes.
constexpr auto kLongestPoll = std::chrono::milliseconds(1000);

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

std::optional<std::int64_t> Number(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// "bytes first-last/total": first, and total (-1 for "*").
struct ContentRange {
    std::int64_t first = -1;
    std::int64_t total = -1;
};

std::optional<ContentRange> ParseContentRange(std::string_view value) {
    if (!text::StartsWithNoCase(value, "bytes ")) return std::nullopt;
    value = Trimmed(value.substr(6));
    const std::size_t dash = value.find('-');
    const std::size_t slash = value.find('/');
    if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash)
        return std::nullopt;
    const auto first = Number(value.substr(0, dash));
    const auto last = Number(value.substr(dash + 1, slash - dash - 1));
    if (!first || !last || *last < *first) return std::nullopt;
    ContentRange range{*first, -1};
    const std::string_view total = value.substr(slash + 1);
    if (total != "*") {
        const auto parsed = Number(total);
        if (!parsed || *parsed <= *last) return std::nullopt;
        range.total = *parsed;
    }
    return range;
}

// What no second request can mend: the server does not speak HTTP (curl
// refuses an answer without a status line as HTTP/0.9), points somewhere
// we do not go, loops, sends a head past our bounds, or fails TLS checks.
bool IsFinal(CURLcode code) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_TOO_MANY_REDIRECTS:
        case CURLE_URL_MALFORMAT:
        case CURLE_WRITE_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool IsHttpUrl(const std::string& url) {
    return text::StartsWithNoCase(url, "http://") || text::StartsWithNoCase(url, "https://");
}

// One request and its answer. curl calls back into it from the thread that
// drives the multi handle, which is the source's reading thread.
struct CurlSource::Connection {
    Connection(CurlSource& owner, CURLM* multi) : owner(owner), multi(multi) {}
    ~Connection() {
        // Removing abandons the connection; nothing here waits on the network.
        if (added) curl_multi_remove_handle(multi, easy.get());
    }

    bool Start(const std::string& url, std::int64_t offset, std::chrono::milliseconds timeout);
    std::size_t Buffered() const { return body.size() - readFrom; }
    void Unpause() {
        if (!paused || done) return;
        // Cleared first: curl may hand over the held piece, and pause again, inside this call.
        paused = false;
        curl_easy_pause(easy.get(), CURLPAUSE_CONT);
    }
    void ForgetHead() {
        headBytes = 0;
        locationSeen = false;
        contentType.clear();
        contentRange.clear();
        acceptsRanges = false;
        metaInt = 0;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);

    CurlSource& owner;
    CURLM* const multi;
    // Both lists outlive the easy handle that points at them.
    net::LineList headers;
    net::LineList aliasList;
    net::EasyHandle easy;
    bool added = false;
    char errorText[CURL_ERROR_SIZE] = {};
    // The head of the answer being read; a followed redirect starts another.
    std::size_t headBytes = 0;
    bool headDone = false;
    bool headTooLarge = false;
    bool locationSeen = false;
    std::string contentType;
    std::string contentRange;
    bool acceptsRanges = false;
    std::size_t metaInt = 0;
    std::optional<IcySplitter> splitter;  // once the head is whole
    // The body: audio waiting for Take.
    std::vector<std::uint8_t> body;
    std::size_t readFrom = 0;
    bool paused = false;
    bool done = false;
    CURLcode result = CURLE_OK;
    Clock::time_point lastHeard{};
};

bool CurlSource::Connection::Start(const std::string& url, std::int64_t offset,
                                   std::chrono::milliseconds timeout) {
    easy.reset(curl_easy_init());
    if (!easy) return false;
    // Stations then put what plays now between the audio; the splitter takes
    // it out. Each connection serves one request: a seek or a resume asks anew.
    for (const char* header : {"Icy-MetaData: 1", "Connection: close"})
        if (!net::AppendLine(headers, header)) return false;
    // ICY servers answer "ICY 200 OK" in place of an HTTP status line.
    if (!net::AppendLine(aliasList, "ICY 200 OK")) return false;
    CURL* e = easy.get();
    // The first request asks for "bytes=0-" too: a plain 200 without
    // Accept-Ranges is a server that sends every body whole.
    const std::string range = std::to_string(offset) + "-";
    bool ok = net::SetRequestBasics(e, url);
    ok = ok && curl_easy_setopt(e, CURLOPT_RANGE, range.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get()) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_HTTP200ALIASES, aliasList.get()) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_USERAGENT, "Melovia/0.1") == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count())) ==
                   CURLE_OK;
    // Closing must not wait for a name lookup still under way.
    ok = ok && curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Connection::OnHeader) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_HEADERDATA, this) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Connection::OnBody) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, this) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_PRIVATE, this) == CURLE_OK;
    if (!ok || curl_multi_add_handle(multi, e) != CURLM_OK) return false;
    added = true;
    lastHeard = Clock::now();
    return true;
}

std::size_t CurlSource::Connection::OnHeader(char* data, std::size_t size, std::size_t count,
                                             void* self) {
    auto& c = *static_cast<Connection*>(self);
    const std::size_t length = size * count;
    c.lastHeard = Clock::now();
    c.headBytes += length;
    if (length > kMaxHeaderLine || c.headBytes > kMaxHeaderSection) {
        c.headTooLarge = true;
        return 0;  // curl ends the transfer
    }
    const std::string_view line(data, length);
    if (line == "\r\n" || line == "\n") {
        long status = 0;
        curl_easy_getinfo(c.easy.get(), CURLINFO_RESPONSE_CODE, &status);
        // Skip interim answers and redirects that curl goes on to follow.
        const bool interim = status < 200;
        const bool followed = status >= 300 && status < 400 && c.locationSeen;
        if (interim || followed) {
            c.ForgetHead();
        } else {
            c.headDone = true;
            c.splitter.emplace(c.metaInt);
        }
        return length;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return length;  // the status line
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = Trimmed(line.substr(colon + 1));
    auto is = [&](std::string_view wanted) {
        return name.size() == wanted.size() && text::StartsWithNoCase(name, wanted);
    };
    if (is("location")) {
        c.locationSeen = true;
    } else if (is("content-type")) {
        c.contentType = value;
    } else if (is("content-range")) {
        c.contentRange = value;
    } else if (is("accept-ranges")) {
        c.acceptsRanges = text::StartsWithNoCase(value, "bytes");
    } else if (is("icy-metaint")) {
        // A block every so many bytes; nonsense or zero leaves the body whole.
        const auto every = Number(value);
        c.metaInt =
            every && *every > 0 && *every <= (1 << 24) ? static_cast<std::size_t>(*every) : 0;
    }
    return length;
}

std::size_t CurlSource::Connection::OnBody(char* data, std::size_t size, std::size_t count,
                                           void* self) {
    auto& c = *static_cast<Connection*>(self);
    const std::size_t length = size * count;
    c.lastHeard = Clock::now();
    if (!c.headDone) return length;  // the body of an answer that is not the one asked for
    // Always take a piece into an empty buffer, or a piece larger than the
    // buffer would stall the transfer for good.
    const std::size_t held = c.Buffered();
    if (held != 0 && held + length > kBufferBytes) {
        c.paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    if (c.readFrom != 0) {
        c.body.erase(c.body.begin(), c.body.begin() + static_cast<std::ptrdiff_t>(c.readFrom));
        c.readFrom = 0;
    }
    c.splitter->Feed(std::string_view(data, length), c.body,
                     [&c](std::string_view block) { c.owner.TakeBlock(block); });
    return length;
}

void CurlSource::MultiDeleter::operator()(void* multi) const {
    curl_multi_cleanup(static_cast<CURLM*>(multi));
}

CurlSource::CurlSource(std::string url, NetworkGuard& guard, ReconnectPolicy policy,
                       std::chrono::milliseconds timeout)
    : url_(std::move(url)),
      guard_(guard),
      policy_(policy),
      timeout_(timeout),
      curlReady_(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK),
      multi_(curlReady_ ? curl_multi_init() : nullptr) {
    if (multi_)
        guard_.SetWaker([multi = multi_.get()] { curl_multi_wakeup(static_cast<CURLM*>(multi)); });
}

CurlSource::~CurlSource() {
    guard_.SetWaker(nullptr);  // before the multi handle it wakes goes
    inner_.reset();
    multi_.reset();
    if (curlReady_) curl_global_cleanup();
}

bool CurlSource::Stopped() const {
    return guard_.Interrupted() || guard_.SeekCancelled();
}

CurlSource::Wait CurlSource::Drive(const std::function<bool()>& ready,
                                   const std::function<Clock::time_point()>& until) {
    auto* multi = static_cast<CURLM*>(multi_.get());
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) return Wait::Broken;
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            void* owner = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
            auto& c = *static_cast<Connection*>(owner);
            c.done = true;
            c.result = message->data.result;
        }
        if (ready()) return Wait::Ready;
        // The guard's deadline is the open's time limit.
        if (Stopped() || NetworkGuard::Check(&guard_)) return Wait::Stopped;
        const auto now = Clock::now();
        auto end = until();
        if (now >= end) return Wait::TimedOut;
        if (const auto deadline = guard_.Deadline(); deadline != Clock::time_point{})
            end = std::min(end, deadline);
        const auto wait = std::clamp(
            std::chrono::ceil<std::chrono::milliseconds>(end - now), std::chrono::milliseconds(1),
            std::chrono::duration_cast<std::chrono::milliseconds>(kLongestPoll));
        if (curl_multi_poll(multi, nullptr, 0, static_cast<int>(wait.count()), nullptr) != CURLM_OK)
            return Wait::Broken;
    }
}

bool CurlSource::WaitUntil(Clock::time_point then) {
    return Drive([] { return false; }, [then] { return then; }) == Wait::TimedOut;
}

bool CurlSource::Open(std::string& error) {
    if (!multi_) {
        error = "curl could not be set up";
        return false;
    }
    const Outcome answered = Request(0, Clock::now() + timeout_);
    if (answered != Outcome::Ok) {
        error =
            answered == Outcome::Stopped || lastError_.empty() ? "no answer in time" : lastError_;
        return false;
    }
    // A station's length would count its metadata blocks too: it is taken as live.
    if (inner_->metaInt == 0) {
        curl_off_t length = -1;
        curl_easy_getinfo(inner_->easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (const auto range = ParseContentRange(inner_->contentRange)) length = range->total;
        length_ = length > 0 ? length : -1;
    }
    long status = 0;
    curl_easy_getinfo(inner_->easy.get(), CURLINFO_RESPONSE_CODE, &status);
    rangesIgnored_ = status != 206 && !inner_->acceptsRanges;
    contentType_ = inner_->contentType;
    return true;
}

std::string CurlSource::Head(std::size_t size) {
    std::string head(std::min<std::size_t>(size, kRewindBytes), '\0');
    std::size_t got = 0;
    while (got < head.size()) {
        const std::int64_t read = Read(reinterpret_cast<std::uint8_t*>(head.data() + got),
                                       static_cast<std::int64_t>(head.size() - got));
        if (read <= 0) break;
        got += static_cast<std::size_t>(read);
    }
    head.resize(got);
    Seek(0);  // within the bytes kept
    return head;
}

CurlSource::Outcome CurlSource::Request(std::int64_t offset, Clock::time_point deadline) {
    if (lastRequest_ != Clock::time_point{} && !WaitUntil(lastRequest_ + policy_.requestGap))
        return Outcome::Stopped;
    lastError_.clear();

    auto answer = std::make_unique<Connection>(*this, static_cast<CURLM*>(multi_.get()));
    if (!answer->Start(url_, offset, timeout_)) {
        lastError_ = "the address cannot be requested";
        return Outcome::Final;
    }
    Connection& c = *answer;
    const Wait waited =
        Drive([&c] { return c.headDone || c.done; }, [deadline] { return deadline; });
    // Counted from the answer, not the asking: curl may send a request some
    // time after it was made, and the gap is between what the server sees.
    lastRequest_ = Clock::now();
    if (waited == Wait::Stopped) return Outcome::Stopped;
    if (waited != Wait::Ready) {
        lastError_ = "no answer in time";
        return Outcome::Failed;
    }
    if (!c.headDone) {
        // curl takes a head cut off after its status line as a whole one; only
        // the blank line that ends it counts here.
        if (c.headTooLarge) {
            lastError_ = "the server's answer head is too large";
            return Outcome::Final;
        }
        if (c.result == CURLE_UNSUPPORTED_PROTOCOL && std::strstr(c.errorText, "HTTP/0.9"))
            lastError_ = "the server does not speak HTTP";
        else if (c.result == CURLE_WEIRD_SERVER_REPLY)
            lastError_ = "the server does not speak HTTP";
        else
            lastError_ = c.errorText[0] != '\0' ? c.errorText : curl_easy_strerror(c.result);
        return c.result == CURLE_OK || IsFinal(c.result) ? Outcome::Final : Outcome::Failed;
    }
    const Outcome judged = Judge(c, offset);
    if (judged == Outcome::Ok) inner_ = std::move(answer);
    return judged;
}

CurlSource::Outcome CurlSource::Judge(Connection& answer, std::int64_t offset) {
    long status = 0;
    curl_easy_getinfo(answer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    lastError_ = "the server answered " + std::to_string(status);
    if (status >= 400 && status < 500) {
        // A range it will not serve (416 and the like) is not a refusal of the file.
        const bool plainRefusal = status == 400 || status == 401 || status == 403 || status == 404;
        return offset > 0 && !plainRefusal ? Outcome::RangeRefused : Outcome::Final;
    }
    if (status < 200 || status >= 300) return Outcome::Failed;
    // Only the bytes asked for will do: a 200 to a range is the body from byte 0.
    // A 206 that names no range is taken to start where asked.
    const auto range = ParseContentRange(answer.contentRange);
    const std::int64_t first = status != 206 ? 0 : range ? range->first : offset;
    if (first != offset) return offset > 0 ? Outcome::RangeRefused : Outcome::Final;
    lastError_.clear();
    return Outcome::Ok;
}

std::int64_t CurlSource::Take(std::uint8_t* buffer, std::int64_t size) {
    Connection& c = *inner_;
    if (c.Buffered() == 0 && !c.done) {
        // The stall limit runs from the last bytes heard, and only while a read
        // waits: time spent paused between reads does not count.
        c.lastHeard = Clock::now();
        c.Unpause();
        const Wait waited = Drive([&c] { return c.Buffered() != 0 || c.done; },
                                  [&c, this] { return c.lastHeard + timeout_; });
        if (waited != Wait::Ready) return -1;
    }
    if (const std::size_t held = c.Buffered(); held != 0) {
        const auto count =
            static_cast<std::size_t>(std::min<std::int64_t>(size, static_cast<std::int64_t>(held)));
        std::memcpy(buffer, c.body.data() + c.readFrom, count);
        c.readFrom += count;
        if (c.readFrom == c.body.size()) {
            c.body.clear();
            c.readFrom = 0;
        }
        return static_cast<std::int64_t>(count);
    }
    // Only curl's word that the transfer completed is an end; a body short of
    // its length, a broken chunk or a reset is a failure.
    return c.result == CURLE_OK ? 0 : -1;
}

std::int64_t CurlSource::Read(std::uint8_t* buffer, std::int64_t size) {
    for (;;) {
        if (Stopped()) return -1;
        if (finished_ || (Known() && position_ >= length_)) return 0;
        if (position_ < fetched_) return Replay(buffer, size);
        const std::int64_t got = inner_ ? Take(buffer, size) : -1;
        if (got > 0) {
            Keep(buffer, got);
            position_ += got;
            liveAttempts_ = 0;
            return got;
        }
        if (Stopped()) return -1;
        if (!reconnects_) return got;  // still opening: the caller hears the failure
        if (!Reconnect()) {
            if (Stopped()) return -1;
            finished_ = true;
            inner_.reset();
            return 0;  // ends the stream, so the next row starts
        }
    }
}

bool CurlSource::Reconnect() {
    inner_.reset();
    auto backoff = [this](int attempt) {
        auto delay = policy_.firstDelay;
        for (int i = 0; i < attempt && delay < policy_.maxDelay; ++i) delay *= 2;
        return std::min(delay, policy_.maxDelay);
    };
    if (Known()) {
        while (resumesUsed_ < policy_.resumes) {
            const auto at = Clock::now() + backoff(resumesUsed_++);
            if (!WaitUntil(at)) return false;
            const Outcome answered = Resume();
            if (answered == Outcome::Ok) return true;
            if (answered == Outcome::Final || answered == Outcome::Stopped) return false;
        }
        return false;
    }
    // Counted from the first failure since bytes last came: a connection that
    // opens and breaks at once does not start the clock again.
    if (liveAttempts_ == 0) droppedAt_ = Clock::now();
    const auto giveUpAt = droppedAt_ + policy_.liveGiveUp;
    for (;;) {
        const auto at = Clock::now() + backoff(liveAttempts_++);
        if (at > giveUpAt || !WaitUntil(at)) return false;
        const Outcome answered = Request(0, std::min(Clock::now() + timeout_, giveUpAt));
        if (answered == Outcome::Ok) return true;
        if (answered == Outcome::Final || answered == Outcome::Stopped) return false;
    }
}

CurlSource::Outcome CurlSource::Resume() {
    if (!rangesIgnored_) {
        const Outcome answered = Request(fetched_, Clock::now() + timeout_);
        if (answered != Outcome::RangeRefused) return answered;
        rangesIgnored_ = true;
    }
    const Outcome answered = Request(0, Clock::now() + timeout_);
    if (answered != Outcome::Ok) return answered;
    const Outcome dropped = Drop(fetched_);
    if (dropped != Outcome::Ok) inner_.reset();
    return dropped;
}

void CurlSource::Keep(const std::uint8_t* bytes, std::int64_t count) {
    if (recent_.empty()) recent_.resize(static_cast<std::size_t>(kRewindBytes));
    for (std::int64_t i = 0; i < count; ++i)
        recent_[static_cast<std::size_t>((fetched_ + i) % kRewindBytes)] = bytes[i];
    fetched_ += count;
}

std::int64_t CurlSource::Replay(std::uint8_t* buffer, std::int64_t size) {
    const std::int64_t count = std::min(size, fetched_ - position_);
    for (std::int64_t i = 0; i < count; ++i)
        buffer[i] = recent_[static_cast<std::size_t>((position_ + i) % kRewindBytes)];
    position_ += count;
    return count;
}

void CurlSource::MoveTo(std::int64_t offset) {
    position_ = fetched_ = keptFrom_ = offset;
    finished_ = false;
}

CurlSource::Outcome CurlSource::Drop(std::int64_t count) {
    std::uint8_t scratch[16 * 1024];
    for (std::int64_t at = 0; at < count;) {
        if (Stopped()) return Outcome::Stopped;
        const std::int64_t got = Take(scratch, std::min<std::int64_t>(sizeof scratch, count - at));
        if (got <= 0) return Stopped() ? Outcome::Stopped : Outcome::Failed;
        at += got;
    }
    return Outcome::Ok;
}

bool CurlSource::SkipTo(std::int64_t target) {
    std::uint8_t scratch[16 * 1024];
    while (position_ < target) {
        const std::int64_t got =
            Read(scratch, std::min<std::int64_t>(sizeof scratch, target - position_));
        if (got <= 0) break;
    }
    return position_ == target;
}

bool CurlSource::Seek(std::int64_t target) {
    if (target < 0 || Stopped()) return false;
    // Back within the bytes kept: a live stream's opening steps back too.
    if (target >= std::max(keptFrom_, fetched_ - kRewindBytes) && target <= fetched_) {
        position_ = target;
        return true;
    }
    if (!Known() || target > length_) return false;  // an endless stream has no places
    // While opening, the demuxer's look at the end (tags) is not worth the whole body.
    const bool mayReadThrough = reconnects_;
    const bool ahead = inner_ && !finished_ && target >= fetched_;
    if (ahead && (target - fetched_ <= kReadThroughBytes || (rangesIgnored_ && mayReadThrough)))
        return SkipTo(target);
    if (!rangesIgnored_) {
        const Outcome answered = Request(target, Clock::now() + timeout_);
        if (answered == Outcome::Ok) {
            MoveTo(target);
            return true;
        }
        // Anything else leaves the connection as it was: playing goes on from there.
        if (answered != Outcome::RangeRefused) return false;
        rangesIgnored_ = true;
        if (ahead && mayReadThrough) return SkipTo(target);
    }
    if (!mayReadThrough) return false;
    // Back, or with no connection left: a new one from the start takes over
    // once it has reached the target; until then playing can go on from
    // where it was, and does if it never gets there.
    auto previous = std::move(inner_);
    Outcome answered = Request(0, Clock::now() + timeout_);
    if (answered == Outcome::Ok) answered = Drop(target);  // bounded by the length
    if (answered != Outcome::Ok) {
        inner_ = std::move(previous);
        return false;
    }
    MoveTo(target);
    return true;
}

void CurlSource::TakeBlock(std::string_view block) {
    // Stations repeat the block until the title changes.
    if (block == lastBlock_) return;
    lastBlock_ = block;
    if (std::optional<std::string> title = IcyStreamTitle(lastBlock_)) {
        std::lock_guard lock(titleMutex_);
        title_ = std::move(*title);
    }
}

std::string CurlSource::StreamTitle() const {
    std::lock_guard lock(titleMutex_);
    return title_;
}

}  // namespace audio
