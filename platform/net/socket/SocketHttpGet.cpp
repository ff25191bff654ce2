#include "platform/net/socket/SocketHttpGet.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/files/ScratchFile.h"
#include "platform/net/socket/HttpResponseParser.h"
#include "platform/net/socket/HttpUrl.h"
#include "platform/net/socket/UniqueFd.h"
#include "platform/text/Cp1251.h"

namespace net {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::size_t kReadSize = 64 * 1024;

// The shorter of a step's own limit and what is left of the whole transfer;
// zero when the transfer is out of time.
int PollTimeout(milliseconds limit, Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<milliseconds::rep>(0, std::min(limit, left).count()));
}

// True when fd is ready for events within timeoutMs.
bool WaitFor(int fd, short events, int timeoutMs) {
    if (timeoutMs <= 0) return false;
    const auto until = Clock::now() + milliseconds(timeoutMs);
    pollfd entry{.fd = fd, .events = events, .revents = 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, timeoutMs);
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
        timeoutMs = static_cast<int>(
            std::chrono::duration_cast<milliseconds>(until - Clock::now()).count());
        if (timeoutMs <= 0) return false;
    }
}

struct AddrInfoFree {
    void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};

UniqueFd ConnectTo(const addrinfo& address, milliseconds wait, Clock::time_point deadline) {
    UniqueFd fd(::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                         address.ai_protocol));
    if (!fd.valid()) return {};
    if (::connect(fd.get(), address.ai_addr, address.ai_addrlen) == 0) return fd;
    if (errno != EINPROGRESS && errno != EINTR) return {};
    if (!WaitFor(fd.get(), POLLOUT, PollTimeout(wait, deadline))) return {};
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return {};
    return fd;
}

// Tries each address the name resolves to, in the resolver's order.
UniqueFd Connect(const HttpUrl& url, milliseconds wait, Clock::time_point deadline) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    if (url.hostHeader.starts_with('[')) hints.ai_flags |= AI_NUMERICHOST;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(url.port);
    if (::getaddrinfo(url.host.c_str(), port.c_str(), &hints, &found) != 0) return {};
    const std::unique_ptr<addrinfo, AddrInfoFree> list(found);
    for (const addrinfo* address = list.get(); address; address = address->ai_next) {
        if (Clock::now() >= deadline) break;
        UniqueFd fd = ConnectTo(*address, wait, deadline);
        if (fd.valid()) return fd;
    }
    return {};
}

bool SendAll(int fd, std::string_view bytes, milliseconds wait, Clock::time_point deadline) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL: a peer that has gone gives an error here, not SIGPIPE.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, PollTimeout(wait, deadline))) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Reads until the parser has its outcome, the peer closes or a limit runs out;
// running out or a broken connection end the answer where it stands.
void Receive(int fd, HttpResponseParser& parser, const SocketHttpLimits& limits,
             Clock::time_point deadline) {
    std::vector<char> buffer(kReadSize);
    while (!parser.done()) {
        const milliseconds limit = parser.InBodyUntilClose() ? limits.idle : limits.wait;
        if (!WaitFor(fd, POLLIN, PollTimeout(limit, deadline))) break;
        const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (got > 0) {
            parser.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
        } else if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            continue;
        } else {
            break;
        }
    }
    parser.Finish();
}

}  // namespace

int SocketHttpGet::HttpGetToFile(const std::string& url, const std::string& path) {
    const std::optional<HttpUrl> target = ParseHttpUrl(url);
    if (!target) return 0;
    const Clock::time_point deadline = Clock::now() + limits_.total;

    const UniqueFd fd = Connect(*target, limits_.wait, deadline);
    if (!fd.valid()) return 0;
    if (!SendAll(fd.get(), HttpRequestFor(*target), limits_.wait, deadline)) return 0;

    // The scratch file is made on the first body byte (or at the end for an
    // empty body), so a rejected answer never creates or touches anything.
    const std::filesystem::path file = text::PathFromCp1251(path);
    std::optional<files::ScratchFile> scratch;
    HttpResponseParser parser(
        [&](std::string_view bytes) {
            if (!scratch) scratch.emplace(file);
            return scratch->is_open() &&
                   std::fwrite(bytes.data(), 1, bytes.size(), scratch->file()) == bytes.size();
        },
        HttpParserLimits{.body = limits_.body});
    Receive(fd.get(), parser, limits_, deadline);

    if (!parser.succeeded()) return 0;
    if (!scratch) scratch.emplace(file);
    return scratch->is_open() && scratch->Commit() ? 1 : 0;
}

}  // namespace net
