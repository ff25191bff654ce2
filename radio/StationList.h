// A genre's stations: the directory's genre page is fetched into "Spisok.txt"
// in the current directory and scanned for station names and playlist links.
#pragma once

#include <string>

#include "platform/gui/Gui.h"
#include "state/AppState.h"
#include "state/Platform.h"

// Empties TrackList first, so a failed fetch leaves no rows.
void LoadStationList(AppState& app, Platform& platform, const std::string& url);

// Appends one row per name line and stores one stationLinks entry per link
// line, each in page order; returns how many entries it stored (at most the
// capacity). A file that cannot be opened adds nothing.
int ScanStationPage(AppState& app, gui::Gui& gui, const std::string& path);
