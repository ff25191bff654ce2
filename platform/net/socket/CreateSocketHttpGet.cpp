/*
 * Builds SocketHttpGet with no arguments, as the radio directory's GetToFile.
 */
#include "platform/net/socket/CreateSocketHttpGet.h"

#include "platform/net/socket/SocketHttpGet.h"

namespace net {

std::unique_ptr<GetToFile> CreateSocketHttpGet() {
    return std::make_unique<SocketHttpGet>();
}

}  // namespace net
