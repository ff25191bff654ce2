/*
 * An incremental HTTP response parser. Feed accepts the bytes split at any point, and Finish marks
 * the end of the stream. Parsing moves from the status line through the headers into one body
 * mode: by length, by chunks, or until close. Body bytes go to sink_, up to limits_.body. End
 * records the outcome once and moves to kDone, after which further input is ignored.
 */
#include "platform/net/socket/HttpResponseParser.h"

#include "platform/text/AsciiText.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace net {

namespace {

// Serves as the ceiling for Saturating and as the byte count for a body that runs until close.
constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();

using text::EqualsNoCase;
using text::IsBlank;
constexpr auto Trim = text::TrimBlanks;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Gives -1 for a non-hex character, which ends the chunk-size digits.
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    const char lower = text::LowerAscii(c);
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

// The status code is the three characters after the protocol word ("HTTP/1.1",
// "ICY"); a reason phrase that happens to hold "200" does not make a 404 good.
bool IsAcceptedStatus(std::string_view line) {
    // Example: "HTTP/1.1 200 OK" gives i = 9 and code "200", and line[12] is a blank, so it is
    // accepted. "HTTP/1.1 2000" is rejected. Only 200 and 302 pass.
    std::size_t i = 0;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::string_view code = line.substr(i, 3);
    if (code != "200" && code != "302") return false;
    return i + 3 == line.size() || !IsDigit(line[i + 3]);
}

// A count that cannot overflow: an absurd announcement only means "a lot".
std::uint64_t Saturating(std::uint64_t value, unsigned base, unsigned digit) {
    // Once value * base + digit would pass 2^64−1, the result sticks at kUnbounded, and further
    // digits keep it there.
    if (value > (kUnbounded - digit) / base) return kUnbounded;
    return value * base + digit;
}

}  // namespace

HttpResponseParser::HttpResponseParser(Sink sink, HttpParserLimits limits)
    : sink_(std::move(sink)), limits_(limits) {}

// Returns the bytes consumed, counting the LF; on overflow it consumes nothing. Example with limit
// 4: line_ "abcd" plus "\r" counts 4, not 5. Then "x\n" counts 6 and overflows, while "\n"
// completes "abcd".
std::size_t HttpResponseParser::TakeLine(std::string_view bytes, std::size_t limit, bool& complete,
                                         bool& overflow) {
    const std::size_t end = bytes.find('\n');
    complete = end != std::string_view::npos;
    const std::size_t piece = complete ? end : bytes.size();
    // The line's own CR does not count against the bound. A CR that ends the
    // bytes so far may be it, its LF still to come: a read can end between the
    // two, and the answer must not depend on where. If more than a LF follows,
    // the CR is counted then, as the line's last byte is another.
    std::size_t length = line_.size() + piece;
    if (length > 0 && (piece > 0 ? bytes[piece - 1] : line_.back()) == '\r') --length;
    overflow = length > limit;
    if (overflow) return 0;
    line_.append(bytes.substr(0, piece));
    // Only the one CR that ends the line is dropped.
    if (complete && !line_.empty() && line_.back() == '\r') line_.pop_back();
    return complete ? piece + 1 : piece;
}

void HttpResponseParser::Feed(std::string_view bytes) {
    // Once an outcome is set, any bytes still left in this call are ignored.
    while (!bytes.empty() && outcome_ == HttpOutcome::kPending) {
        bool complete = false;
        bool overflow = false;
        switch (phase_) {
            case Phase::kStatusLine:
            case Phase::kHeaders: {
                const std::size_t used = TakeLine(bytes, limits_.headerLine, complete, overflow);
                // Counts the bytes of the status and header lines, CR and LF included, against
                // limits_.headerSection.
                headerBytes_ += used;
                if (overflow || headerBytes_ > limits_.headerSection)
                    return End(HttpOutcome::kFailed);
                bytes.remove_prefix(used);
                // An incomplete line waits in line_; bytes are empty by now, so the loop ends.
                if (!complete) break;
                if (phase_ == Phase::kStatusLine)
                    OnStatusLine();
                else
                    OnHeaderLine();
                line_.clear();
                break;
            }
            case Phase::kBodyLength: {
                const std::size_t used = Emit(bytes, remaining_);
                remaining_ -= used;
                bytes.remove_prefix(used);
                // Emit may already have ended the parse with kCut or kFailed, so only a pending
                // parse completes here.
                if (remaining_ == 0 && outcome_ == HttpOutcome::kPending)
                    End(HttpOutcome::kComplete);
                break;
            }
            case Phase::kBodyUntilClose:
                // This body only completes through Finish; passing the body bound ends it as kCut.
                bytes.remove_prefix(Emit(bytes, kUnbounded));
                break;
            case Phase::kChunkSize:
            case Phase::kChunkDataEnd:
            case Phase::kTrailers: {
                const std::size_t used = TakeLine(bytes, limits_.headerLine, complete, overflow);
                // Chunk framing lines are bounded line by line only; an overlong one cuts the body
                // rather than failing the header.
                if (overflow) return End(HttpOutcome::kCut);
                bytes.remove_prefix(used);
                if (!complete) break;
                if (phase_ == Phase::kChunkSize) {
                    OnChunkSizeLine();
                } else if (phase_ == Phase::kChunkDataEnd) {
                    // Data longer than its announced size: the framing is lost.
                    if (!line_.empty()) End(HttpOutcome::kCut);
                    // After the CRLF that closes a chunk's data, the next size line follows.
                    phase_ = outcome_ == HttpOutcome::kPending ? Phase::kChunkSize : phase_;
                } else if (line_.empty()) {
                    End(HttpOutcome::kComplete);
                }
                line_.clear();
                break;
            }
            case Phase::kChunkData: {
                const std::size_t used = Emit(bytes, remaining_);
                remaining_ -= used;
                bytes.remove_prefix(used);
                if (remaining_ == 0 && outcome_ == HttpOutcome::kPending)
                    phase_ = Phase::kChunkDataEnd;
                break;
            }
            case Phase::kDone:
                return;
        }
    }
}

// Called at the end of the stream. An unfinished header fails, a body read until close completes,
// and a body cut short by length or by chunks ends as kCut.
void HttpResponseParser::Finish() {
    switch (phase_) {
        case Phase::kStatusLine:
        case Phase::kHeaders:
            return End(HttpOutcome::kFailed);
        case Phase::kBodyUntilClose:
            return End(HttpOutcome::kComplete);
        case Phase::kDone:
            return;
        default:
            return End(HttpOutcome::kCut);
    }
}

void HttpResponseParser::OnStatusLine() {
    if (!IsAcceptedStatus(line_)) return End(HttpOutcome::kRejected);
    phase_ = Phase::kHeaders;
}

void HttpResponseParser::OnHeaderLine() {
    // The pending header is applied before StartBody picks the body mode from it.
    if (line_.empty()) {
        ApplyHeader();
        return StartBody();
    }
    if (IsBlank(line_.front())) {
        // A folded line continues the header before it.
        if (haveHeader_) {
            headerValue_ += ' ';
            headerValue_ += Trim(line_);
        }
        return;
    }
    // A header is held back until the next line, since a folded line may extend it.
    ApplyHeader();
    const std::size_t colon = line_.find(':');
    // A line with no colon is ignored; because haveHeader_ is now false, a folded line after it is
    // dropped too.
    if (colon == std::string::npos) return;
    const std::string_view view(line_);
    headerName_ = Trim(view.substr(0, colon));
    headerValue_ = Trim(view.substr(colon + 1));
    haveHeader_ = true;
}

void HttpResponseParser::ApplyHeader() {
    if (!haveHeader_) return;
    haveHeader_ = false;
    const std::string_view value = Trim(headerValue_);
    if (EqualsNoCase(headerName_, "content-length")) {
        // A value that is not all digits is ignored. A later valid Content-Length replaces an
        // earlier one.
        if (value.empty() || !std::all_of(value.begin(), value.end(), IsDigit)) return;
        std::uint64_t length = 0;
        // Example: "007" gives 7, and an absurdly long value saturates.
        for (const char c : value) length = Saturating(length, 10, static_cast<unsigned>(c - '0'));
        length_ = length;
        haveLength_ = true;
    } else if (EqualsNoCase(headerName_, "transfer-encoding")) {
        std::string_view rest = value;
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            // Example: "gzip, chunked" sets chunked_. Nothing ever clears it.
            if (EqualsNoCase(Trim(rest.substr(0, comma)), "chunked")) chunked_ = true;
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
    }
}

void HttpResponseParser::StartBody() {
    // Chunks win over a length: the length then describes the coded bytes.
    if (chunked_) {
        phase_ = Phase::kChunkSize;
    } else if (haveLength_) {
        // A zero length completes the parse without calling the sink.
        if (length_ == 0) return End(HttpOutcome::kComplete);
        remaining_ = length_;
        phase_ = Phase::kBodyLength;
    } else {
        phase_ = Phase::kBodyUntilClose;
    }
}

void HttpResponseParser::OnChunkSizeLine() {
    const std::string_view line = Trim(line_);
    std::size_t i = 0;
    std::uint64_t size = 0;
    // Example: "1a;ext=1" gives size 26 and stops at ';', so it parses. "zz" stops at i = 0 and
    // cuts.
    for (; i < line.size() && HexValue(line[i]) >= 0; ++i)
        size = Saturating(size, 16, static_cast<unsigned>(HexValue(line[i])));
    // After the digits only blanks or extensions (";name=value") may follow.
    const bool parsed = i > 0 && (i == line.size() || IsBlank(line[i]) || line[i] == ';');
    if (!parsed) return End(HttpOutcome::kCut);
    // The zero-size chunk is the last one; trailers follow it.
    if (size == 0) {
        phase_ = Phase::kTrailers;
    } else {
        remaining_ = size;
        phase_ = Phase::kChunkData;
    }
}

std::size_t HttpResponseParser::Emit(std::string_view bytes, std::uint64_t count) {
    const std::uint64_t wanted = std::min<std::uint64_t>(bytes.size(), count);
    // room is what the body bound still allows. Example: bound 100, delivered 90, 30 bytes wanted
    // gives room 10; those 10 are emitted, and the parse then ends as kCut.
    const std::uint64_t room = limits_.body - std::min(delivered_, limits_.body);
    const bool overBound = wanted > room;
    const auto n = static_cast<std::size_t>(std::min(wanted, room));
    // A sink that refuses bytes ends the parse as kFailed.
    if (n > 0 && !sink_(bytes.substr(0, n))) {
        End(HttpOutcome::kFailed);
        return n;
    }
    delivered_ += n;
    // Bytes within the bound are delivered before the cut is recorded.
    if (overBound) End(HttpOutcome::kCut);
    return n;
}

void HttpResponseParser::End(HttpOutcome outcome) {
    outcome_ = outcome;
    // kDone makes both Feed and Finish do nothing from here on.
    phase_ = Phase::kDone;
}

}  // namespace net
