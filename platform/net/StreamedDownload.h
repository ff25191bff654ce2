// The streamed track download: sessions, an open URL read piece by piece, and
// the announced length of a second request. The download worker's client. Texts are Windows-1251.
//
// Threads: a session and its transfers belong to the thread that opened them
// (the download worker). The stop token given to OpenSession may be requested
// from any thread: it aborts whatever the session is waiting for at once, and
// every later call fails with Cancelled.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

namespace net {

enum class ReadStatus {
    Data,       // count bytes were placed in the buffer
    End,        // the body ended as announced (count is 0)
    Failed,     // the connection failed, or the body ended short of its length
    Cancelled,  // the stop was requested
};

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::size_t count = 0;
};

// One open URL: the request is made and its answer's header has arrived.
class Transfer {
public:
    virtual ~Transfer() = default;
    // Up to size bytes of the body.
    virtual ReadResult Read(char* buffer, std::size_t size) = 0;
    // The Content-Length header's text when present and shorter than
    // maxLength characters; nothing otherwise.
    virtual std::optional<std::string> ContentLengthText(std::size_t maxLength) = 0;
};

class Session {
public:
    virtual ~Session() = default;
    // Fetches from the server, never from a cache; null when the URL cannot
    // be opened (a bad URL, no connection, an HTTP error status).
    virtual std::unique_ptr<Transfer> OpenUrl(const std::string& url) = 0;
};

enum class Access {
    Direct,        // no proxy
    Preconfigured, // the system's proxy settings
};

class StreamedDownload {
public:
    virtual ~StreamedDownload() = default;
    // agent: the User-Agent to send; empty sends none. Null on failure.
    virtual std::unique_ptr<Session> OpenSession(Access access, const std::string& agent,
                                                 std::stop_token stop) = 0;
};

}  // namespace net
