#include "platform/net/curl/CurlGetToFile.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/ScratchFile.h"
#include "platform/net/curl/CurlEasy.h"
#include "platform/net/curl/CurlGlobal.h"
#include "platform/text/Cp1251.h"

namespace net {
namespace {

using Clock = std::chrono::steady_clock;

// What one transfer has seen so far; curl's callbacks fill it on the calling thread.
struct Transfer {
    Transfer(const GetToFileLimits& limits, std::FILE* file) : limits(limits), file(file) {}

    const GetToFileLimits& limits;
    std::FILE* file;
    std::uint64_t bodyBytes = 0;
    // curl takes an answer cut inside its header for a complete one, so the
    // blank line that ends the header section is looked for here.
    bool headerEnded = false;
    Clock::time_point lastHeard = Clock::now();
    std::string failure;  // why a callback stopped the transfer
};

std::size_t OnHeaderLine(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    transfer.lastHeard = Clock::now();
    // Each answer of a redirect chain, or an interim 1xx, starts with its status line.
    if (line.starts_with("HTTP/")) transfer.headerEnded = false;
    if (line == "\r\n" || line == "\n") transfer.headerEnded = true;
    return line.size();
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    transfer.lastHeard = Clock::now();
    if (bytes > transfer.limits.maxBodyBytes - transfer.bodyBytes) {
        transfer.failure = "body over " + std::to_string(transfer.limits.maxBodyBytes) + " bytes";
        return 0;
    }
    if (std::fwrite(data, 1, bytes, transfer.file) != bytes) {
        transfer.failure = "cannot write the scratch file";
        return 0;
    }
    transfer.bodyBytes += bytes;
    return bytes;
}

// curl calls this at least once a second while it waits, so a silent peer is
// noticed without a speed average that lags behind a burst.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(user);
    if (Clock::now() - transfer.lastHeard < transfer.limits.stall) return 0;
    transfer.failure =
        "nothing received for " + std::to_string(transfer.limits.stall.count()) + " ms";
    return 1;
}

// The reason may quote the server's bytes: keep control characters out of the log.
std::string Printable(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return text;
}

class CurlGetToFile final : public GetToFile {
public:
    explicit CurlGetToFile(const GetToFileLimits& limits) : limits_(limits) {}
    CurlGetToFile(const CurlGetToFile&) = delete;
    CurlGetToFile& operator=(const CurlGetToFile&) = delete;

    int HttpGetToFile(const std::string& url, const std::string& path) override {
        const std::optional<std::string> failure = Download(url, path);
        if (failure)
            std::fprintf(stderr, "melovia: search page: %s\n", Printable(*failure).c_str());
        return failure ? 0 : 1;
    }

private:
    // Why the download failed, or nothing when the file now holds the body.
    std::optional<std::string> Download(const std::string& url, const std::string& path) {
        // Set up on the first search, not at start-up: a player of local files
        // never pays for the TLS library's set-up.
        if (!global_) global_.emplace();
        if (!global_->ok()) return "libcurl could not be set up";
        EasyHandle easy(curl_easy_init());
        if (!easy) return "libcurl could not be set up";
        files::ScratchFile scratch(text::PathFromCp1251(path));
        if (!scratch.is_open()) return "cannot create a scratch file beside " + path;

        Transfer transfer(limits_, scratch.file());
        char error[CURL_ERROR_SIZE] = {};
        CURL* e = easy.get();
        if (!SetRequestBasics(e, url)) return "libcurl refused the request's settings";
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connect.count()));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.total.count()));
        // Refuses an announced length over the bound before any byte is written.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(limits_.maxBodyBytes));
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Melovia/0.1");
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeaderLine);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &transfer);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);

        const CURLcode result = curl_easy_perform(e);
        long status = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        const std::string after = status != 0 ? " (HTTP " + std::to_string(status) + ")" : "";
        if (result != CURLE_OK) {
            if (!transfer.failure.empty()) return transfer.failure + after;
            return std::string(error[0] != '\0' ? error : curl_easy_strerror(result)) + after;
        }
        if (!transfer.headerEnded) return "the answer ended inside its header" + after;
        if (status < 200 || status > 299) return "HTTP status " + std::to_string(status);
        if (!scratch.Commit()) return "cannot replace " + path;
        return std::nullopt;
    }

    const GetToFileLimits limits_;
    std::optional<CurlGlobal> global_;
};

}  // namespace

std::unique_ptr<GetToFile> CreateCurlGetToFile() {
    return CreateCurlGetToFile(GetToFileLimits{});
}

std::unique_ptr<GetToFile> CreateCurlGetToFile(const GetToFileLimits& limits) {
    return std::make_unique<CurlGetToFile>(limits);
}

}  // namespace net
