// The scans read files: each fuzz input is written to one file of this
// process, replaced every run.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

// The file's path, or empty when it could not be written.
inline std::string WriteInputFile(const char* kind, const std::uint8_t* data, std::size_t size) {
    const std::string path = "/tmp/melovia-fuzz-" + std::string(kind) + "-" + std::to_string(::getpid());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return {};
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written ? path : std::string();
}
