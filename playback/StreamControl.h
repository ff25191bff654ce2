// What media keys and the desktop's player controls ask of the stream that
// plays, and what they read of it: its state, position and length, seeks by
// time, the volume. GUI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gui/Gui.h"
#include "state/AppState.h"
#include "state/Platform.h"

// The object path that names a stream to the desktop.
std::string TrackId(audio::Handle stream);

// The stream's state as the desktop sees it: a stalled stream is meant to play.
gui::PlaybackStatus StreamStatus(AppState& app, Platform& platform);
// Whether the stream plays or is paused, as the engine reports it now.
bool StreamPlaying(AppState& app, Platform& platform);
bool StreamPaused(AppState& app, Platform& platform);

// Moves the stream to a time, clamped to its length; a stream without a known
// length (a station) is not moved. A time past the end ends the track, so the
// next row follows as it does at the end of play.
void SeekStreamTo(AppState& app, Platform& platform, std::int64_t microseconds);
// Moves by an offset from the position now; far past the end is just past it.
void SeekStreamBy(AppState& app, Platform& platform, std::int64_t offset);
// Moves to a time of the track trackId names; a request meant for a track that
// has since been replaced, or a time outside the track, changes nothing.
void SetStreamPosition(AppState& app, Platform& platform, const std::string& trackId,
                       std::int64_t microseconds);
// The position now, in microseconds; 0 when the engine cannot tell.
std::int64_t StreamPositionMicroseconds(AppState& app, Platform& platform);
// The length in microseconds; -1 when unknown (a station, no stream).
std::int64_t StreamLengthMicroseconds(AppState& app, Platform& platform);

// The knob's level as a fraction, 0.0 to 1.0.
double VolumeFraction(const AppState& app);
// 0.0 to 1.0 onto the knob's 0 to ui::TopVolumeLevel; a value that is not a
// number changes nothing.
void SetVolumeFromDesktop(AppState& app, double volume);
