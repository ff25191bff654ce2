// net::GetToFile on plain POSIX sockets: one GET over one TCP connection, for
// the radio directory. An answer is accepted with "200" or "302" in its status
// line, and its body, as far as it arrived, replaces the file.
//
// Threads: HttpGetToFile runs on the caller's thread (the GUI thread in the
// program); each call is its own transfer with its own socket and scratch
// file, so calls from several threads do not meet. Cancel may come from any
// thread at any time: it only writes to an eventfd that every wait polls
// beside the socket. Nothing else is shared.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/net/GetToFile.h"
#include "platform/net/socket/UniqueFd.h"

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

class SocketHttpGet final : public GetToFile {
public:
    explicit SocketHttpGet(SocketHttpLimits limits = {});
    int HttpGetToFile(const std::string& url, const std::string& path) override;

    // Ends a running transfer with zero (its file untouched) and makes every
    // later call fail at once; for shutting down. Name resolution is the
    // system's and is not cut short.
    void Cancel();

private:
    const SocketHttpLimits limits_;
    const UniqueFd cancel_;
};

}  // namespace net
