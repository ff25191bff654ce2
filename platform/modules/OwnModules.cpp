/*
 * Finds and loads the program's own shared libraries. ExecutableModuleFolders gives search folders
 * from the running executable's path, and FolderOf gives the folder of whichever loaded file holds
 * an address. OpenModule tries the folders in order and stops at the first that has the file.
 * Failures come back as an empty list, an empty path or nothing, never as exceptions.
 */
#include "platform/modules/OwnModules.h"

#include <dlfcn.h>

#include <system_error>

namespace modules {

std::vector<std::filesystem::path> ExecutableModuleFolders() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without a readable /proc/self/exe no folders are returned, so OpenModule then reports the
    // file as not found.
    if (error) return {};
    const std::filesystem::path folder = executable.parent_path();
    // lexically_normal folds away any . or .. parts of the joined path.
    return {folder, (folder / MELOVIA_MODULE_FOLDER_FROM_BIN).lexically_normal()};
}

std::filesystem::path FolderOf(const void* address) {
    Dl_info info{};
    // dladdr returns 0 when the address lies in no loaded file.
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
    std::error_code error;
    // canonical follows symlinks, so the folder is that of the real file.
    const std::filesystem::path file = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::filesystem::path() : file.parent_path();
}

std::optional<skinlibrary::SharedLibrary> OpenModule(std::string_view file,
                                                     const std::vector<std::filesystem::path>& folders,
                                                     std::string& error) {
    error = std::string(file) + " not found";
    for (const auto& folder : folders) {
        const std::filesystem::path candidate = folder / file;
        std::error_code missing;
        // An empty folder is skipped, since folder / file would be a relative path resolved
        // against the current directory.
        if (folder.empty() || !std::filesystem::exists(candidate, missing)) continue;
        // A file that is there but does not load is the answer: no older copy elsewhere.
        return skinlibrary::SharedLibrary::OpenKeptLoaded(candidate, error);
    }
    return std::nullopt;
}

}  // namespace modules
