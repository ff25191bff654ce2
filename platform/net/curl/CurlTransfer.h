// One open URL on a session's multi handle: the request, its answer's header,
// and the body pulled piece by piece through a small bounded buffer.
#pragma once

#include <memory>
#include <string>

#include "platform/net/StreamedDownload.h"
#include "platform/net/curl/CurlMulti.h"
#include "platform/net/curl/CurlStreamedDownload.h"

namespace net {

struct TransferSettings {
    Access access = Access::Direct;
    std::string agent;
    CurlLimits limits;
};

// Null when the URL cannot be opened: a bad URL, no connection, a header cut
// short, a final status that is not 2xx, or the stop was requested.
std::unique_ptr<Transfer> OpenCurlTransfer(std::shared_ptr<CurlMulti> multi,
                                           const TransferSettings& settings,
                                           const std::string& url);

}  // namespace net
