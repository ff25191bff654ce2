// The parts of an "http://" URL that one plain GET needs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace net {

struct HttpUrl {
    std::string host;        // to resolve: an IPv6 literal without its brackets
    std::string hostHeader;  // as written, brackets kept, ":port" only when not 80
    int port = 80;
    std::string path;  // after the host's "/", query included, not yet escaped
};

// "http://" [user "@"] host [":" port] ["/" path]. Empty for anything else:
// no "://", another scheme, an empty or malformed host, a bad port.
std::optional<HttpUrl> ParseHttpUrl(std::string_view url);

}  // namespace net

namespace net {

// The whole request: "GET /" + the escaped path, Accept, Host, Connection: close.
std::string HttpRequestFor(const HttpUrl& url);

}  // namespace net
