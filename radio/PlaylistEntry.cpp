#include "radio/PlaylistEntry.h"

#include <cctype>

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Servers vary in the case of keys and may put blanks around them.
std::string PlsEntry(const std::vector<std::string>& lines) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = Trimmed(lines[i]);
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = Trimmed(line.substr(0, equals));
        if (key.size() == 5 && StartsWithNoCase(key, "file1"))
            return std::string(Trimmed(line.substr(equals + 1)));
    }
    return {};
}

std::string M3uEntry(const std::vector<std::string>& lines) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = Trimmed(lines[i]);
        if (!line.empty() && line.front() != '#') return std::string(line);
    }
    return {};
}

}  // namespace

PlaylistForm PlaylistFormOf(std::string_view firstLine) {
    if (firstLine.starts_with(kUtf8Mark)) firstLine.remove_prefix(kUtf8Mark.size());
    const std::string_view line = Trimmed(firstLine);
    if (line.size() == 10 && StartsWithNoCase(line, "[playlist]")) return PlaylistForm::Pls;
    if (StartsWithNoCase(line, "#EXTM3U")) return PlaylistForm::M3u;
    return PlaylistForm::FirstLine;
}

std::string StreamAddressOf(const std::vector<std::string>& lines) {
    if (lines.empty()) return {};
    switch (PlaylistFormOf(lines.front())) {
        case PlaylistForm::Pls:
            return PlsEntry(lines);
        case PlaylistForm::M3u:
            return M3uEntry(lines);
        case PlaylistForm::FirstLine:
            break;
    }
    return lines.front();
}
