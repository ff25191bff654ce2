/*
 * Builds the demo radio directory: a fixed set of stations per genre plus two mixes, each with
 * track numbers drawn from the available tracks. GenrePage renders the stations of one genre as a
 * Windows-1251 HTML page that links each station to its playlist path. Stations are numbered by
 * their place in the list, and that number chooses both the playlist path and the playlist's
 * style. PlaylistFor then writes a PLS, an M3U or a bare stream address for that number, each
 * pointing at the service's stream for the station.
 */
#include "tools/demo-service/RadioDirectory.h"

#include "platform/text/Cp1251.h"
#include "platform/text/TextOperations.h"

namespace demo {

std::vector<std::string> DemoGenres() { return {"Ambient", "Jazz", "Chillout", "Lounge", "Classical"}; }

std::vector<Station> DemoStations(std::size_t trackCount) {
    // One row per genre in DemoGenres order, three names each; the names are UTF-8 here and
    // converted to Windows-1251 below.
    const char* names[][3] = {
        {"Drift FM", "Slow Tide Radio", "Радио «Туман»"},
        {"Blue Room Jazz", "Late Night Swing", "Джаз на Неве"},
        {"Chill Harbour", "Sunset Lounge FM", "Радио Прохлада"},
        {"Velvet Lounge", "Cocktail Hour", "Бархатный вечер"},
        {"Quiet Strings", "Morning Sonata", "Радио Классика"},
    };
    const auto genres = DemoGenres();
    std::vector<Station> stations;
    for (std::size_t g = 0; g < genres.size(); ++g)
        for (std::size_t s = 0; s < 3; ++s) {
            Station station{text::Cp1251FromUtf8(names[g][s]), genres[g], {}};
            for (std::size_t k = 0; k < 5 && trackCount > 0; ++k)
                station.tracks.push_back((g * 7 + s * 3 + k * 4) % trackCount);
            stations.push_back(std::move(station));
        }
    // Two mixes follow the fifteen genre stations, as stations 15 and 16, with no genre and every
    // track.
    for (const char* mix : {"Melovia Mix", "Всё подряд"}) {
        Station station{text::Cp1251FromUtf8(mix), "", {}};
        for (std::size_t k = 0; k < trackCount; ++k) station.tracks.push_back(k);
        stations.push_back(std::move(station));
    }
    return stations;
}

std::string GenrePage(const std::vector<Station>& stations, const std::string& genre) {
    bool known = false;
    // Genres compare case-insensitively, so "jazz" lists the Jazz stations.
    for (const Station& s : stations) known = known || (!s.genre.empty() && LowerText(s.genre) == LowerText(genre));
    std::string page =
        "<!DOCTYPE html>\r\n<html><head><meta charset=\"windows-1251\"><title>Stations</title>"
        "</head>\r\n<body>\r\n<h1>Stations</h1>\r\n";
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const Station& s = stations[i];
        // An unknown genre lists the stations with no genre, which are the two mixes.
        const bool listed = known ? LowerText(s.genre) == LowerText(genre) : s.genre.empty();
        if (!listed) continue;
        // The station's place in the whole list, not within its genre, so links and playlist paths
        // stay unique.
        const std::string n = std::to_string(i);
        page += "<div class=\"station\">\r\n";
        page += "<span class=\"name\"><a href=\"#\" onclick=\"listen(" + n + ");\">" + s.name +
                "</a></span>\r\n";
        page += "<p>[ <a href=\"" + PlaylistPath(i) + "\">PLS</a> ]</p>\r\n";
        page += "</div>\r\n";
    }
    page += "</body></html>\r\n";
    return page;
}

PlaylistStyle PlaylistStyleOf(std::size_t station) {
    // Every other genre's second station is a PLS file and its third an M3U
    // file (Ambient's among them); first stations keep the bare address.
    if (station % 6 == 1) return PlaylistStyle::Pls;
    // Station 7 (Chillout's second) gives 7 % 6 = 1, a PLS file; Jazz's stations 3 to 5 give 3, 4
    // and 5, all bare addresses.
    if (station % 6 == 2) return PlaylistStyle::M3u;
    return PlaylistStyle::BareAddress;
}

std::string PlaylistPath(std::size_t station) {
    // Bare-address stations share the .pls extension, though their playlist holds only the
    // address.
    const char* extension = PlaylistStyleOf(station) == PlaylistStyle::M3u ? ".m3u" : ".pls";
    return "/station/" + std::to_string(station) + extension;
}

std::string PlaylistFor(const std::vector<Station>& stations, std::size_t station,
                        const std::string& serviceBaseUrl) {
    const std::string url = serviceBaseUrl + "/stream/" + std::to_string(station);
    // at() throws for a station number outside the list.
    const std::string& name = stations.at(station).name;
    switch (PlaylistStyleOf(station)) {
        case PlaylistStyle::Pls:
            return "[playlist]\r\nNumberOfEntries=1\r\nFile1=" + url + "\r\nTitle1=" + name +
                   "\r\nLength1=-1\r\nVersion=2\r\n";
        case PlaylistStyle::M3u:
            return "#EXTM3U\r\n#EXTINF:-1," + name + "\r\n" + url + "\r\n";
        case PlaylistStyle::BareAddress:
            break;
    }
    // A bare-address playlist is the stream address alone, followed by CRLF.
    return url + "\r\n";
}

}  // namespace demo
