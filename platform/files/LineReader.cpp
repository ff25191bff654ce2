/*
 * Splits a file into lines through one 64 KiB buffer that Refill reloads once Next has used it up,
 * so a long line is appended to line piece by piece across reads. A CR ending a line sets
 * skipLineFeed_, and the next call drops a LF found first, even when it opens the following
 * buffer, making CR LF a single end.
 */
#include "platform/files/LineReader.h"

#include <cstring>

#include "platform/text/Cp1251.h"

namespace files {

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;

// One comparison for almost every byte of a text page.
inline bool IsLineEnd(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b <= '\r' && (b == '\n' || b == '\r' || b == '\0');
}
}  // namespace

LineReader::LineReader(const std::string& path)
    : file_(std::fopen(text::PathFromCp1251(path).c_str(), "rb")), buffer_(kBufferSize) {}

bool LineReader::Refill() {
    filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
    position_ = 0;
    return filled_ > 0;
}

bool LineReader::Next(std::string& line) {
    line.clear();
    if (!file_) return false;
    bool any = false;  // a line exists once any byte, its end included, was taken
    for (;;) {
        if (position_ == filled_ && !Refill()) return any;
        if (skipLineFeed_) {
            skipLineFeed_ = false;
            // If that LF was the buffer's last byte, the loop refills before scanning.
            if (buffer_[position_] == '\n' && ++position_ == filled_) continue;
        }
        const char* start = buffer_.data() + position_;
        const std::size_t available = filled_ - position_;
        std::size_t length = 0;
        while (length < available && !IsLineEnd(start[length])) ++length;
        line.append(start, length);
        position_ += length;
        any = true;
        if (length < available) {
            skipLineFeed_ = buffer_[position_] == '\r';
            ++position_;
            return true;
        }
    }
}

}  // namespace files
