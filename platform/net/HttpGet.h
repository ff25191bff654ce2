// The radio directory's HTTP client: one plain GET whose body is stored in a
// file. Texts are Windows-1251. GUI thread: every call blocks until the
// transfer is over.
#pragma once

#include <string>

namespace net {

class HttpGet {
public:
    virtual ~HttpGet() = default;

    // url: "http://" [user "@"] host [":" port] ["/" path-with-query]. Nonzero
    // when the answer was accepted ("200" or "302" in the status line) and its
    // body, as far as it arrived, replaced the file at path; zero otherwise,
    // and then the file is not touched.
    virtual int HttpGetToFile(const std::string& url, const std::string& path) = 0;
};

}  // namespace net
