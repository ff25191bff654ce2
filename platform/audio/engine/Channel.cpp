/*
 * Runs one stream's decoder on its own thread and fills a queue of stereo chunks counted in output
 * frames, which the output thread drains through MixInto. The GUI thread's calls only change state
 * under mutex_ and wake the decode thread. A seek clears the queue and bumps epoch_, so audio
 * decoded at the old place is dropped. It also points history_ at the target, and the first chunk
 * after the decoder's seek rebases it to where decoding really landed. history_ links output
 * frames to source frames, so Position and HeardWindow follow what is heard rather than what is
 * decoded.
 */
#include "platform/audio/engine/Channel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/audio/engine/ThreadPriority.h"

namespace audio {

namespace {
// Output seconds decoded ahead; a network stream keeps more to ride out stalls.
constexpr double kFileQueueSeconds = 1.0;
constexpr double kNetworkQueueSeconds = 8.0;
constexpr double kNetworkPrebufferSeconds = 0.25;

// A damaged file's header may claim any length: keep it within what a count
// of bytes holds, so lengths and positions in bytes never overflow.
std::int64_t BoundedLength(std::int64_t frames, const SourceFormat& format) {
    // Example: stereo is 4 bytes a frame, so the cap is INT64_MAX/4 and lengthFrames_*4 in Length
    // fits. A negative (unknown) length passes through unchanged.
    return std::min(frames, std::numeric_limits<std::int64_t>::max() / (format.channels * 2));
}
}  // namespace

// Example: at 48000 Hz output a file queues up to 48000 frames and a network stream 384000, with a
// 12000-frame prebuffer. history_ gets the source-to-output rate ratio.
Channel::Channel(std::unique_ptr<Decoder> decoder, int outputRate)
    : decoder_(std::move(decoder)),
      format_(decoder_->Format()),
      network_(decoder_->IsNetworkStream()),
      outputRate_(outputRate),
      queueCapacity_(static_cast<std::int64_t>(
          (network_ ? kNetworkQueueSeconds : kFileQueueSeconds) * outputRate)),
      prebuffer_(static_cast<std::int64_t>(kNetworkPrebufferSeconds * outputRate)),
      lengthFrames_(BoundedLength(decoder_->LengthFrames(), format_)),
      history_(static_cast<double>(format_.sampleRate) / outputRate),
      decodeThread_([this] { DecodeLoop(); }) {}

// stopping_ is set under the lock so the waiting decode thread cannot miss it. Interrupt ends a
// blocking decoder call, so join does not wait on the network.
Channel::~Channel() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    decoder_->Interrupt();
    wake_.notify_all();
    decodeThread_.join();
}

void Channel::DecodeLoop() {
    RaiseDecodeThreadPriority();
    PcmChunk chunk;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] {
            return stopping_ || pendingSeek_ >= 0 || (!endOfInput_ && queuedFrames_ < refillBelow_);
        });
        if (stopping_) return;
        // Captured before the lock is released. A seek during the decoder call changes epoch_, and
        // what this pass produced is then discarded.
        const std::uint64_t epoch = epoch_;
        if (pendingSeek_ >= 0) {
            const std::int64_t target = std::exchange(pendingSeek_, -1);
            lock.unlock();
            decoder_->Seek(target);  // a refusal keeps playing on; the next chunk tells where
            lock.lock();
            // If a newer seek arrived during Seek, that seek has already reset history_, so this
            // stale one must not rebase.
            if (epoch == epoch_) rebase_ = true;
            continue;
        }
        lock.unlock();
        const DecodeResult result = decoder_->Read(chunk);
        // Read outside the lock after every read, and stored even when the chunk itself is
        // discarded.
        const std::int64_t length = decoder_->LengthFrames();
        lock.lock();
        lengthFrames_ = BoundedLength(length, format_);
        if (epoch != epoch_) continue;  // decoded at the old place: a seek came in meanwhile
        // End or failure stops decoding until a seek clears endOfInput_.
        if (result != DecodeResult::Data) {
            endOfInput_ = true;
            continue;
        }
        if (rebase_) {
            history_.Reset(static_cast<double>(chunk.sourceFrame));
            rebase_ = false;
        }
        queuedFrames_ += static_cast<std::int64_t>(chunk.samples.size() / 2);
        refillBelow_ = queuedFrames_ >= queueCapacity_ ? queueCapacity_ / 2 : queueCapacity_;
        queue_.push_back(std::move(chunk));
        chunk = PcmChunk{};
    }
}

// Ended only when nothing is left to decode or mix, no seek is pending and the listener has heard
// past the last frame handed out. Audio still in the device therefore plays out first.
bool Channel::EndedLocked(std::int64_t heard) const {
    return endOfInput_ && queuedFrames_ == 0 && pendingSeek_ < 0 && !rebase_ &&
           heard >= history_.HandedEnd();
}

// Clears the queue and sets history_ to the target at once, so Position reports the target before
// the decoder gets there.
void Channel::RequestSeekLocked(std::int64_t sourceFrame) {
    queue_.clear();
    frontOffset_ = 0;
    queuedFrames_ = 0;
    endOfInput_ = false;
    starving_ = true;
    pendingSeek_ = sourceFrame;
    ++epoch_;
    rebase_ = false;
    history_.Reset(static_cast<double>(sourceFrame));
    decoder_->CancelSeek();  // one under way would only be dropped
    wake_.notify_all();
}

bool Channel::Play(bool restart, std::int64_t heard) {
    std::lock_guard lock(mutex_);
    // Play on an ended stream starts over from frame 0; a paused or still-playing one just
    // continues.
    if (restart || (run_ == Run::Playing && EndedLocked(heard))) RequestSeekLocked(0);
    run_ = Run::Playing;
    return true;
}

bool Channel::Pause(std::int64_t heard) {
    std::lock_guard lock(mutex_);
    if (run_ == Run::Stopped || (run_ == Run::Playing && EndedLocked(heard))) return false;
    run_ = Run::Paused;
    return true;
}

// Codes: 0 stopped or ended, 1 playing, 2 a network stream waiting for data, 3 paused.
int Channel::Activity(std::int64_t heard) {
    std::lock_guard lock(mutex_);
    switch (run_) {
    case Run::Stopped:
        return 0;
    case Run::Paused:
        return 3;
    case Run::Playing:
        break;
    }
    if (EndedLocked(heard)) return 0;
    return network_ && starving_ ? 2 : 1;
}

bool Channel::SetPosition(std::int64_t bytes) {
    const std::int64_t bytesPerFrame = format_.channels * 2;
    std::lock_guard lock(mutex_);
    if (bytes < 0 || lengthFrames_ < 0) return false;  // an endless stream has no places
    // Example: in stereo, 1003 bytes gives frame 250. A frame equal to the length is accepted.
    const std::int64_t frame = bytes / bytesPerFrame;
    if (frame > lengthFrames_) return false;
    RequestSeekLocked(frame);
    return true;
}

std::int64_t Channel::Position(std::int64_t heard) {
    std::lock_guard lock(mutex_);
    // The heard output frame maps back to a fractional source frame. It is floored, clamped to the
    // length when known and to 0, then turned into bytes.
    auto frame = static_cast<std::int64_t>(std::floor(history_.Position(heard)));
    if (lengthFrames_ >= 0) frame = std::min(frame, lengthFrames_);
    return std::max<std::int64_t>(frame, 0) * format_.channels * 2;
}

std::int64_t Channel::Length() {
    std::lock_guard lock(mutex_);
    return lengthFrames_ < 0 ? -1 : lengthFrames_ * format_.channels * 2;
}

double Channel::BytesToSeconds(std::int64_t bytes) const {
    // Example: at 44100 Hz stereo, 176400 bytes is one second.
    return static_cast<double>(bytes) / (static_cast<double>(format_.sampleRate) * format_.channels * 2);
}

std::int64_t Channel::SecondsToBytes(double seconds) const {
    if (!std::isfinite(seconds) || seconds < 0.0) return -1;
    const double frames = std::floor(seconds * format_.sampleRate);
    if (frames > 1e15) return -1;  // some thousands of years: the byte count would not fit
    return static_cast<std::int64_t>(frames) * format_.channels * 2;
}

bool Channel::SetVolume(float volume) {
    if (!(volume >= 0.0f)) return false;  // also NaN
    std::lock_guard lock(mutex_);
    // Volumes above 1 are clamped rather than refused.
    targetVolume_ = std::min(volume, 1.0f);
    return true;
}

void Channel::HeardWindow(std::int64_t heard, float* out) {
    std::lock_guard lock(mutex_);
    history_.Window(heard, out);
}

std::int64_t Channel::QueuedFrames() {
    std::lock_guard lock(mutex_);
    return queuedFrames_;
}

bool Channel::DecodedAhead(std::int64_t frames) {
    std::lock_guard lock(mutex_);
    // An ended input counts as decoded ahead, so a caller does not wait for frames that will never
    // come.
    return queuedFrames_ >= frames || endOfInput_;
}

bool Channel::MixInto(float* mix, int frames, std::int64_t firstFrame) {
    std::lock_guard lock(mutex_);
    if (run_ != Run::Playing) return false;
    // Computed before mixing: there is more to come while the decoder runs, a seek is pending or
    // its rebase has not yet landed.
    const bool more = !endOfInput_ || pendingSeek_ >= 0 || rebase_;
    if (network_) {
        // A dry network stream stays silent until prebuffer_ frames are queued or the input ends.
        // Returning true keeps the output pulling meanwhile.
        if (queuedFrames_ == 0 && !endOfInput_) starving_ = true;
        if (starving_ && (queuedFrames_ >= prebuffer_ || endOfInput_)) starving_ = false;
        if (starving_) return true;
    }
    // Example: for a 512-frame block with 300 queued, 300 frames are mixed and the rest of the
    // block gets nothing from this channel.
    const int take = static_cast<int>(std::min<std::int64_t>(frames, queuedFrames_));
    if (take == 0) return more;

    const double ratio = static_cast<double>(format_.sampleRate) / outputRate_;
    // Example: a 44100 Hz source at 48000 Hz output with 480 frames already mixed from the front
    // chunk starts 441 source frames into that chunk.
    const double sourceFrame =
        static_cast<double>(queue_.front().sourceFrame) + static_cast<double>(frontOffset_) * ratio;
    const float target = targetVolume_;
    // The first block starts at the target volume instead of gliding up from nothing.
    const float from = appliedVolume_ < 0 ? target : appliedVolume_;
    appliedVolume_ = target;
    mono_.resize(static_cast<std::size_t>(take));

    // The volume glides across the block so a change does not click.
    for (int i = 0; i < take; ++i) {
        const PcmChunk& front = queue_.front();
        const float left = front.samples[2 * frontOffset_];
        const float right = front.samples[2 * frontOffset_ + 1];
        // Example: from 0.5 to 1.0 over a 4-frame block, the gains are 0.625, 0.75, 0.875 and 1.0.
        const float gain = from + (target - from) * static_cast<float>(i + 1) / static_cast<float>(frames);
        mix[2 * i] += left * gain;
        mix[2 * i + 1] += right * gain;
        // The average of both sides, scaled from the 16-bit range to about -1..1.
        mono_[i] = (left + right) * (0.5f / 32768.0f);
        // A chunk leaves the queue once its last frame is mixed, so the next frame is read from
        // the following chunk.
        if (++frontOffset_ * 2 == front.samples.size()) {
            queue_.pop_front();
            frontOffset_ = 0;
        }
    }
    queuedFrames_ -= take;
    history_.AddBlock(firstFrame, take, sourceFrame, mono_.data());
    if (network_ && queuedFrames_ == 0 && !endOfInput_) starving_ = true;
    // Wakes the decode thread only once the level falls below the refill mark, not on every block.
    if (queuedFrames_ < refillBelow_) wake_.notify_all();
    // Stays true while frames remain after the input ended, so the output keeps pulling until the
    // queue drains.
    return more || queuedFrames_ > 0;
}

}  // namespace audio
