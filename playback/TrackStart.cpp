#include "playback/TrackStart.h"

#include "playback/PathParts.h"
#include "playback/StreamStart.h"
#include "state/Controls.h"

namespace {

constexpr int kResultTitleLength = 20;
constexpr int kLocalTitleLength = 25;

}  // namespace

void PlayResult(AppState& app, Platform& platform, int row) {
    const std::string url = app.trackUrls[row];  // past the capacity: empty, so creation fails
    app.workText = ShortTitle(platform.gui.ListRowText(ui::TrackList, row), kResultTitleLength);
    StartStream(app, platform, StreamSource::Url, url, app.workText);
    app.trackStarted = 1;
    app.sourceKind = 0;
}

void PlayLocalFile(AppState& app, Platform& platform) {
    gui::Gui& gui = platform.gui;
    // No selection reads as an empty row, leaving the folder alone: that fails to open.
    const std::string rowText = gui.ListRowText(ui::TrackList, gui.ListSelection(ui::TrackList));
    const std::string path = PathPart(ChosenFilePath(app.folderPath)) + rowText;
    app.workText = rowText;
    StartStream(app, platform, StreamSource::File, path, ShortTitle(rowText, kLocalTitleLength));
    app.trackStarted = 1;
    app.sourceKind = 1;
}
