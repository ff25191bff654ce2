#include "platform/net/socket/HttpUrl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
    const char* url;
    const char* host;
    const char* hostHeader;
    int port;
    const char* path;
};

TEST(HttpUrlTest, SplitsHostPortAndPath) {
    const std::vector<Case> cases = {
        {"http://example.test/by_genre/rock", "example.test", "example.test", 80, "by_genre/rock"},
        {"http://example.test", "example.test", "example.test", 80, ""},
        {"http://example.test/", "example.test", "example.test", 80, ""},
        {"HTTP://example.test:8080/a?b=c", "example.test", "example.test:8080", 8080, "a?b=c"},
        {"http://example.test:80/x", "example.test", "example.test", 80, "x"},
        {"http://example.test?q=1", "example.test", "example.test", 80, "?q=1"},
        {"http://user:secret@example.test/p", "example.test", "example.test", 80, "p"},
        {"http://a@b@example.test:81", "example.test", "example.test:81", 81, ""},
        {"http://[::1]:8000/s", "::1", "[::1]:8000", 8000, "s"},
        {"http://[::1]/s", "::1", "[::1]", 80, "s"},
        {"http://example.test/a b#top", "example.test", "example.test", 80, "a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto url = net::ParseHttpUrl(c.url);
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->hostHeader, c.hostHeader);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->path, c.path);
    }
}

TEST(HttpUrlTest, RefusesWhatItCannotFetch) {
    for (const char* url :
         {"example.test/page", "", "https://example.test/", "ftp://example.test/", "http://",
          "http:///path", "http://user@/path", "http://host:/p", "http://host:0/",
          "http://host:65536/", "http://host:8o/", "http://[::1/", "http://[::1]x/",
          "http://bad host/", "http://host\r\nX-Injected: 1/"}) {
        EXPECT_FALSE(net::ParseHttpUrl(url).has_value()) << url;
    }
}

}  // namespace
