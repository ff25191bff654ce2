// The player's own modules: shared libraries of ours that carry large
// libraries (the audio engine, FFmpeg, FluidSynth, curl) and are loaded with
// dlopen only when needed. They lie beside the executable in a build folder,
// and in the package's library folder once installed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skinlibrary/SharedLibrary.h"

namespace modules {

// The executable's own folder, then the package's library folder as seen
// from it (bin/ and lib/melovia/ under one prefix).
std::vector<std::filesystem::path> ExecutableModuleFolders();

// The folder of the loaded file (executable or module) that holds address.
std::filesystem::path FolderOf(const void* address);

// file from the first of folders that has it, loaded for good. Empty and why
// not when none has it or it cannot be loaded (a missing dependency).
std::optional<skinlibrary::SharedLibrary> OpenModule(std::string_view file,
                                                     const std::vector<std::filesystem::path>& folders,
                                                     std::string& error);

}  // namespace modules
