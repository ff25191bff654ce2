// An http(s) URL's decoder: the stream's bytes from one CurlSource, whichever
// decoder reads them.
//
// Threads: runs on the stream's opening thread (UrlOpening); the guard may be
// interrupted from any thread, which ends the open within milliseconds.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/audio/engine/Decoder.h"
#include "platform/audio/engine/NetworkGuard.h"
#include "platform/audio/engine/ReconnectPolicy.h"

namespace audio {

// Sends the first request (never retried), then opens the decoder over the
// answer; all within timeout. Null and why on failure.
std::unique_ptr<Decoder> OpenUrlDecoder(const std::string& url, int outputRate,
                                        std::chrono::milliseconds timeout,
                                        const ReconnectPolicy& policy,
                                        std::shared_ptr<NetworkGuard> guard, std::string& error);

}  // namespace audio
