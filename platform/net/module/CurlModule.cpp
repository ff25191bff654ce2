/*
 * Loads the curl module once, on the first thread that asks for it, and keeps the two objects its
 * factories make. LoadOnce does the work under mutex_. SearchPage and TrackDownload call it and
 * then read their pointer under the same lock. ModuleGetToFile and ModuleStreamedDownload forward
 * to those objects, or fail at once without them.
 */
#include "platform/net/module/CurlModule.h"

#include <cstdio>
#include <optional>

#include "platform/modules/OwnModules.h"

namespace net {

CurlModule::CurlModule(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

CurlModule::~CurlModule() {
    // The objects go before the module that holds their code is let go.
    searchPage_.reset();
    // Both are released here, before library_ itself is destroyed.
    tracks_.reset();
}

void CurlModule::LoadOnce() {
    std::lock_guard lock(mutex_);
    if (tried_) return;
    // Set before the attempt, so a failed load is never retried; later calls return the same null.
    tried_ = true;
    std::string error;
    std::optional<skinlibrary::SharedLibrary> library =
        modules::OpenModule(kCurlModuleFile, folders_, error);
    if (library) {
        const auto page = library->Find<GetToFileFactory>(kCurlGetToFileSymbol);
        const auto tracks = library->Find<StreamedDownloadFactory>(kCurlStreamedDownloadSymbol);
        // library_ takes the library only when both entry points are found; otherwise neither
        // object is made.
        if (page != nullptr && tracks != nullptr) {
            searchPage_.reset(page());
            tracks_.reset(tracks());
            library_ = std::move(*library);
        } else {
            error = std::string(kCurlModuleFile) + " lacks its entry points";
        }
    }
    // error holds what OpenModule reported, or the missing-entry message.
    if (!searchPage_ || !tracks_)
        std::fprintf(stderr, "net: %s; searches and downloads will fail\n", error.c_str());
}

GetToFile* CurlModule::SearchPage() {
    LoadOnce();
    // Read under the same lock as the writes in LoadOnce.
    std::lock_guard lock(mutex_);
    return searchPage_.get();
}

StreamedDownload* CurlModule::TrackDownload() {
    LoadOnce();
    std::lock_guard lock(mutex_);
    return tracks_.get();
}

int ModuleGetToFile::HttpGetToFile(const std::string& url, const std::string& path) {
    GetToFile* page = module_.SearchPage();
    // Without the module the call returns 0 at once.
    return page != nullptr ? page->HttpGetToFile(url, path) : 0;
}

std::unique_ptr<Session> ModuleStreamedDownload::OpenSession(Access access, const std::string& agent,
                                                             std::stop_token stop) {
    StreamedDownload* tracks = module_.TrackDownload();
    // Without the module no session opens.
    return tracks != nullptr ? tracks->OpenSession(access, agent, std::move(stop)) : nullptr;
}

}  // namespace net
