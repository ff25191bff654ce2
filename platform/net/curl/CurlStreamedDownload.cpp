// net::StreamedDownload on libcurl's multi interface, pulled piece by piece.
//
// Threads: a session, its multi handle and its transfers belong to the thread
// that opened the session (the download worker); every curl call on them is
// made there. The stop callback runs on whichever thread requests the stop
// and only calls curl_multi_wakeup, which curl makes safe from any thread;
// the worker then sees the stop after its poll wakes and returns Cancelled.
// Closing a transfer or a session removes handles without waiting on the
// network.
#include "platform/net/curl/CurlStreamedDownload.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/net/curl/CurlMulti.h"
#include "platform/net/curl/CurlTransfer.h"

namespace net {
namespace {

class CurlSession final : public Session {
public:
    CurlSession(std::shared_ptr<CurlMulti> multi, TransferSettings settings)
        : multi_(std::move(multi)), settings_(std::move(settings)) {}

    std::unique_ptr<Transfer> OpenUrl(const std::string& url) override {
        return OpenCurlTransfer(multi_, settings_, url);
    }

private:
    // Shared with the transfers, so one that outlives its session stays sound.
    std::shared_ptr<CurlMulti> multi_;
    TransferSettings settings_;
};

class CurlStreamedDownload final : public StreamedDownload {
public:
    explicit CurlStreamedDownload(const CurlLimits& limits) : limits_(limits) {}

    std::unique_ptr<Session> OpenSession(Access access, const std::string& agent,
                                         std::stop_token stop) override {
        auto multi = std::make_shared<CurlMulti>(std::move(stop), limits_.onWait);
        if (!multi->ok()) return nullptr;
        return std::make_unique<CurlSession>(std::move(multi),
                                             TransferSettings{access, agent, limits_});
    }

private:
    // The session's multi handle sets curl up on the worker (curl's set-up is
    // thread-safe in the versions we build with), so start-up does not pay for it.
    CurlLimits limits_;
};

}  // namespace

std::unique_ptr<StreamedDownload> CreateCurlStreamedDownload() {
    return CreateCurlStreamedDownload(CurlLimits{});
}

std::unique_ptr<StreamedDownload> CreateCurlStreamedDownload(const CurlLimits& limits) {
    return std::make_unique<CurlStreamedDownload>(limits);
}

}  // namespace net
