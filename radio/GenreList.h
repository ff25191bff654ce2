// The genre list: one row per line of the genre file in the temporary folder.
#pragma once

#include "state/Platform.h"

// Replaces the rows of TrackList with the genres; a missing file leaves the
// list empty.
void LoadGenreList(Platform& platform);
