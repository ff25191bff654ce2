/*
 * Implements two loopback servers for client tests. HttpServer wraps an httplib server: one
 * handler serves fixed pages by path, counts requests that carry a Range header, and streams
 * "/endless" as a chunked loop. ScriptedServer works on a raw socket: an accept thread starts one
 * thread per connection, and each of those reads the request head, records it with its accept time
 * under mutex_, and plays the Step list the script returns. Both destructors set stopping_ first.
 * The loops recheck it every kPollMs, and the waits on released_ are woken by Release(), so every
 * join can finish.
 */
#include "tests/support/LoopbackServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

namespace loopback {

namespace {
// Each poll waits at most this long, so every socket loop rechecks Stopping() about every 20 ms.
constexpr int kPollMs = 20;

std::string Origin(Family family, int port) {
    return (family == Family::V6 ? "http://[::1]:" : "http://127.0.0.1:") + std::to_string(port);
}

// A listening socket on the family's loopback and its port; -1 when there is none.
int Listen(Family family, int& port) {
    // The port in the zeroed address is 0, so the kernel picks an ephemeral one; getsockname then
    // writes the chosen port back into the same storage.
    sockaddr_storage address{};
    socklen_t length = 0;
    if (family == Family::V6) {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
        v6.sin6_family = AF_INET6;
        v6.sin6_addr = in6addr_loopback;
        length = sizeof v6;
    } else {
        auto& v4 = reinterpret_cast<sockaddr_in&>(address);
        v4.sin_family = AF_INET;
        v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof v4;
    }
    // SOCK_CLOEXEC keeps the descriptor from leaking into processes started through exec.
    const int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    // If bind, listen or getsockname fails, the socket is closed and port is left as it was.
    if (::bind(fd, raw, length) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, raw, &length) != 0) {
        ::close(fd);
        return -1;
    }
    // The port fields are in network byte order, hence ntohs.
    port = ntohs(family == Family::V6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                                      : reinterpret_cast<sockaddr_in&>(address).sin_port);
    return fd;
}

}  // namespace

// Probes by opening a listener on ::1 and closing it at once; any failure on the way counts as no
// IPv6 loopback.
bool HasIpv6Loopback() {
    int port = 0;
    const int fd = Listen(Family::V6, port);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

HttpServer::HttpServer(std::map<std::string, Page> pages, std::string loop, Family family)
    : pages_(std::move(pages)),
      loop_(std::move(loop)),
      family_(family),
      server_(std::make_unique<httplib::Server>()) {
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        // The count happens before routing, so Range requests for unknown paths or for /endless
        // count too.
        if (request.has_header("Range")) ++rangeRequests_;
        // With an empty loop, /endless falls through to the page lookup and gets a 404 unless a
        // page is registered under that path.
        if (request.path == "/endless" && !loop_.empty()) {
            response.set_chunked_content_provider(
                "audio/mpeg", [this, at = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                    // Returning false ends the chunked response; this is how the destructor cuts a
                    // stream that would otherwise never end.
                    if (stopping_.load()) return false;
                    const std::size_t piece = std::min<std::size_t>(4096, loop_.size() - at);
                    if (!sink.write(loop_.data() + at, piece)) return false;
                    at = (at + piece) % loop_.size();
                    return true;
                });
            return;
        }
        const auto found = pages_.find(request.path);
        if (found == pages_.end()) {
            response.status = 404;
            return;
        }
        response.set_content(found->second.body, found->second.type.c_str());
    });
    // The port is known once the constructor returns; thread_ only runs the accept loop on the
    // socket that is already bound.
    port_ = server_->bind_to_any_port(family_ == Family::V6 ? "::1" : "127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

// stopping_ is set first so that a running chunk provider returns false. stop() then ends
// listen_after_bind, and the join waits for thread_ to finish.
HttpServer::~HttpServer() {
    stopping_.store(true);
    server_->stop();
    thread_.join();
}

std::string HttpServer::Url(const std::string& path) const {
    return Origin(family_, port_) + path;
}

// Each factory fills only the fields its kind uses; the rest stay empty or zero.
Step Send(std::string bytes) { return {Step::Kind::Send, std::move(bytes), {}}; }
Step Pause(std::chrono::milliseconds pause) { return {Step::Kind::Pause, {}, pause}; }
Step WaitRelease() { return {Step::Kind::WaitRelease, {}, {}}; }
Step Repeat(std::string bytes) { return {Step::Kind::Repeat, std::move(bytes), {}}; }
Step Reset() { return {Step::Kind::Reset, {}, {}}; }

// Cuts that are not strictly increasing, or that fall outside (0, size), are skipped, and the rest
// of the bytes always goes last. For 10 bytes cut at {3, 3, 12, 7}, the pieces are 0-3, 3-7 and
// 7-10. Empty bytes give a single empty Send.
Answer SendSplit(const std::string& bytes, const std::vector<std::size_t>& cuts) {
    Answer answer;
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
        if (cut <= from || cut >= bytes.size()) continue;
        answer.push_back(Send(bytes.substr(from, cut - from)));
        from = cut;
    }
    answer.push_back(Send(bytes.substr(from)));
    return answer;
}

// The script ignores the request and returns a copy of the same answer for every connection.
ScriptedServer::ScriptedServer(Answer answer)
    : ScriptedServer(Script([answer = std::move(answer)](const std::string&) { return answer; })) {}

// An empty Script means the constructor binds and listens but starts no acceptor. Clients then
// wait in the backlog and are never served.
ScriptedServer::ScriptedServer() : ScriptedServer(Script()) {}

ScriptedServer::ScriptedServer(Script script, Family family)
    : script_(std::move(script)), family_(family) {
    // If Listen fails, listener_ stays -1 and port_ stays 0, and no thread starts.
    listener_ = Listen(family_, port_);
    if (script_ && listener_ >= 0) acceptor_ = std::thread([this] { Accept(); });
}

// Release() wakes any connection that is in Pause or WaitRelease. The acceptor joins every
// connection thread before it returns, so this one join covers them all. The listener is closed
// only after nothing polls it any more.
ScriptedServer::~ScriptedServer() {
    stopping_.store(true);
    Release();
    if (acceptor_.joinable()) acceptor_.join();
    if (listener_ >= 0) ::close(listener_);
}

std::string ScriptedServer::Url(const std::string& path) const {
    return Origin(family_, port_) + path;
}

// The copy is made under the lock because connection threads append while the test reads.
std::vector<std::string> ScriptedServer::Requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::chrono::steady_clock::time_point> ScriptedServer::Arrivals() const {
    const std::lock_guard lock(mutex_);
    return arrivals_;
}

// release_ is set under mutex_ so that a WaitRelease predicate checked under the same lock cannot
// miss it. It stays set, so later WaitRelease steps pass at once.
void ScriptedServer::Release() {
    {
        const std::lock_guard lock(mutex_);
        release_ = true;
    }
    released_.notify_all();
}

// A poll timeout or a failed accept just loops back to recheck Stopping(). open_ goes up before
// the connection's thread starts, and each connection gets its own thread, so a stalled answer
// never holds up the next accept.
void ScriptedServer::Accept() {
    while (!Stopping()) {
        pollfd ready{listener_, POLLIN, 0};
        if (::poll(&ready, 1, kPollMs) <= 0) continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        const auto accepted = std::chrono::steady_clock::now();
        ++open_;
        connections_.emplace_back([this, client, accepted] { Serve(client, accepted); });
    }
    for (std::thread& connection : connections_) connection.join();
}

// Polls for writability before each send, so a full peer buffer still lets it notice a stop.
// MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE. Returns false on stop, on an
// error or on a zero-byte send.
bool ScriptedServer::SendAll(int client, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (Stopping()) return false;
        pollfd ready{client, POLLOUT, 0};
        if (::poll(&ready, 1, kPollMs) <= 0) continue;
        const ssize_t n = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void ScriptedServer::Serve(int client, std::chrono::steady_clock::time_point accepted) {
    std::string request;
    char buffer[4096];
    // Reading ends at the blank line, at 64 KiB, when the peer closes, or on a stop. Whatever
    // arrived is recorded even if incomplete, and that includes any body bytes that came in the
    // same recv.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 && !Stopping()) {
        pollfd ready{client, POLLIN, 0};
        if (::poll(&ready, 1, kPollMs) <= 0) continue;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    {
        // Request and arrival are pushed together under one lock, so index i of Requests() and
        // index i of Arrivals() belong to the same connection.
        const std::lock_guard lock(mutex_);
        requests_.push_back(request);
        arrivals_.push_back(accepted);
    }
    bool reset = false;
    // The script runs on this connection's thread, once per connection.
    for (const Step& step : script_(request)) {
        bool goOn = true;
        switch (step.kind) {
        case Step::Kind::Send: goOn = SendAll(client, step.bytes); break;
        case Step::Kind::Pause: {
            // The predicate checks only Stopping(). A Release() notification therefore rechecks it
            // and goes back to waiting, so the pause lasts its full time unless the server stops.
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, step.pause, [this] { return Stopping(); });
            goOn = !Stopping();
            break;
        }
        case Step::Kind::WaitRelease: {
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return release_ || Stopping(); });
            goOn = !Stopping();
            break;
        }
        // With empty bytes, Repeat sends nothing. Otherwise it sends until SendAll fails through a
        // stop or the peer leaving. Either way, the steps after it are not played.
        case Step::Kind::Repeat:
            while (!step.bytes.empty() && SendAll(client, step.bytes)) {
            }
            goOn = false;
            break;
        case Step::Kind::Reset: reset = true; goOn = false; break;
        }
        if (!goOn) break;
    }
    // SO_LINGER switched on with a zero timeout makes close() drop the connection with an RST
    // instead of an orderly FIN.
    if (reset) {
        const linger abort{1, 0};
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    ::close(client);
    // The count drops only after close, so OpenConnections() reaching 0 means every accepted
    // socket is closed.
    --open_;
}

}  // namespace loopback
