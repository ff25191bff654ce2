// net::Web on libcurl. The header keeps curl out of its includers.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/net/Web.h"

namespace net {

// Bounds of one download. The search page download blocks the window, so a
// dead, stalled or endless server must give up on its own.
struct WebLimits {
    std::chrono::milliseconds connect{8'000};
    std::chrono::milliseconds stall{8'000};  // no header line and no body byte for this long
    std::chrono::milliseconds total{30'000};
    std::uint64_t maxBodyBytes = std::uint64_t{64} << 20;
};

// Each call of DownloadToFile runs its own transfer, so calls from several
// threads do not meet. A failure is told on stderr in one line.
std::unique_ptr<Web> CreateCurlWeb();
std::unique_ptr<Web> CreateCurlWeb(const WebLimits& limits);

}  // namespace net
