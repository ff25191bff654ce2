// Reads an HTTP answer as it arrives, piece by piece, and hands out the body.
//
// The server's bytes are hostile: every line, the header section and the body
// have a bound, and an announced length or chunk size is only a count, never
// an allocation. No I/O here; the transport feeds bytes and says when they end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace net {

// The header bounds are curl's: real servers send cookies and Link headers of
// tens of kilobytes.
struct HttpParserLimits {
    std::size_t headerSection = 300 * 1024;
    std::size_t headerLine = 100 * 1024;
    std::uint64_t body = 64ull * 1024 * 1024;
};

enum class HttpOutcome {
    kPending,   // wants more bytes
    kComplete,  // the whole body arrived
    kCut,       // the body stopped early or hit the size bound: still a success
    kRejected,  // the status is not one we accept; no body byte was handed out
    kFailed,    // broken or endless header, or the sink refused a write
};

class HttpResponseParser {
public:
    // Takes each run of body bytes; false stops the transfer as a failure.
    using Sink = std::function<bool(std::string_view)>;

    explicit HttpResponseParser(Sink sink, HttpParserLimits limits = {});

    // Takes the next piece of the answer. Bytes after the end are ignored.
    void Feed(std::string_view bytes);
    // The answer ends here: the connection closed, went idle or ran out of time.
    void Finish();

    HttpOutcome outcome() const { return outcome_; }
    bool done() const { return outcome_ != HttpOutcome::kPending; }
    bool succeeded() const {
        return outcome_ == HttpOutcome::kComplete || outcome_ == HttpOutcome::kCut;
    }
    // True while the body runs until the connection closes (neither length nor
    // chunks announced): only then does a quiet connection end it.
    bool InBodyUntilClose() const { return phase_ == Phase::kBodyUntilClose; }
    bool InHeader() const { return phase_ == Phase::kStatusLine || phase_ == Phase::kHeaders; }

private:
    enum class Phase {
        kStatusLine,
        kHeaders,
        kBodyLength,
        kBodyUntilClose,
        kChunkSize,
        kChunkData,
        kChunkDataEnd,
        kTrailers,
        kDone,
    };

    // Collects one line into line_; returns the bytes used and sets complete
    // when the line feed arrived. Sets overflow when the line exceeds limit.
    std::size_t TakeLine(std::string_view bytes, std::size_t limit, bool& complete, bool& overflow);
    void OnStatusLine();
    void OnHeaderLine();
    void ApplyHeader();
    void StartBody();
    void OnChunkSizeLine();
    // Hands out at most count bytes of bytes, bounded by the body limit;
    // returns how many were used.
    std::size_t Emit(std::string_view bytes, std::uint64_t count);
    void End(HttpOutcome outcome);

    Sink sink_;
    HttpParserLimits limits_;
    HttpOutcome outcome_ = HttpOutcome::kPending;
    Phase phase_ = Phase::kStatusLine;

    std::string line_;
    std::size_t headerBytes_ = 0;
    std::string headerName_;  // the last header, kept until a folded line can no longer extend it
    std::string headerValue_;
    bool haveHeader_ = false;
    bool haveLength_ = false;
    bool chunked_ = false;
    std::uint64_t length_ = 0;

    std::uint64_t remaining_ = 0;  // of the announced length or the current chunk
    std::uint64_t delivered_ = 0;
};

}  // namespace net
