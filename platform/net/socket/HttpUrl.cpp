#include "platform/net/socket/HttpUrl.h"

#include <algorithm>

#include "platform/net/UrlEscape.h"

namespace net {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A host goes into a header line and to the resolver: blanks, control bytes
// and URL delimiters in it would let the URL inject header lines.
bool IsHostByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte != 0x7F && c != '/' && c != '?' && c != '#' && c != '@' &&
           c != '[' && c != ']' && c != '\\';
}

// Five digits at most keeps the sum small before the range check; "0" and "65536" fail on range,
// "8a" on the digit check, and an empty text after ':' fails at once.
std::optional<int> ParsePort(std::string_view digits) {
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int port = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return std::nullopt;
    return port;
}

}  // namespace

std::optional<HttpUrl> ParseHttpUrl(std::string_view url) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    const std::string_view scheme = url.substr(0, schemeEnd);
    if (scheme.size() != 4 || !std::equal(scheme.begin(), scheme.end(), "http",
                                          [](char a, char b) { return Lower(a) == b; }))
        return std::nullopt;

    std::string_view rest = url.substr(schemeEnd + 3);
    // A fragment is the client's own and is never sent.
    rest = rest.substr(0, rest.find('#'));
    const std::size_t authorityEnd = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view path =
        authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);

    // rfind takes the last '@', so a user part that itself contains '@' is dropped whole.
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);

    HttpUrl result;
    std::string_view host;
    std::string_view portText;
    bool hasPort = false;
    // A bracketed IPv6 literal: the host lies between the brackets, and only ':' and a port may
    // follow ']'.
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            hasPort = true;
            portText = after.substr(1);
        }
        result.hostHeader = std::string(authority.substr(0, close + 1));
    } else {
        // "h:" sets hasPort with empty digits, which ParsePort then rejects.
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) {
            hasPort = true;
            portText = authority.substr(colon + 1);
        }
        result.hostHeader = std::string(host);
    }
    if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostByte)) return std::nullopt;
    if (hasPort) {
        const auto port = ParsePort(portText);
        if (!port) return std::nullopt;
        result.port = *port;
    }
    result.host = std::string(host);
    if (result.port != 80) result.hostHeader += ":" + std::to_string(result.port);
    result.path = std::string(path);
    return result;
}

std::string HttpRequestFor(const HttpUrl& url) {
    // Escaping turns blanks and line ends into %XX, so the path cannot break the request line.
    return "GET /" + EscapeUrl(url.path) + " HTTP/1.1\r\nAccept: */*\r\nHost: " + url.hostHeader +
           "\r\nConnection: close\r\n\r\n";
}

}  // namespace net
