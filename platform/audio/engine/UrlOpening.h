// A stream's network open, run on a thread of its own so that the GUI thread
// never waits on the network: connecting, the answer and probing the format.
//
// Threads:
// - GUI thread (through the Engine): construction, Finished, Take, Cancel and
//   destruction. The destructor cancels an unfinished open and joins; the open
//   then ends within a few milliseconds, as every wait in it polls the guard.
// - The opening thread runs the open and publishes its result under mutex_.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/engine/Decoder.h"
#include "platform/audio/engine/NetworkGuard.h"

namespace audio {

class UrlOpening {
public:
    // open runs on the opening thread; it must give up once the guard says stop.
    using Open =
        std::function<std::unique_ptr<Decoder>(std::shared_ptr<NetworkGuard>, std::string& error)>;

    explicit UrlOpening(Open open);
    ~UrlOpening();
    UrlOpening(const UrlOpening&) = delete;
    UrlOpening& operator=(const UrlOpening&) = delete;

    bool Finished();
    // Once finished: the decoder, or null and why not.
    std::unique_ptr<Decoder> Take(std::string& error);
    // Also stops the decoder it made, which reads through the same guard.
    void Cancel() { guard_->Interrupt(); }

private:
    const std::shared_ptr<NetworkGuard> guard_ = std::make_shared<NetworkGuard>();
    std::mutex mutex_;
    bool finished_ = false;             // guarded by mutex_
    std::unique_ptr<Decoder> decoder_;  // guarded by mutex_
    std::string error_;                 // guarded by mutex_
    std::thread thread_;                // last: starts once everything above exists
};

}  // namespace audio
