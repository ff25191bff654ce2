// The curl module's exports.
#include "platform/net/curl/CurlGetToFile.h"
#include "platform/net/curl/CurlStreamedDownload.h"
#include "platform/net/module/CurlModule.h"

// extern "C" and default visibility keep the plain symbol name, which CurlModule looks up. release
// hands ownership to the caller.
extern "C" [[gnu::visibility("default")]] net::GetToFile* melovia_curl_get_to_file_create() {
    return net::CreateCurlGetToFile().release();
}

extern "C" [[gnu::visibility("default")]] net::StreamedDownload* melovia_curl_streamed_download_create() {
    return net::CreateCurlStreamedDownload().release();
}
