// An in-memory radio client for tests: URLs map to bodies; any other URL
// fails and leaves the target file untouched, as the real client does.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/net/HttpGet.h"

class ScriptedHttpGet : public net::HttpGet {
public:
    void Serve(const std::string& url, std::string body) { bodies_[url] = std::move(body); }
    const std::vector<std::string>& requests() const { return requests_; }

    int HttpGetToFile(const std::string& url, const std::string& path) override;

private:
    std::map<std::string, std::string> bodies_;
    std::vector<std::string> requests_;
};
