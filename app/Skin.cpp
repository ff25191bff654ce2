/*
 * Finds and drives the optional skin library. SkinLibraryCandidates lists the copy beside the
 * executable first, then the bare name for the system's search. LoadSkin keeps the first candidate
 * that opens and exports all three entries, calls InitializeSkin and then LoadSkinFile, and stores
 * UnLoadSkin in AppState. UnloadSkin calls that stored entry only when skinLoaded is also 1.
 */
#include "app/Skin.h"

#include <system_error>

namespace {

extern "C" {
using InitializeSkinEntry = void (*)();
using LoadSkinFileEntry = void (*)(const char*, const char*);
using UnLoadSkinEntry = void (*)();
}

}  // namespace

std::vector<std::filesystem::path> SkinLibraryCandidates() {
    std::vector<std::filesystem::path> candidates;
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // When /proc/self/exe cannot be read, only the bare name is tried.
    if (!error) candidates.push_back(executable.parent_path() / kSkinLibraryName);
    candidates.emplace_back(kSkinLibraryName);
    return candidates;
}

int LoadSkin(AppState& app, skinlibrary::SharedLibrary& loaded,
             const std::vector<std::filesystem::path>& candidates) {
    for (const auto& candidate : candidates) {
        std::optional<skinlibrary::SharedLibrary> skin = skinlibrary::SharedLibrary::Open(candidate);
        if (!skin) continue;
        const auto initialize = skin->Find<InitializeSkinEntry>("InitializeSkin");
        const auto loadFile = skin->Find<LoadSkinFileEntry>("LoadSkinFile");
        const auto unload = skin->Find<UnLoadSkinEntry>("UnLoadSkin");
        // The calls need all three; a library without one of them is not used.
        if (initialize == nullptr || loadFile == nullptr || unload == nullptr) continue;

        // The library is moved into `loaded` only after both calls, and it stays open there for
        // the stored unload entry.
        app.unloadSkinEntry = unload;
        initialize();
        loadFile(kSkinFileName, "");
        loaded = std::move(*skin);
        return 1;
    }
    // When no candidate qualifies, `loaded` is emptied and 0 is returned.
    loaded.Release();
    return 0;
}

void UnloadSkin(AppState& app) {
    // skinLoaded is not set in this file; both it and the entry must be set for anything to be
    // called.
    if (app.skinLoaded == 1 && app.unloadSkinEntry != nullptr) app.unloadSkinEntry();
}
