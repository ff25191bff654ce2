#include "playback/Transport.h"

#include <cstdint>

#include "state/Controls.h"

namespace {

// Starts a row as AutoAdvance does: selected, currentIndex, then the start for
// the kind of list.
void StartListRow(AppState& app, Platform& platform, const RowStarts& starts, int row) {
    app.currentIndex = row;
    platform.gui.ListSelect(ui::TrackList, row);
    if (app.sourceKind == 0)
        starts.playResult(app, platform, row);
    else if (app.sourceKind == 1)
        starts.playLocalFile(app, platform);
}

}  // namespace

void AutoAdvance(AppState& app, Platform& platform, const RowStarts& starts) {
    if (app.trackStarted != 1 || app.radioMode != 0) return;
    if (platform.audio.ChannelIsActive(app.stream) != audio::Stopped) return;

    gui::Gui& gui = platform.gui;
    const int rows = gui.ListRowCount(ui::TrackList);
    if (rows == 0) return;  // an empty list has nothing to advance to
    int next = gui.ListSelection(ui::TrackList) + 1;
    // Past the last row, start again from the top: the entry there may still
    // hold a URL of an earlier, longer search.
    if (next >= rows) next = 0;
    StartListRow(app, platform, starts, next);
}

bool CanWalkList(AppState& app, Platform& platform) {
    // Stations are never walked; radioLevel also covers a station list left in
    // place after a seek bar click has cleared radioMode.
    return app.trackStarted == 1 && app.radioMode == 0 && app.radioLevel == 0 &&
           (app.sourceKind == 0 || app.sourceKind == 1) &&
           platform.gui.ListRowCount(ui::TrackList) > 0;
}

void StartAdjacentRow(AppState& app, Platform& platform, const RowStarts& starts, int step) {
    if (!CanWalkList(app, platform)) return;
    const int rows = platform.gui.ListRowCount(ui::TrackList);
    const int selection = platform.gui.ListSelection(ui::TrackList);
    int row = selection + step;
    if (selection == -1) row = step > 0 ? 0 : rows - 1;
    if (row >= rows) row = 0;
    if (row < 0) row = rows - 1;
    StartListRow(app, platform, starts, row);
}

void TogglePause(AppState& app, Platform& platform) {
    app.paused = app.paused == 0 ? 1 : 0;
    if (app.paused == 1)
        platform.audio.ChannelPause(app.stream);
    else
        platform.audio.ChannelPlay(app.stream, false);
}

void TogglePauseFrom(AppState& app, Platform& platform, bool playing) {
    app.paused = playing ? 0 : 1;
    TogglePause(app, platform);
}

void SeekToPointer(AppState& app, Platform& platform) {
    app.radioMode = 0;
    const std::int32_t offset =
        platform.gui.PointerClientX(ui::MainWindow) - platform.gui.ControlX(ui::SeekBar);
    // A signed 32-bit product; computed wide so that a wrap is defined, not undefined.
    const std::int64_t product = std::int64_t{offset} * (app.trackLengthBytes / ui::SeekBarWidth);
    app.seekBytes = static_cast<std::int32_t>(product);
    platform.audio.ChannelSetPosition(app.stream, std::int64_t{app.seekBytes});
}
