// URLs mapped to bodies, for the scripted HTTP layers: every URL asked for is
// recorded; a URL not served fails and leaves the target file untouched, as
// the real layers do.
#pragma once

#include <map>
#include <string>
#include <vector>

class ServedBodies {
public:
    void Serve(const std::string& url, std::string body) { bodies_[url] = std::move(body); }
    const std::vector<std::string>& requests() const { return requests_; }

protected:
    // Writes the body of url over the file at path (Windows-1251); false when
    // url is not served or the file cannot be written.
    bool Fetch(const std::string& url, const std::string& path);

private:
    std::map<std::string, std::string> bodies_;
    std::vector<std::string> requests_;
};
