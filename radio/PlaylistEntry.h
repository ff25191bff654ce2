// Which address of a station playlist to stream. A playlist that is a bare
// address on its first line gives that line unchanged; a PLS file
// ("[playlist]") gives its File1 entry and an extended M3U file ("#EXTM3U")
// its first entry line, as those never start with an address.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class PlaylistForm { FirstLine, Pls, M3u };

// Judged by the first line alone.
PlaylistForm PlaylistFormOf(std::string_view firstLine);

// lines: the playlist's lines in order, the first included. Empty when the
// playlist names no stream.
std::string StreamAddressOf(const std::vector<std::string>& lines);
