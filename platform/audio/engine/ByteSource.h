// The bytes of one stream as a decoder reads them, whatever carries them: a
// local file or an http(s) URL (which reconnects behind this interface).
//
// Threads: one thread at a time reads and seeks (the stream's opening thread,
// then its decode thread). StreamTitle may be called from any thread. A
// blocking Read or Seek of a network source ends soon once the stream's
// NetworkGuard is interrupted.
#pragma once

#include <cstdint>
#include <string>

namespace audio {

class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Up to size bytes into buffer: how many, 0 at the end, -1 on failure or
    // once interrupted.
    virtual std::int64_t Read(std::uint8_t* buffer, std::int64_t size) = 0;
    // The next Read starts at offset from the first byte; false leaves the
    // position as it was.
    virtual bool Seek(std::int64_t offset) = 0;
    virtual std::int64_t Position() const = 0;
    // Bytes in all; -1 while unknown (a live stream).
    virtual std::int64_t Size() const = 0;
    // What a station says plays now, as UTF-8; empty for none (and for files).
    virtual std::string StreamTitle() const { return {}; }
};

}  // namespace audio
