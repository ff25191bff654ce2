/*
 * Fetches one HTTP URL with a single GET over a non-blocking TCP socket and writes the body to a
 * file. HttpGetToFile parses the URL; then a Transfer connects, sends the request and feeds
 * received bytes to an HttpResponseParser, whose sink writes into a scratch file that is committed
 * only when the parser reports success. Every wait goes through Transfer::WaitFor, which polls the
 * socket together with the object's eventfd, so Cancel from another thread ends any wait early.
 * Every failure returns 0 and success returns 1.
 */
#include "platform/net/socket/SocketHttpGet.h"

#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/files/ScratchFile.h"
#include "platform/net/socket/HttpResponseParser.h"
#include "platform/net/socket/HttpUrl.h"
#include "platform/text/Cp1251.h"

namespace net {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// One recv reads at most this much; Receive allocates the buffer once per call.
constexpr std::size_t kReadSize = 256 * 1024;

enum class Wait { kReady, kTimedOut, kCancelled };

struct AddrInfoFree {
    void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};

// One call's clock and cancel signal: every wait is bounded by its step's own
// limit, by what is left of the whole transfer, and ends early on Cancel.
class Transfer {
public:
    Transfer(const SocketHttpLimits& limits, int cancelFd)
        : limits_(limits), cancelFd_(cancelFd), deadline_(Clock::now() + limits.total) {}

    Wait WaitFor(int fd, short events, milliseconds limit) const {
        // A wait ends at the step's limit or the transfer's deadline, whichever comes first: a 10
        // s step with 3 s left on the total waits 3 s.
        const Clock::time_point until = std::min(Clock::now() + limit, deadline_);
        for (;;) {
            // This is recomputed on each pass, so an interrupted poll does not restart the full
            // wait. A deadline already past gives a zero timeout, which polls once without
            // blocking.
            const auto left = std::chrono::ceil<milliseconds>(until - Clock::now()).count();
            pollfd entries[2] = {{.fd = fd, .events = events, .revents = 0},
                                 {.fd = cancelFd_, .events = POLLIN, .revents = 0}};
            const int ready =
                ::poll(entries, 2, static_cast<int>(std::max<decltype(left)>(0, left)));
            // A cancel wins when both descriptors are ready. A poll error other than EINTR is
            // reported as a timeout.
            if (ready > 0) return entries[1].revents != 0 ? Wait::kCancelled : Wait::kReady;
            if (ready == 0 || errno != EINTR) return Wait::kTimedOut;
        }
    }

    // The eventfd is never read, so once Cancel has written to it this stays true for every later
    // check.
    bool Cancelled() const {
        pollfd entry{.fd = cancelFd_, .events = POLLIN, .revents = 0};
        return ::poll(&entry, 1, 0) > 0;
    }

    // Tries each address the name resolves to, in the resolver's order.
    UniqueFd Connect(const HttpUrl& url) const {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        // The port is always digits, and a bracketed host is an IPv6 literal, so neither goes to a
        // service or name lookup.
        hints.ai_flags = AI_NUMERICSERV;
        if (url.hostHeader.starts_with('[')) hints.ai_flags |= AI_NUMERICHOST;
        addrinfo* found = nullptr;
        const std::string port = std::to_string(url.port);
        if (::getaddrinfo(url.host.c_str(), port.c_str(), &hints, &found) != 0) return {};
        const std::unique_ptr<addrinfo, AddrInfoFree> list(found);
        for (const addrinfo* address = list.get(); address; address = address->ai_next) {
            // Checking between addresses keeps a long address list within the total limit and
            // responsive to Cancel.
            if (Clock::now() >= deadline_ || Cancelled()) break;
            UniqueFd fd = ConnectTo(*address);
            if (fd.valid()) return fd;
        }
        return {};
    }

    bool SendAll(int fd, std::string_view bytes) const {
        while (!bytes.empty()) {
            // MSG_NOSIGNAL: a peer that has gone gives an error here, not SIGPIPE.
            const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            // send may take only part of the bytes, and the rest goes on the next pass. A return
            // of 0 falls to the last branch and fails.
            if (sent > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(sent));
            } else if (sent < 0 && errno == EINTR) {
                continue;
            } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (WaitFor(fd, POLLOUT, limits_.wait) != Wait::kReady) return false;
            } else {
                return false;
            }
        }
        return true;
    }

    // Reads until the parser has its outcome, the peer closes or a limit runs
    // out; those end the answer where it stands. False when cancelled.
    bool Receive(int fd, HttpResponseParser& parser) const {
        std::vector<char> buffer(kReadSize);
        while (!parser.done()) {
            // Only a body that runs until close uses the short idle limit, since there a quiet
            // connection is how the answer ends.
            const milliseconds limit = parser.InBodyUntilClose() ? limits_.idle : limits_.wait;
            const Wait wait = WaitFor(fd, POLLIN, limit);
            if (wait == Wait::kCancelled) return false;
            if (wait == Wait::kTimedOut) break;
            const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (got > 0) {
                parser.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
            } else if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
                continue;
            } else {
                break;
            }
        }
        // Reached on every path except cancellation, so the parser learns that input ended whether
        // the loop stopped on its outcome, a timeout, a peer close (recv returning 0) or a read
        // error.
        parser.Finish();
        return true;
    }

private:
    // The socket is non-blocking from creation, so connect returns EINPROGRESS and the wait below
    // bounds it.
    UniqueFd ConnectTo(const addrinfo& address) const {
        UniqueFd fd(::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                             address.ai_protocol));
        if (!fd.valid()) return {};
        if (::connect(fd.get(), address.ai_addr, address.ai_addrlen) == 0) return fd;
        if (errno != EINPROGRESS && errno != EINTR) return {};
        // Writable only means the attempt finished; SO_ERROR tells whether it succeeded, for
        // example a refused connection.
        if (WaitFor(fd.get(), POLLOUT, limits_.wait) != Wait::kReady) return {};
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return {};
        return fd;
    }

    // This is a reference: the limits must outlive the Transfer, which holds in HttpGetToFile
    // because they are the client's own member.
    const SocketHttpLimits& limits_;
    const int cancelFd_;
    const Clock::time_point deadline_;
};

}  // namespace

SocketHttpGet::SocketHttpGet(SocketHttpLimits limits)
    : limits_(limits), cancel_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void SocketHttpGet::Cancel() {
    const std::uint64_t one = 1;
    // Adds one to the eventfd counter; a nonzero counter leaves it readable to every poll that
    // watches it.
    [[maybe_unused]] const ssize_t written = ::write(cancel_.get(), &one, sizeof one);
}

int SocketHttpGet::HttpGetToFile(const std::string& url, const std::string& path) {
    // Without its cancel signal the client could not be stopped: it does nothing.
    if (!cancel_.valid()) return 0;
    const std::optional<HttpUrl> target = ParseHttpUrl(url);
    if (!target) return 0;
    const Transfer transfer(limits_, cancel_.get());
    if (transfer.Cancelled()) return 0;

    const UniqueFd fd = transfer.Connect(*target);
    if (!fd.valid()) return 0;
    if (!transfer.SendAll(fd.get(), HttpRequestFor(*target))) return 0;

    // The scratch file is made on the first body byte (or at the end for an
    // empty body), so a rejected answer never creates or touches anything.
    const std::filesystem::path file = text::PathFromCp1251(path);
    std::optional<files::ScratchFile> scratch;
    HttpResponseParser parser(
        [&](std::string_view bytes) {
            // The sink returns false on a file that did not open or on a short write, which makes
            // the parser fail and the call return 0.
            if (!scratch) scratch.emplace(file);
            return scratch->is_open() &&
                   std::fwrite(bytes.data(), 1, bytes.size(), scratch->file()) == bytes.size();
        },
        HttpParserLimits{.body = limits_.body});
    if (!transfer.Receive(fd.get(), parser)) return 0;

    if (!parser.succeeded()) return 0;
    // A successful empty body still needs the file, so it is made here; only a successful Commit
    // yields 1.
    if (!scratch) scratch.emplace(file);
    return scratch->is_open() && scratch->Commit() ? 1 : 0;
}

}  // namespace net
