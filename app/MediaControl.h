// The player as media keys and the desktop's player controls see it: the
// state published after each turn of the loop, and the procedures behind the
// commands that the dispatch cannot express with the window's own.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gui/Gui.h"
#include "state/AppState.h"
#include "state/Platform.h"

// What was published last, and the title of the stream playing since then.
// Kept by the loop; the GUI thread's alone.
struct MediaPublication {
    audio::Handle stream = 0;
    std::string title;
    bool station = false;  // the stream is a station's, so its song is asked for
    bool published = false;
    gui::PlayerState last;
};

// Builds the state from the stream, the list and the flags, and hands it to
// the toolkit when it differs from the last one.
void PublishPlayerState(AppState& app, Platform& platform, MediaPublication& publication);

// A station's "Artist - Song" as its artist and song; without " - " between
// two named parts, all of it is the song.
void SplitStreamTitle(const std::string& streamTitle, std::string& artist, std::string& song);

// The object path that names a stream to the desktop.
std::string TrackId(audio::Handle stream);

// Whether the stream plays or is paused, as the engine reports it now.
bool StreamPlaying(AppState& app, Platform& platform);
bool StreamPaused(AppState& app, Platform& platform);

// Next and Previous walk the list only where AutoAdvance would: search results
// or local files, after a track was started.
bool CanWalkList(AppState& app, Platform& platform);

// Moves the stream to a time, clamped to its length; a stream without a known
// length (a station) is not moved. A time past the end ends the track, so the
// next row follows as it does at the end of play.
void SeekStreamTo(AppState& app, Platform& platform, std::int64_t microseconds);
// The position now, in microseconds; 0 when the engine cannot tell.
std::int64_t StreamPositionMicroseconds(AppState& app, Platform& platform);
// The length in microseconds; -1 when unknown (a station, no stream).
std::int64_t StreamLengthMicroseconds(AppState& app, Platform& platform);

// 0.0 to 1.0 onto the knob's 0 to 101; a value that is not a number changes nothing.
void SetVolumeFromDesktop(AppState& app, double volume);
