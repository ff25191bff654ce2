#include "platform/net/curl/CurlTransfer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/net/curl/CurlEasy.h"
#include "platform/text/AsciiText.h"

namespace net {
namespace {

// The body waits here until Read takes it. Past this the transfer is paused,
// so a fast server cannot make us hold more than about one curl write.
constexpr std::size_t kBufferBytes = 64 * 1024;

class CurlTransfer final : public Transfer {
public:
    explicit CurlTransfer(std::shared_ptr<CurlMulti> multi) : multi_(std::move(multi)) {}
    ~CurlTransfer() override {
        // Removing abandons the connection; nothing here waits on the network.
        if (added_) curl_multi_remove_handle(multi_->handle(), easy_.get());
    }
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    bool Open(const TransferSettings& settings, const std::string& url);
    ReadResult Read(char* buffer, std::size_t size) override;
    std::optional<std::string> ContentLengthText(std::size_t maxLength) override;

private:
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    bool Configure(const TransferSettings& settings, const std::string& url);
    // The stall limit runs from the last bytes heard, and only while a call
    // waits: time spent paused between reads does not count.
    CurlMulti::Clock::time_point StallDeadline() const { return lastHeard_ + stall_; }
    std::size_t Buffered() const { return received_.size() - readFrom_; }
    std::size_t TakeBuffered(char* buffer, std::size_t size);
    void Resume();

    std::shared_ptr<CurlMulti> multi_;
    std::chrono::seconds stall_{0};
    CurlMulti::Clock::time_point lastHeard_;
    // The header list must outlive the easy handle that points at it.
    LineList headers_;
    EasyHandle easy_;
    bool added_ = false;
    CurlOutcome outcome_;
    bool headerDone_ = false;
    bool locationSeen_ = false;
    bool paused_ = false;
    bool cancelled_ = false;
    bool broken_ = false;
    std::vector<char> received_;
    std::size_t readFrom_ = 0;
};

bool CurlTransfer::Configure(const TransferSettings& settings, const std::string& url) {
    easy_.reset(curl_easy_init());
    if (!easy_) return false;
    for (const char* header : {"Cache-Control: no-cache", "Pragma: no-cache"})
        if (!AppendLine(headers_, header)) return false;
    CURL* e = easy_.get();
    bool ok = SetRequestBasics(e, url);
    // curl's pieces as large as the buffer, so a read gets a whole piece at
    // once rather than curl's default 16 KiB.
    ok = ok && curl_easy_setopt(e, CURLOPT_BUFFERSIZE, static_cast<long>(kBufferBytes)) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT,
                                static_cast<long>(settings.limits.connect.count())) == CURLE_OK;
    // Closing must not wait for a name lookup still under way.
    ok = ok && curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers_.get()) == CURLE_OK;
    if (settings.access == Access::Direct) {
        // An empty proxy also overrides the proxy environment variables.
        ok = ok && curl_easy_setopt(e, CURLOPT_PROXY, "") == CURLE_OK;
    }
    if (!settings.agent.empty()) {
        ok = ok && curl_easy_setopt(e, CURLOPT_USERAGENT, settings.agent.c_str()) == CURLE_OK;
    }
    ok = ok && curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_HEADERDATA, this) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, this) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_PRIVATE, &outcome_) == CURLE_OK;
    return ok;
}

bool CurlTransfer::Open(const TransferSettings& settings, const std::string& url) {
    if (!multi_->ok() || multi_->Stopped()) return false;
    if (!Configure(settings, url)) return false;
    if (curl_multi_add_handle(multi_->handle(), easy_.get()) != CURLM_OK) return false;
    added_ = true;
    stall_ = settings.limits.stall;
    // The connection gets its own limit (curl's) before silence counts.
    lastHeard_ = CurlMulti::Clock::now() + settings.limits.connect;
    const LoopResult waited = multi_->RunUntil([this] { return headerDone_ || outcome_.done; },
                                               [this] { return StallDeadline(); });
    if (waited != LoopResult::Ready) return false;
    // curl takes a header cut off after its status line as a whole one; only
    // the blank line that ends it counts here.
    if (!headerDone_) return false;
    long status = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
    return status >= 200 && status < 300;
}

std::size_t CurlTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const std::size_t length = size * count;
    transfer.lastHeard_ = CurlMulti::Clock::now();
    const std::string_view line(data, length);
    if (line == "\r\n" || line == "\n") {
        long status = 0;
        curl_easy_getinfo(transfer.easy_.get(), CURLINFO_RESPONSE_CODE, &status);
        // Skip interim answers and redirects that curl goes on to follow.
        const bool interim = status < 200;
        const bool followed = status >= 300 && status < 400 && transfer.locationSeen_;
        if (!interim && !followed) transfer.headerDone_ = true;
        transfer.locationSeen_ = false;
    } else if (text::StartsWithNoCase(line, "location:")) {
        transfer.locationSeen_ = true;
    }
    return length;
}

std::size_t CurlTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const std::size_t length = size * count;
    transfer.lastHeard_ = CurlMulti::Clock::now();
    const std::size_t held = transfer.Buffered();
    // Always take a piece into an empty buffer, or a piece larger than the
    // buffer would stall the transfer for good.
    if (held != 0 && held + length > kBufferBytes) {
        transfer.paused_ = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    if (transfer.readFrom_ != 0) {
        transfer.received_.erase(
            transfer.received_.begin(),
            transfer.received_.begin() + static_cast<std::ptrdiff_t>(transfer.readFrom_));
        transfer.readFrom_ = 0;
    }
    transfer.received_.insert(transfer.received_.end(), data, data + length);
    return length;
}

std::size_t CurlTransfer::TakeBuffered(char* buffer, std::size_t size) {
    const std::size_t count = std::min(size, Buffered());
    std::memcpy(buffer, received_.data() + readFrom_, count);
    readFrom_ += count;
    if (readFrom_ == received_.size()) {
        received_.clear();
        readFrom_ = 0;
    }
    return count;
}

void CurlTransfer::Resume() {
    if (!paused_ || outcome_.done) return;
    // Cleared first: curl may hand over the held piece, and pause again,
    // inside this call.
    paused_ = false;
    curl_easy_pause(easy_.get(), CURLPAUSE_CONT);
}

ReadResult CurlTransfer::Read(char* buffer, std::size_t size) {
    if (cancelled_ || multi_->Stopped()) {
        cancelled_ = true;
        return {ReadStatus::Cancelled, 0};
    }
    if (broken_) return {ReadStatus::Failed, 0};
    if (size == 0) return {ReadStatus::Data, 0};
    if (Buffered() == 0 && !outcome_.done) {
        lastHeard_ = CurlMulti::Clock::now();
        Resume();
        const LoopResult waited =
            multi_->RunUntil([this] { return Buffered() != 0 || outcome_.done; },
                             [this] { return StallDeadline(); });
        if (waited == LoopResult::Cancelled) {
            cancelled_ = true;
            return {ReadStatus::Cancelled, 0};
        }
        if (waited == LoopResult::Broken || waited == LoopResult::TimedOut) {
            broken_ = true;
            return {ReadStatus::Failed, 0};
        }
    }
    if (Buffered() != 0) return {ReadStatus::Data, TakeBuffered(buffer, size)};
    // Only curl's word that the transfer completed is an end; a body short of
    // its length, a broken chunk or a reset comes back as an error code.
    return {outcome_.result == CURLE_OK ? ReadStatus::End : ReadStatus::Failed, 0};
}

std::optional<std::string> CurlTransfer::ContentLengthText(std::size_t maxLength) {
    curl_header* header = nullptr;
    if (curl_easy_header(easy_.get(), "Content-Length", 0, CURLH_HEADER, -1, &header) !=
        CURLHE_OK) {
        return std::nullopt;
    }
    std::string text = header->value;
    // Two different lengths leave the answer's length unknown.
    for (std::size_t i = 1; i < header->amount; ++i) {
        curl_header* other = nullptr;
        if (curl_easy_header(easy_.get(), "Content-Length", i, CURLH_HEADER, -1, &other) !=
                CURLHE_OK ||
            text != other->value) {
            return std::nullopt;
        }
    }
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    if (text.size() >= maxLength) return std::nullopt;
    return text;
}

}  // namespace

std::unique_ptr<Transfer> OpenCurlTransfer(std::shared_ptr<CurlMulti> multi,
                                           const TransferSettings& settings,
                                           const std::string& url) {
    auto transfer = std::make_unique<CurlTransfer>(std::move(multi));
    if (!transfer->Open(settings, url)) return nullptr;
    return transfer;
}

}  // namespace net
