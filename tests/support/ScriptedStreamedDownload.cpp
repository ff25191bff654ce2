/*
 * A scripted internet client: sessions hand out transfers that read a served body in small pieces,
 * then end, fail or wait for release. Sessions and transfers share the download's one mutex and
 * condition variable, with its served resources, its record of opened URLs and the count of held
 * reads. A stop requested on the token a session was opened with makes every later open return
 * null and every later read return Cancelled.
 */
#include "tests/support/ScriptedStreamedDownload.h"

#include <algorithm>
#include <cstring>

namespace {
// A body of 10000 bytes read with a large buffer comes back as 4096, 4096 and 1808 bytes.
constexpr std::size_t kPieceSize = 4096;  // several reads per body, as on a network
}

class ScriptedTransfer final : public net::Transfer {
public:
    ScriptedTransfer(ScriptedStreamedDownload& internet, ScriptedStreamedDownload::Resource resource,
                     std::stop_token stop)
        : internet_(internet), resource_(std::move(resource)), stop_(std::move(stop)) {}

    net::ReadResult Read(char* buffer, std::size_t size) override {
        if (stop_.stop_requested()) return {net::ReadStatus::Cancelled, 0};
        if (position_ < resource_.body.size()) {
            // The smallest of the caller's room, one piece and what is left: with size 10000 and
            // 6000 bytes left, 4096 are copied.
            const std::size_t count =
                std::min({size, kPieceSize, resource_.body.size() - position_});
            std::memcpy(buffer, resource_.body.data() + position_, count);
            position_ += count;
            return {net::ReadStatus::Data, count};
        }
        // holding_ is raised and waiters are woken before the wait, so a test polling holding()
        // sees that the read has reached its end.
        if (resource_.holdAtEnd) {
            std::unique_lock lock(internet_.mutex_);
            ++internet_.holding_;
            internet_.changed_.notify_all();
            // The wait ends on Release or on a stop request; the stop is checked after it, because
            // a stop ends the wait with released_ still false.
            internet_.changed_.wait(lock, stop_, [&] { return internet_.released_; });
            --internet_.holding_;
            if (stop_.stop_requested()) return {net::ReadStatus::Cancelled, 0};
        }
        return {resource_.failAtEnd ? net::ReadStatus::Failed : net::ReadStatus::End, 0};
    }

    std::optional<std::string> ContentLengthText(std::size_t maxLength) override {
        // The header text is withheld unless it is shorter than maxLength: with maxLength 20, a
        // 20-character text gives nothing.
        if (!resource_.contentLength || resource_.contentLength->size() >= maxLength) return {};
        return resource_.contentLength;
    }

private:
    ScriptedStreamedDownload& internet_;
    // A copy taken when the URL was opened, so a later Serve of the same URL leaves this
    // transfer's body unchanged.
    const ScriptedStreamedDownload::Resource resource_;
    std::stop_token stop_;
    std::size_t position_ = 0;
};

class ScriptedSession final : public net::Session {
public:
    ScriptedSession(ScriptedStreamedDownload& internet, std::string agent, std::stop_token stop)
        : internet_(internet), agent_(std::move(agent)), stop_(std::move(stop)) {}

    std::unique_ptr<net::Transfer> OpenUrl(const std::string& url) override {
        if (stop_.stop_requested()) return nullptr;
        const std::lock_guard lock(internet_.mutex_);
        // The URL is logged before the lookup, so unserved URLs appear in opened() too.
        internet_.opened_.push_back(url + " agent=" + agent_);
        const auto found = internet_.resources_.find(url);
        if (found == internet_.resources_.end()) return nullptr;
        return std::make_unique<ScriptedTransfer>(internet_, found->second, stop_);
    }

private:
    ScriptedStreamedDownload& internet_;
    const std::string agent_;
    std::stop_token stop_;
};

void ScriptedStreamedDownload::Serve(const std::string& url, Resource resource) {
    const std::lock_guard lock(mutex_);
    resources_[url] = std::move(resource);
}

void ScriptedStreamedDownload::Release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

std::vector<std::string> ScriptedStreamedDownload::opened() const {
    const std::lock_guard lock(mutex_);
    return opened_;
}

bool ScriptedStreamedDownload::holding() const {
    const std::lock_guard lock(mutex_);
    return holding_ > 0;
}

std::unique_ptr<net::Session> ScriptedStreamedDownload::OpenSession(net::Access, const std::string& agent,
                                                            std::stop_token stop) {
    // A stop already requested means no session at all.
    if (stop.stop_requested()) return nullptr;
    return std::make_unique<ScriptedSession>(*this, agent, std::move(stop));
}
