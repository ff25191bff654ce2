// The curl command-line tool as the yardstick for our own transfers: the
// seconds `curl -s -o path url` takes, process start included.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

// Nothing when curl is missing or fails.
inline std::optional<double> CurlCommandSeconds(const std::string& url, const std::filesystem::path& path) {
    const std::string command = "curl -s -o '" + path.string() + "' '" + url + "'";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
