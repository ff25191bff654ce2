// A curl transfer handle, and what every request of ours asks of it: the
// escaped URL, http and https only (redirects included), redirects followed
// up to a bound, and no signals in a threaded program.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

namespace net {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using LineList = std::unique_ptr<curl_slist, ListDeleter>;

// Adds line to list (header lines, status-line aliases); false when out of
// memory, leaving list as it was.
bool AppendLine(LineList& list, const char* line);

// url is Windows-1251 text. False when curl refuses one of the settings.
bool SetRequestBasics(CURL* easy, const std::string& url);

}  // namespace net
