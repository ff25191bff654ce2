// net::StreamedDownload on libcurl. The header keeps curl out of its includers.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/net/StreamedDownload.h"

namespace net {

// How long a transfer may wait on a silent server.
struct CurlLimits {
    std::chrono::seconds connect{10};
    std::chrono::seconds stall{15};  // no body or header bytes for this long fails the read
    // Told, on the session's thread, as each wait on the network begins, how
    // long it lasts unless bytes or a stop come first; tests learn from it
    // when only a stop can end the wait soon.
    std::function<void(std::chrono::milliseconds)> onWait{};
};

std::unique_ptr<StreamedDownload> CreateCurlStreamedDownload();
std::unique_ptr<StreamedDownload> CreateCurlStreamedDownload(const CurlLimits& limits);

}  // namespace net
