#include "platform/audio/engine/UrlOpening.h"

namespace audio {

UrlOpening::UrlOpening(Open open)
    : thread_([this, open = std::move(open)] {
          std::string error;
          std::unique_ptr<Decoder> decoder = open(guard_, error);
          std::lock_guard lock(mutex_);
          decoder_ = std::move(decoder);
          error_ = std::move(error);
          finished_ = true;
      }) {}

UrlOpening::~UrlOpening() {
    {
        // The guard outlives the open in the decoder it made: pulled only while opening.
        std::lock_guard lock(mutex_);
        if (!finished_) guard_->Interrupt();
    }
    thread_.join();
}

bool UrlOpening::Finished() {
    std::lock_guard lock(mutex_);
    return finished_;
}

std::unique_ptr<Decoder> UrlOpening::Take(std::string& error) {
    std::lock_guard lock(mutex_);
    error = error_;
    return std::move(decoder_);
}

}  // namespace audio
