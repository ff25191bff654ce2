// The program's HttpGet: plain sockets with the default limits.
#pragma once

#include <memory>

#include "platform/net/HttpGet.h"

namespace net {

std::unique_ptr<HttpGet> CreateSocketHttpGet();

}  // namespace net
