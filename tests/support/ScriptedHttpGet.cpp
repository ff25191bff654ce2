/*
 * Writes the body served for url over the file at path and returns 1, or returns 0 when url is
 * unserved or writing fails.
 */
#include "tests/support/ScriptedHttpGet.h"

#include <fstream>

#include "platform/text/Cp1251.h"

int ScriptedHttpGet::HttpGetToFile(const std::string& url, const std::string& path) {
    requests_.push_back(url);
    const auto found = bodies_.find(url);
    if (found == bodies_.end()) return 0;
    std::ofstream out(text::PathFromCp1251(path), std::ios::binary | std::ios::trunc);
    out << found->second;
    // A failed open or write leaves the stream false, so either case returns 0.
    return out ? 1 : 0;
}
