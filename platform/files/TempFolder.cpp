/*
 * Asks the standard library for the temporary folder, falls back to /tmp on failure, and appends a
 * slash unless one ends it.
 */
#include "platform/files/TempFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/text/Cp1251.h"

namespace files {

std::string TempFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) folder = "/tmp";
    std::string result = text::Cp1251FromPath(folder);
    if (result.empty() || result.back() != '/') result += '/';
    return result;
}

}  // namespace files
