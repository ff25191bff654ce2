// One session's curl multi handle and the loop that drives its transfers.
//
// Threads: everything here runs on the thread that opened the session, except
// the stop callback, which runs on whichever thread requests the stop. It only
// calls curl_multi_wakeup, which curl allows from any thread, so no lock is
// needed; the multi handle outlives the callback (member order).
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>

#include "platform/net/curl/CurlGlobal.h"

namespace net {

// Where the loop reports a finished transfer: CURLOPT_PRIVATE of each easy
// handle added to the multi handle points at one of these.
struct CurlOutcome {
    bool done = false;
    CURLcode result = CURLE_OK;
};

enum class LoopResult {
    Ready,      // the condition holds
    Cancelled,  // the stop was requested
    TimedOut,   // the deadline passed first
    Broken,     // the multi handle failed
};

class CurlMulti {
public:
    using WaitObserver = std::function<void(std::chrono::milliseconds)>;
    // onWait, when set, is told how long each wait will last unless woken.
    explicit CurlMulti(std::stop_token stop, WaitObserver onWait = {});
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

    bool ok() const { return global_.ok() && multi_ != nullptr; }
    CURLM* handle() const { return multi_.get(); }
    bool Stopped() const { return stop_.stop_requested(); }

    using Clock = std::chrono::steady_clock;

    // Drives every transfer of the session until ready() holds or deadline()
    // passes (asked again after every wake, so it may move). The stop is
    // checked after every wake, and a request wakes the wait at once.
    LoopResult RunUntil(const std::function<bool()>& ready,
                        const std::function<Clock::time_point()>& deadline);

private:
    struct MultiDeleter {
        void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
    };
    struct Wake {
        CURLM* multi;
        void operator()() const noexcept {
            if (multi) curl_multi_wakeup(multi);
        }
    };

    void CollectFinished();

    CurlGlobal global_;
    std::unique_ptr<CURLM, MultiDeleter> multi_;
    WaitObserver onWait_;
    std::stop_token stop_;
    std::stop_callback<Wake> wake_;
};

}  // namespace net
