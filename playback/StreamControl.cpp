/*
 * Turns the desktop's player requests into engine calls on app.stream. Times in microseconds pass
 * to and from the engine's bytes through its seconds conversions, and the state comes from
 * ChannelIsActive. The volume is a fraction of the knob's level. SetVolumeFromDesktop only writes
 * volumeLevel and leaves the gain to the display refresh.
 */
#include "playback/StreamControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "state/Controls.h"

namespace {

constexpr double kMicroseconds = 1e6;

std::int64_t ToMicroseconds(double seconds) {
    // Negative, infinite or NaN seconds give -1, which callers read as unknown; 2.5 seconds gives
    // 2500000.
    if (!std::isfinite(seconds) || seconds < 0.0) return -1;
    return std::llround(seconds * kMicroseconds);
}

}  // namespace

std::string TrackId(audio::Handle stream) {
    // Each other handle gets a path built from its decimal number, so a new stream gets a new id
    // and SetStreamPosition drops requests made for the stream before it.
    if (stream == 0) return "/org/mpris/MediaPlayer2/TrackList/NoTrack";
    return "/org/melovia/Track/" + std::to_string(stream);
}

gui::PlaybackStatus StreamStatus(AppState& app, Platform& platform) {
    switch (platform.audio.ChannelIsActive(app.stream)) {
        case audio::Playing:
        case audio::Stalled:  // waiting for data, but meant to play
            return gui::PlaybackStatus::Playing;
        case audio::Paused:
            return gui::PlaybackStatus::Paused;
        default:
            return gui::PlaybackStatus::Stopped;
    }
}

bool StreamPlaying(AppState& app, Platform& platform) {
    return StreamStatus(app, platform) == gui::PlaybackStatus::Playing;
}

bool StreamPaused(AppState& app, Platform& platform) {
    // Only a paused stream counts; a stalled one is neither paused nor stopped here.
    return platform.audio.ChannelIsActive(app.stream) == audio::Paused;
}

std::int64_t StreamPositionMicroseconds(AppState& app, Platform& platform) {
    audio::AudioEngine& audio = platform.audio;
    const std::int64_t bytes = audio.ChannelGetPosition(app.stream);
    // A negative byte position means the engine cannot tell; the max below also turns a -1 from
    // ToMicroseconds into 0.
    if (bytes < 0) return 0;
    return std::max<std::int64_t>(ToMicroseconds(audio.ChannelBytes2Seconds(app.stream, bytes)), 0);
}

std::int64_t StreamLengthMicroseconds(AppState& app, Platform& platform) {
    audio::AudioEngine& audio = platform.audio;
    const std::int64_t bytes = audio.ChannelGetLength(app.stream);
    // A length of zero or less (a station, no stream) is reported as unknown.
    if (bytes <= 0) return -1;
    return ToMicroseconds(audio.ChannelBytes2Seconds(app.stream, bytes));
}

void SeekStreamTo(AppState& app, Platform& platform, std::int64_t microseconds) {
    audio::AudioEngine& audio = platform.audio;
    const std::int64_t length = audio.ChannelGetLength(app.stream);
    if (length <= 0) return;  // a live station has no place to seek to
    const std::int64_t lengthMicroseconds =
        ToMicroseconds(audio.ChannelBytes2Seconds(app.stream, length));
    // A failed conversion of the length gives -1 here and leaves the stream where it is.
    if (lengthMicroseconds < 0) return;
    // Any time at or past the length sets the position to the very end.
    std::int64_t bytes = length;
    if (microseconds < lengthMicroseconds) {
        const double seconds =
            static_cast<double>(std::max<std::int64_t>(microseconds, 0)) / kMicroseconds;
        bytes = audio.ChannelSeconds2Bytes(app.stream, seconds);
        if (bytes < 0) return;
        bytes = std::min(bytes, length);
    }
    audio.ChannelSetPosition(app.stream, bytes);
}

void SeekStreamBy(AppState& app, Platform& platform, std::int64_t offset) {
    const std::int64_t position = StreamPositionMicroseconds(app, platform);
    constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max();
    // Saturates: an offset far past the end is just past the end.
    const std::int64_t target = offset > kLatest - position ? kLatest : position + offset;
    SeekStreamTo(app, platform, target);
}

void SetStreamPosition(AppState& app, Platform& platform, const std::string& trackId,
                       std::int64_t microseconds) {
    if (trackId != TrackId(app.stream)) return;
    const std::int64_t length = StreamLengthMicroseconds(app, platform);
    // A station's length is -1, so every time is rejected for it.
    if (microseconds < 0 || microseconds > length) return;
    SeekStreamTo(app, platform, microseconds);
}

double VolumeFraction(const AppState& app) {
    // Clamping keeps a level outside the knob's range within 0.0 to 1.0.
    return static_cast<double>(std::clamp(app.volumeLevel, 0, ui::TopVolumeLevel)) /
           ui::TopVolumeLevel;
}

void SetVolumeFromDesktop(AppState& app, double volume) {
    if (!std::isfinite(volume)) return;
    // nearbyint in the default mode rounds to the nearest level, halves to even.
    const double level = std::nearbyint(std::clamp(volume, 0.0, 1.0) * ui::TopVolumeLevel);
    // The display refresh turns the level into the stream's gain on its next tick.
    app.volumeLevel = static_cast<std::int32_t>(level);
}
