/*
 * Works out what the desktop's media controls are shown and carries out the commands that need the
 * stream's times. The engine's byte positions and lengths are turned into seconds, then into
 * microseconds. Engine activity is reduced to playing, paused or stopped. PublishPlayerState
 * builds a fresh PlayerState on each call, keeping the title and the station flag in
 * MediaPublication until the stream handle changes. It hands the state to the GUI only on the
 * first call or when the state differs from the one published last.
 */
#include "app/MediaControl.h"

#include <algorithm>
#include <cmath>

#include "state/Controls.h"

namespace {

constexpr double kMicroseconds = 1e6;
// The volumeLevel that stands for full volume, 1.0.
constexpr std::int32_t kLoudestLevel = 101;

// Gives -1 for NaN, infinity or a negative time; otherwise rounds to the nearest microsecond, e.g.
// 1.5 s gives 1500000.
std::int64_t ToMicroseconds(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) return -1;
    return std::llround(seconds * kMicroseconds);
}

// Stalled counts as playing; any other activity, including no channel at all, counts as stopped.
gui::PlaybackStatus StatusOf(int activity) {
    switch (activity) {
        case audio::Playing:
        case audio::Stalled:  // waiting for data, but meant to play
            return gui::PlaybackStatus::Playing;
        case audio::Paused:
            return gui::PlaybackStatus::Paused;
        default:
            return gui::PlaybackStatus::Stopped;
    }
}

// Every start selects the row it plays before the loop publishes. A search
// result's row text begins with its number; its title alone is kept apart.
std::string PlayingTitle(AppState& app, gui::Gui& gui) {
    const int row = gui.ListSelection(ui::TrackList);
    // A search result's title is used only when a row is selected and a title is stored for it;
    // otherwise the row's own text is used.
    if (app.sourceKind == 0 && app.radioMode == 0 && row >= 0 && !app.trackTitles[row].empty())
        return app.trackTitles[row];
    return gui.ListRowText(ui::TrackList, row);
}

}  // namespace

void SplitStreamTitle(const std::string& streamTitle, std::string& artist, std::string& song) {
    const std::size_t dash = streamTitle.find(" - ");
    // "A - B" gives artist "A" and song "B", and "A - B - C" splits at the first dash, giving song
    // "B - C". " - B" and "A - " have no artist or no song, so the whole text becomes the song and
    // the artist is left empty.
    if (dash == std::string::npos || dash == 0 || dash + 3 >= streamTitle.size()) {
        artist.clear();
        song = streamTitle;
        return;
    }
    artist = streamTitle.substr(0, dash);
    song = streamTitle.substr(dash + 3);
}

std::string TrackId(audio::Handle stream) {
    // Handle 0 means there is no stream and gets the fixed no-track path; any other handle is
    // appended in decimal, so handle 42 ends in "/42".
    if (stream == 0) return "/org/mpris/MediaPlayer2/TrackList/NoTrack";
    return "/org/melovia/Track/" + std::to_string(stream);
}

bool StreamPlaying(AppState& app, Platform& platform) {
    return StatusOf(platform.audio.ChannelIsActive(app.stream)) == gui::PlaybackStatus::Playing;
}

bool StreamPaused(AppState& app, Platform& platform) {
    // Only Paused counts here, so a stalled stream is playing but not paused.
    return platform.audio.ChannelIsActive(app.stream) == audio::Paused;
}

bool CanWalkList(AppState& app, Platform& platform) {
    // Stations are never walked; radioLevel also covers a station list left in
    // place after a seek bar click has cleared radioMode.
    return app.trackStarted == 1 && app.radioMode == 0 && app.radioLevel == 0 &&
           (app.sourceKind == 0 || app.sourceKind == 1) &&
           platform.gui.ListRowCount(ui::TrackList) > 0;
}

std::int64_t StreamPositionMicroseconds(AppState& app, Platform& platform) {
    audio::AudioEngine& audio = platform.audio;
    const std::int64_t bytes = audio.ChannelGetPosition(app.stream);
    // A negative position from the engine gives 0, and max also raises the -1 that a failed
    // conversion gives to 0.
    if (bytes < 0) return 0;
    return std::max<std::int64_t>(ToMicroseconds(audio.ChannelBytes2Seconds(app.stream, bytes)), 0);
}

std::int64_t StreamLengthMicroseconds(AppState& app, Platform& platform) {
    audio::AudioEngine& audio = platform.audio;
    const std::int64_t bytes = audio.ChannelGetLength(app.stream);
    // A length of zero or less gives -1, so canSeek stays false.
    if (bytes <= 0) return -1;
    return ToMicroseconds(audio.ChannelBytes2Seconds(app.stream, bytes));
}

void SeekStreamTo(AppState& app, Platform& platform, std::int64_t microseconds) {
    audio::AudioEngine& audio = platform.audio;
    const std::int64_t length = audio.ChannelGetLength(app.stream);
    if (length <= 0) return;  // a live station has no place to seek to
    const std::int64_t lengthMicroseconds =
        ToMicroseconds(audio.ChannelBytes2Seconds(app.stream, length));
    if (lengthMicroseconds < 0) return;
    // For a 10-second track, a request for 4 s seeks to the bytes for 4 s, capped at the length; a
    // request for 12 s seeks to the length itself; a negative request seeks to 0 s.
    std::int64_t bytes = length;
    if (microseconds < lengthMicroseconds) {
        const double seconds =
            static_cast<double>(std::max<std::int64_t>(microseconds, 0)) / kMicroseconds;
        bytes = audio.ChannelSeconds2Bytes(app.stream, seconds);
        // A failed conversion leaves the position where it is.
        if (bytes < 0) return;
        bytes = std::min(bytes, length);
    }
    audio.ChannelSetPosition(app.stream, bytes);
}

void SetVolumeFromDesktop(AppState& app, double volume) {
    if (!std::isfinite(volume)) return;
    // Out-of-range values are clamped first: 1.5 gives 101, and 0.25 gives 25.25, which rounds to
    // 25.
    const double level = std::nearbyint(std::clamp(volume, 0.0, 1.0) * kLoudestLevel);
    // The display refresh turns the level into the stream's gain on its next tick.
    app.volumeLevel = static_cast<std::int32_t>(level);
}

void PublishPlayerState(AppState& app, Platform& platform, MediaPublication& publication) {
    gui::Gui& gui = platform.gui;
    // The title and the station flag are taken only when the stream handle changes, from the
    // selection and the flags as they stand at that moment.
    if (app.stream != publication.stream) {
        publication.stream = app.stream;
        publication.title = app.stream == 0 ? std::string() : PlayingTitle(app, gui);
        // Either radioMode 1 or radioLevel 1 marks a station.
        publication.station = app.stream != 0 && (app.radioMode == 1 || app.radioLevel == 1);
    }

    gui::PlayerState state;
    state.status = StatusOf(platform.audio.ChannelIsActive(app.stream));
    const bool loaded = state.status != gui::PlaybackStatus::Stopped;
    state.title = publication.title;
    // Polled at each turn, so a new song is out within one display refresh.
    if (publication.station)
        SplitStreamTitle(platform.audio.ChannelGetTags(app.stream), state.artist, state.song);
    state.trackId = TrackId(app.stream);
    state.lengthMicroseconds = StreamLengthMicroseconds(app, platform);
    state.positionMicroseconds = StreamPositionMicroseconds(app, platform);
    state.volume =
        static_cast<double>(std::clamp(app.volumeLevel, 0, kLoudestLevel)) / kLoudestLevel;
    state.canGoNext = state.canGoPrevious = CanWalkList(app, platform);
    state.canPlay = state.canPause = loaded;
    // A station's length is -1, so it is never offered for seeking.
    state.canSeek = loaded && state.lengthMicroseconds > 0;

    // published is false until the first call, so the first state always goes out.
    if (publication.published && state == publication.last) return;
    publication.published = true;
    publication.last = state;
    gui.PublishPlayerState(state);
}
