/*
 * Sets up curl easy handles. AppendLine grows a header list without losing ownership when
 * allocation fails, and SetRequestBasics applies the URL, protocol and redirect rules every
 * request shares, stopping at the first option curl rejects.
 */
#include "platform/net/curl/CurlEasy.h"

#include "platform/net/UrlEscape.h"

namespace net {
namespace {
constexpr long kMaxRedirects = 10;
}

bool AppendLine(LineList& list, const char* line) {
    curl_slist* longer = curl_slist_append(list.get(), line);
    if (longer == nullptr) return false;
    (void)list.release();  // longer starts with the same nodes
    list.reset(longer);
    return true;
}

bool SetRequestBasics(CURL* easy, const std::string& url) {
    // curl keeps its own copy of the URL.
    const std::string escaped = EscapeUrl(url);
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, escaped.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK;
    // Keeps curl from using signals for its timeouts, which threads do not tolerate.
    ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    return ok;
}

}  // namespace net
