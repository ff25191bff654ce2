// The radio directory's GetToFile: plain sockets with the default limits.
#pragma once

#include <memory>

#include "platform/net/GetToFile.h"

namespace net {

std::unique_ptr<GetToFile> CreateSocketHttpGet();

}  // namespace net
