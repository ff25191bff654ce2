/*
 * Finds the address to stream in a station playlist. PlaylistFormOf judges the first line after it
 * drops a UTF-8 mark and the blanks around it. StreamAddressOf then hands PLS and M3U files to
 * PlsEntry or M3uEntry, which scan the lines after the first. Any other playlist gives its first
 * line with only the mark removed.
 */
#include "radio/PlaylistEntry.h"

#include "platform/text/AsciiText.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

using text::StartsWithNoCase;
constexpr auto Trimmed = text::TrimBlanks;

// Servers vary in the case of keys and may put blanks around them.
std::string PlsEntry(const std::vector<std::string>& lines) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = Trimmed(lines[i]);
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = Trimmed(line.substr(0, equals));
        // The size check makes the match exact in all but case, so "File10" or "File1x" is not
        // taken.
        if (key.size() == 5 && StartsWithNoCase(key, "file1"))
            return std::string(Trimmed(line.substr(equals + 1)));
    }
    return {};
}

std::string M3uEntry(const std::vector<std::string>& lines) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = Trimmed(lines[i]);
        // The first line that is neither blank nor a "#" comment or directive is the entry.
        if (!line.empty() && line.front() != '#') return std::string(line);
    }
    return {};
}

// Playlists saved by Windows tools often start with a UTF-8 byte order mark.
std::string_view WithoutUtf8Mark(std::string_view line) {
    if (line.starts_with(kUtf8Mark)) line.remove_prefix(kUtf8Mark.size());
    return line;
}

}  // namespace

PlaylistForm PlaylistFormOf(std::string_view firstLine) {
    const std::string_view line = Trimmed(WithoutUtf8Mark(firstLine));
    // After trimming, the header must be exactly "[playlist]" in any case; anything longer falls
    // through.
    if (line.size() == 10 && StartsWithNoCase(line, "[playlist]")) return PlaylistForm::Pls;
    // Only a prefix is compared, so "#EXTM3U" followed by more text still counts as M3U.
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
    // Unlike the other forms, the first line keeps its blanks.
    return std::string(WithoutUtf8Mark(lines.front()));
}
