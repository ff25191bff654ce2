// net::HttpGet on plain POSIX sockets: one GET over one TCP connection.
//
// Each call is its own transfer with its own socket and scratch file, so calls
// from several threads do not meet; the object holds only its limits.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/net/HttpGet.h"

namespace net {

struct SocketHttpLimits {
    // Connecting, sending, the first part of the answer and each later part.
    std::chrono::milliseconds wait{10'000};
    // A body that runs until the connection closes also ends after this much quiet.
    std::chrono::milliseconds idle{1'000};
    // The whole transfer; a body cut here counts like one that stopped early.
    std::chrono::milliseconds total{60'000};
    std::uint64_t body = 64ull * 1024 * 1024;
};

class SocketHttpGet final : public HttpGet {
public:
    explicit SocketHttpGet(SocketHttpLimits limits = {}) : limits_(limits) {}
    int HttpGetToFile(const std::string& url, const std::string& path) override;

private:
    const SocketHttpLimits limits_;
};

}  // namespace net
