// What plays after what, and the window's own controls of the stream that
// plays: AutoAdvance, the walk up and down the list, pause and the seek bar.
// GUI thread only, like every action of the loop.
#pragma once

#include <functional>

#include "state/AppState.h"
#include "state/Platform.h"

// How a row of each kind of list starts. The loop hands in PlayResult and
// PlayLocalFile; tests put recorders in their place.
struct RowStarts {
    std::function<void(AppState&, Platform&, int row)> playResult;
    std::function<void(AppState&, Platform&)> playLocalFile;
};

// Starts the next list row when the stream has stopped, a track was started
// and the list is not in radio mode.
void AutoAdvance(AppState& app, Platform& platform, const RowStarts& starts);

// Next and Previous walk the list only where AutoAdvance would: search results
// or local files, after a track was started.
bool CanWalkList(AppState& app, Platform& platform);
// Starts the row step away from the selected one (1 next, -1 previous),
// wrapping around the ends of the list as AutoAdvance does.
void StartAdjacentRow(AppState& app, Platform& platform, const RowStarts& starts, int step);

void TogglePause(AppState& app, Platform& platform);
// A track started while paused plays with paused still 1, where the button
// needs a second click; the desktop asks for a state, so the flag first
// follows what the stream does.
void TogglePauseFrom(AppState& app, Platform& platform, bool playing);

void SeekToPointer(AppState& app, Platform& platform);
