// Servers on 127.0.0.1, or ::1 for the IPv6 tests (ephemeral ports), for the clients' tests.
//
// Threads: each server answers on threads of its own; the test thread builds,
// scripts, releases, reads the record and destroys it. Destruction stops and
// joins everything, a stalled or endless answer included.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace loopback {

enum class Family { V4, V6 };  // listens on 127.0.0.1 or on ::1

// Whether this machine has the IPv6 loopback; IPv6 tests skip without it.
bool HasIpv6Loopback();

struct Page {
    std::string body;
    std::string type = "audio/mpeg";
};

// HTTP with byte ranges for fixed pages, and "/endless" as a chunked stream
// that repeats loop until the server stops.
class HttpServer {
public:
    HttpServer(std::map<std::string, Page> pages, std::string loop = {},
               Family family = Family::V4);
    ~HttpServer();
    std::string Url(const std::string& path) const;
    int RangeRequests() const { return rangeRequests_.load(); }

private:
    const std::map<std::string, Page> pages_;
    const std::string loop_;
    const Family family_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> rangeRequests_{0};
};

// One step of a scripted answer, played in order on each connection.
struct Step {
    enum class Kind {
        Send,          // bytes
        Pause,         // wait pause, sending nothing
        WaitRelease,   // send nothing until Release() or the server stops
        Repeat,        // send bytes again and again until the peer or the server goes
        Reset,         // end with a reset instead of a close
    };
    Kind kind = Kind::Send;
    std::string bytes;
    std::chrono::milliseconds pause{0};
};
using Answer = std::vector<Step>;

Step Send(std::string bytes);
Step Pause(std::chrono::milliseconds pause);
Step WaitRelease();
Step Repeat(std::string bytes);
Step Reset();
// bytes sent in pieces cut at the given offsets, each piece on its own.
Answer SendSplit(const std::string& bytes, const std::vector<std::size_t>& cuts);

// A raw peer that records each request's bytes (up to its blank line) and
// plays the answer the script picks for it; after the last step it closes.
// With no script it listens and never accepts, like a host that does not answer.
class ScriptedServer {
public:
    using Script = std::function<Answer(const std::string& request)>;
    explicit ScriptedServer(Answer answer);  // the same answer for every request
    explicit ScriptedServer(Script script, Family family = Family::V4);
    ScriptedServer();  // never accepts
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const;
    std::vector<std::string> Requests() const;  // in the order they arrived
    // When each connection of Requests() was accepted, in the same order.
    std::vector<std::chrono::steady_clock::time_point> Arrivals() const;
    int OpenConnections() const { return open_.load(); }
    void Release();

private:
    void Accept();
    void Serve(int client, std::chrono::steady_clock::time_point accepted);
    bool SendAll(int client, const std::string& bytes);
    bool Stopping() const { return stopping_.load(); }

    const Script script_;
    const Family family_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> open_{0};
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;               // guarded by mutex_
    std::vector<std::string> requests_;  // guarded by mutex_
    std::vector<std::chrono::steady_clock::time_point> arrivals_;  // guarded by mutex_
    std::vector<std::thread> connections_;  // accept thread only, joined at the end
    std::thread acceptor_;
};

}  // namespace loopback
