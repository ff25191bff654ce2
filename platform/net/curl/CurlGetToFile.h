// net::GetToFile on libcurl, for the search page. Follows redirects; a 2xx
// answer whose body arrived whole is accepted. The header keeps curl out of
// its includers.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/net/GetToFile.h"

namespace net {

// Bounds of one download. The search page download blocks the window, so a
// dead, stalled or endless server must give up on its own.
struct GetToFileLimits {
    std::chrono::milliseconds connect{8'000};
    std::chrono::milliseconds stall{8'000};  // no header line and no body byte for this long
    std::chrono::milliseconds total{30'000};
    std::uint64_t maxBodyBytes = std::uint64_t{64} << 20;
};

// Each call of HttpGetToFile runs its own transfer, so calls from several
// threads do not meet. A failure is told on stderr in one line.
std::unique_ptr<GetToFile> CreateCurlGetToFile();
std::unique_ptr<GetToFile> CreateCurlGetToFile(const GetToFileLimits& limits);

}  // namespace net
