/*
 * Drives one session's curl multi handle. RunUntil alternates curl_multi_perform with
 * curl_multi_poll until the caller's condition holds, the stop is requested, the caller's deadline
 * passes or curl reports an error. Between the two calls, CollectFinished marks each finished
 * transfer through the CurlOutcome its CURLOPT_PRIVATE points at. The constructor ties the stop
 * token to curl_multi_wakeup, so a stop request ends a poll at once. Each wait is clamped to 1 ms
 * to 60 s.
 */
#include "platform/net/curl/CurlMulti.h"

#include <algorithm>
#include <chrono>

namespace net {
namespace {

// curl shortens a wait to its own next timer; a stop request wakes it at once.
int MillisecondsUntil(CurlMulti::Clock::time_point deadline) {
    // ceil keeps a deadline 0.3 ms away from rounding to 0. The lower clamp of 1 avoids a
    // zero-length poll; the upper one caps a wait at 60 s, after which RunUntil asks for the
    // deadline again.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - CurlMulti::Clock::now());
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 1, 60'000));
}

}  // namespace

// multi_ stays null when the global set-up failed, and ok() then reports it. If the stop was
// already requested, stop_callback runs Wake during construction; Wake skips a null handle.
CurlMulti::CurlMulti(std::stop_token stop, WaitObserver onWait)
    : multi_(global_.ok() ? curl_multi_init() : nullptr),
      onWait_(std::move(onWait)),
      stop_(std::move(stop)),
      wake_(stop_, Wake{multi_.get()}) {}

LoopResult CurlMulti::RunUntil(const std::function<bool()>& ready,
                               const std::function<Clock::time_point()>& deadline) {
    if (!ok()) return LoopResult::Broken;
    for (;;) {
        // Checked before perform, so a stop that woke the poll ends the loop with no further
        // transfer work.
        if (Stopped()) return LoopResult::Cancelled;
        int running = 0;
        if (curl_multi_perform(multi_.get(), &running) != CURLM_OK) return LoopResult::Broken;
        // Outcomes are marked before ready() runs, so a condition that reads outcome.done sees
        // transfers that have just ended.
        CollectFinished();
        if (ready()) return LoopResult::Ready;
        // Asked anew each round: curl's callbacks during perform may have moved it.
        const Clock::time_point until = deadline();
        if (Clock::now() >= until) return LoopResult::TimedOut;
        const int wait = MillisecondsUntil(until);
        if (onWait_) {
            // The poll ends at curl's own next timer when that comes first.
            long timer = -1;
            // timer stays -1 when curl has no timer or the call fails. Example: timer 250 and wait
            // 8000 tell the observer 250; timer -1 tells it 8000.
            curl_multi_timeout(multi_.get(), &timer);
            onWait_(std::chrono::milliseconds(timer >= 0 ? std::min<long>(timer, wait) : wait));
        }
        // Returns on socket activity, on the timeout, or on a wakeup from the stop callback.
        if (curl_multi_poll(multi_.get(), nullptr, 0, wait, nullptr) != CURLM_OK) {
            return LoopResult::Broken;
        }
    }
}

void CurlMulti::CollectFinished() {
    int left = 0;
    // Drains every queued message; the count of messages left is not used.
    while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* outcome = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &outcome);
        // A handle added without a CURLOPT_PRIVATE pointer is skipped.
        if (outcome == nullptr) continue;
        auto* finished = static_cast<CurlOutcome*>(outcome);
        finished->done = true;
        finished->result = message->data.result;
    }
}

}  // namespace net
