// Starting a station: its playlist is fetched into "Temp.pls" in the current
// directory and the stream it names is started like a track, without arming
// the auto-advance.
#pragma once

#include <string>

#include "app/AppState.h"
#include "app/Platform.h"
#include "platform/net/HttpGet.h"

void PlayStation(AppState& app, Platform& platform, const std::string& playlistUrl);

// The stream address the playlist at playlistUrl names; empty when the fetch
// fails or the playlist names none.
std::string ReadPlaylistUrl(net::HttpGet& http, const std::string& playlistUrl);
