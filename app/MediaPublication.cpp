/*
 * Publishes the player's state to the desktop after each turn of the loop. The title and the
 * station flag are taken only when the stream handle changes and are kept in MediaPublication. The
 * status, position, length, volume and walk flags are read afresh on every call, and a station's
 * artist and song are split from its tags on every call. The state reaches the GUI only on the
 * first call or when it differs from the one published last.
 */
#include "app/MediaPublication.h"

#include "playback/StreamControl.h"
#include "playback/Transport.h"
#include "state/Controls.h"

namespace {

// Every start selects the row it plays before the loop publishes. A search
// result's row text begins with its number; its title alone is kept apart.
std::string PlayingTitle(AppState& app, gui::Gui& gui) {
    // The title comes from trackTitles only for a search result with a selected row and a stored
    // title.
    const int row = gui.ListSelection(ui::TrackList);
    if (app.sourceKind == 0 && app.radioMode == 0 && row >= 0 && !app.trackTitles[row].empty())
        return app.trackTitles[row];
    return gui.ListRowText(ui::TrackList, row);
}

}  // namespace

void SplitStreamTitle(const std::string& streamTitle, std::string& artist, std::string& song) {
    const std::size_t dash = streamTitle.find(" - ");
    // Without a dash between a named artist and a named song, the whole text becomes the song,
    // e.g. "A - " gives song "A - ".
    if (dash == std::string::npos || dash == 0 || dash + 3 >= streamTitle.size()) {
        artist.clear();
        song = streamTitle;
        return;
    }
    artist = streamTitle.substr(0, dash);
    song = streamTitle.substr(dash + 3);
}

void PublishPlayerState(AppState& app, Platform& platform, MediaPublication& publication) {
    gui::Gui& gui = platform.gui;
    if (app.stream != publication.stream) {
        publication.stream = app.stream;
        publication.title = app.stream == 0 ? std::string() : PlayingTitle(app, gui);
        // Either radio flag set marks the new stream as a station.
        publication.station = app.stream != 0 && (app.radioMode == 1 || app.radioLevel == 1);
    }

    gui::PlayerState state;
    state.status = StreamStatus(app, platform);
    const bool loaded = state.status != gui::PlaybackStatus::Stopped;
    state.title = publication.title;
    // Polled at each turn, so a new song is out within one display refresh.
    if (publication.station)
        SplitStreamTitle(platform.audio.ChannelGetTags(app.stream), state.artist, state.song);
    state.trackId = TrackId(app.stream);
    state.lengthMicroseconds = StreamLengthMicroseconds(app, platform);
    state.positionMicroseconds = StreamPositionMicroseconds(app, platform);
    state.volume = VolumeFraction(app);
    state.canGoNext = state.canGoPrevious = CanWalkList(app, platform);
    state.canPlay = state.canPause = loaded;
    // Seeking needs a loaded stream with a positive length.
    state.canSeek = loaded && state.lengthMicroseconds > 0;

    // The first call always publishes, because published starts false.
    if (publication.published && state == publication.last) return;
    publication.published = true;
    publication.last = state;
    gui.PublishPlayerState(state);
}
