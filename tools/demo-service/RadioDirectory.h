// The radio part of the demo service: genre pages listing stations, one
// playlist per station, and the stations themselves, which play catalogue
// tracks round and round. Most playlists are the bare stream address on the
// first line; some are PLS or extended M3U files, as real directories serve.
#pragma once

#include <string>
#include <vector>

namespace demo {

struct Station {
    std::string name;   // Windows-1251
    std::string genre;  // as in the genre file
    std::vector<std::size_t> tracks;  // catalogue indices, played in turn
};

std::vector<std::string> DemoGenres();
std::vector<Station> DemoStations(std::size_t trackCount);

// The stations of a genre (matched without regard to case); a genre the
// directory does not know lists the mixed stations.
std::string GenrePage(const std::vector<Station>& stations, const std::string& genre);
enum class PlaylistStyle { BareAddress, Pls, M3u };
PlaylistStyle PlaylistStyleOf(std::size_t station);
// "/station/<n>.pls", or ".m3u" for an M3U playlist.
std::string PlaylistPath(std::size_t station);
std::string PlaylistFor(const std::vector<Station>& stations, std::size_t station,
                        const std::string& serviceBaseUrl);

}  // namespace demo
