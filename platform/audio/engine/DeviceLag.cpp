#include "platform/audio/engine/DeviceLag.h"

#include <algorithm>

namespace audio {

namespace {
// A sound card's clock may run this much faster than the steady clock; the
// usual lead follows it down at this pace, so drift is never taken for a loss.
constexpr double kDriftAllowance = 300e-6;
// A thread that woke late catches up in a burst of requests within a few
// milliseconds; a shortfall that lasts this long is audio the device lost.
constexpr auto kLasting = std::chrono::milliseconds(100);
}  // namespace

DeviceLag::DeviceLag(int rate, std::int64_t tolerance, std::int64_t longest)
    : rate_(rate), tolerance_(tolerance), longest_(longest) {}

void DeviceLag::Restart() {
    start_.reset();
    shortSince_.reset();
}

std::int64_t DeviceLag::FramesToSkip(std::int64_t handed, Clock::time_point now) {
    if (!start_) {
        start_ = now;
        last_ = now;
        handedAtStart_ = handed;
        usualLead_ = 0;
        shortSince_.reset();
        return 0;
    }
    const double elapsed = std::chrono::duration<double>(now - *start_).count() * rate_;
    const double lead = static_cast<double>(handed - handedAtStart_) - elapsed;
    const double sinceLast = std::chrono::duration<double>(now - last_).count() * rate_;
    last_ = now;
    usualLead_ = std::max(lead, usualLead_ - sinceLast * kDriftAllowance);

    const auto shortfall = static_cast<std::int64_t>(usualLead_ - lead);
    if (shortfall <= tolerance_) {
        shortSince_.reset();
        return 0;
    }
    if (!shortSince_) {
        shortSince_ = now;
        leastShortfall_ = shortfall;
    }
    leastShortfall_ = std::min(leastShortfall_, shortfall);
    if (now - *shortSince_ < kLasting) return 0;
    const std::int64_t lost = leastShortfall_;
    shortSince_.reset();
    if (lost > longest_) {
        usualLead_ = lead;  // a suspended machine: play on from where it stopped
        return 0;
    }
    usualLead_ = lead + static_cast<double>(lost);  // the skip makes it up
    return lost;
}

}  // namespace audio
