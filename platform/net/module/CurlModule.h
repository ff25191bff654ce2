// net::GetToFile for the search page and net::StreamedDownload, on libcurl in
// a module of their own (libmelovia-curl.so), so that curl and the TLS
// libraries stay out of the process until the first search or download. The
// first call that needs the module loads it on the calling thread (the search
// page's call blocks its caller until its transfer is over anyway). Without
// the module one line on stderr says so; every transfer then fails at once.
//
// Threads: the search page is fetched on the GUI thread, a download on its
// worker; whichever comes first loads the module under mutex_ while the other
// waits. The module's objects are then only read, and take calls from several
// threads as CurlGetToFile.h and StreamedDownload.h say.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/net/GetToFile.h"
#include "platform/net/StreamedDownload.h"
#include "platform/skinlibrary/SharedLibrary.h"

namespace net {

inline constexpr char kCurlModuleFile[] = "libmelovia-curl.so";
// Each returns an object the caller owns, or null.
inline constexpr char kCurlGetToFileSymbol[] = "melovia_curl_get_to_file_create";
using GetToFileFactory = GetToFile* (*)();
inline constexpr char kCurlStreamedDownloadSymbol[] = "melovia_curl_streamed_download_create";
using StreamedDownloadFactory = StreamedDownload* (*)();

class CurlModule {
public:
    // folders: where to look for the module, in order.
    explicit CurlModule(std::vector<std::filesystem::path> folders);
    ~CurlModule();
    CurlModule(const CurlModule&) = delete;
    CurlModule& operator=(const CurlModule&) = delete;

    // Loads the module on the first call; null when it has not got them.
    GetToFile* SearchPage();
    StreamedDownload* TrackDownload();

private:
    void LoadOnce();

    const std::vector<std::filesystem::path> folders_;
    std::mutex mutex_;
    bool tried_ = false;                        // guarded by mutex_
    skinlibrary::SharedLibrary library_;        // guarded by mutex_
    std::unique_ptr<GetToFile> searchPage_;     // set once under mutex_
    std::unique_ptr<StreamedDownload> tracks_;  // set once under mutex_
};

// The two interfaces the program is handed, each loading the module when first used.
class ModuleGetToFile final : public GetToFile {
public:
    explicit ModuleGetToFile(CurlModule& module) : module_(module) {}
    int HttpGetToFile(const std::string& url, const std::string& path) override;

private:
    CurlModule& module_;
};

class ModuleStreamedDownload final : public StreamedDownload {
public:
    explicit ModuleStreamedDownload(CurlModule& module) : module_(module) {}
    std::unique_ptr<Session> OpenSession(Access access, const std::string& agent,
                                         std::stop_token stop) override;

private:
    CurlModule& module_;
};

}  // namespace net
