// Whether this process has a library mapped now: what a lazily loaded module
// brought in shows in /proc/self/maps, whoever loaded it.
#pragma once

#include <fstream>
#include <string>

inline bool Mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(library) != std::string::npos) return true;
    return false;
}
