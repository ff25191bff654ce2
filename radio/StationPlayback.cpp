#include "radio/StationPlayback.h"

#include <vector>

#include "platform/files/LineReader.h"
#include "playback/StreamStart.h"
#include "radio/PlaylistEntry.h"
#include "state/Controls.h"

namespace {

constexpr char kPlaylistFile[] = "Temp.pls";
constexpr int kTitleLength = 20;
// A PLS or M3U file names its first stream near the top; past this many
// lines a file is not a station's playlist.
constexpr std::size_t kMaxPlaylistLines = 1000;

}  // namespace

void PlayStation(AppState& app, Platform& platform, const std::string& playlistUrl) {
    gui::Gui& gui = platform.gui;
    // An empty address fails to open and leaves handle 0.
    const std::string streamUrl = ReadPlaylistUrl(platform.radioDirectory, playlistUrl);
    app.workText = ShortTitle(gui.ListRowText(ui::TrackList, gui.ListSelection(ui::TrackList)), kTitleLength);
    StartStream(app, platform, StreamSource::Url, streamUrl, app.workText);
}

std::string ReadPlaylistUrl(net::GetToFile& http, const std::string& playlistUrl) {
    // A failed fetch leaves an earlier station's playlist in the file: never read it.
    if (http.HttpGetToFile(playlistUrl, kPlaylistFile) == 0) return {};
    files::LineReader reader(kPlaylistFile);
    std::vector<std::string> lines(1);
    if (!reader.is_open() || !reader.Next(lines.front())) return {};
    // A bare address is the first line alone; nothing more is read.
    if (PlaylistFormOf(lines.front()) == PlaylistForm::FirstLine) return StreamAddressOf(lines);
    for (std::string line; lines.size() < kMaxPlaylistLines && reader.Next(line);)
        lines.push_back(std::move(line));
    return StreamAddressOf(lines);
}
