// Starting a station: its playlist is fetched into "Temp.pls" in the current
// directory and the stream it names is started like a track, without arming
// the auto-advance.
#pragma once

#include <string>

#include "platform/net/GetToFile.h"
#include "state/AppState.h"
#include "state/Platform.h"

void PlayStation(AppState& app, Platform& platform, const std::string& playlistUrl);

// The stream address the playlist at playlistUrl names; empty when the fetch
// fails or the playlist names none.
std::string ReadPlaylistUrl(net::GetToFile& http, const std::string& playlistUrl);
