/*
 * Writes the body served for a URL over a file, logging every request; an unserved URL fails
 * before any file is opened.
 */
#include "tests/support/ServedBodies.h"

#include <fstream>

#include "platform/text/Cp1251.h"

bool ServedBodies::Fetch(const std::string& url, const std::string& path) {
    requests_.push_back(url);
    const auto found = bodies_.find(url);
    if (found == bodies_.end()) return false;
    std::ofstream out(text::PathFromCp1251(path), std::ios::binary | std::ios::trunc);
    out << found->second;
    // False also when the file could not be opened or written.
    return static_cast<bool>(out);
}
