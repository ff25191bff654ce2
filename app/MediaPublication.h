// The player as media keys and the desktop's player controls see it: the
// state published after each turn of the loop.
#pragma once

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
