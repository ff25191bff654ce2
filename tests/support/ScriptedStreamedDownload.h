// An in-memory internet client for the download worker's tests.
//
// Threads: the test thread scripts it before the worker starts; the worker
// opens sessions and reads; a stop requested from any thread wakes a read
// that is held (Hold) and fails every later call with Cancelled, as the real
// client does.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/StreamedDownload.h"

class ScriptedStreamedDownload : public net::StreamedDownload {
public:
    struct Resource {
        std::string body;
        std::optional<std::string> contentLength;  // the header's text
        bool failAtEnd = false;  // the connection breaks after the body
        bool holdAtEnd = false;  // the last read waits until Release or a stop
    };

    void Serve(const std::string& url, Resource resource);
    void Release();  // lets held reads go on
    std::vector<std::string> opened() const;  // URLs, in order, with the session's agent
    bool holding() const;                     // a read is held now

    std::unique_ptr<net::Session> OpenSession(net::Access access, const std::string& agent,
                                              std::stop_token stop) override;

private:
    friend class ScriptedSession;
    friend class ScriptedTransfer;

    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    std::map<std::string, Resource> resources_;
    std::vector<std::string> opened_;
    bool released_ = false;
    int holding_ = 0;
};
