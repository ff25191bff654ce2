// net::Internet on libcurl. The header keeps curl out of its includers.
#pragma once

#include <chrono>
#include <memory>

#include "platform/net/Internet.h"

namespace net {

// How long a transfer may wait on a silent server.
struct CurlLimits {
    std::chrono::seconds connect{10};
    std::chrono::seconds stall{15};  // no body or header bytes for this long fails the read
};

std::unique_ptr<Internet> CreateCurlInternet();
std::unique_ptr<Internet> CreateCurlInternet(const CurlLimits& limits);

}  // namespace net
