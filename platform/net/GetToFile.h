// "GET this URL into this file": the search page (on libcurl) and the radio
// directory's pages and playlists (on plain sockets). Texts are Windows-1251.
// Every call blocks its caller until the transfer is over.
#pragma once

#include <string>

namespace net {

class GetToFile {
public:
    virtual ~GetToFile() = default;

    // url: "http://" [user "@"] host [":" port] ["/" path-with-query]. Nonzero
    // when the answer was accepted and its body replaced the file at path;
    // zero otherwise, and then the file is not touched. Each implementation
    // says which answers it accepts.
    virtual int HttpGetToFile(const std::string& url, const std::string& path) = 0;
};

}  // namespace net
