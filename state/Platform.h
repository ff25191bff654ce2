// The layers the program's procedures talk to. Start-up builds the real ones;
// tests hand in scripted stand-ins.
#pragma once

#include "platform/audio/AudioEngine.h"
#include "platform/gui/Gui.h"
#include "platform/net/GetToFile.h"
#include "platform/net/StreamedDownload.h"

struct Platform {
    gui::Gui& gui;
    audio::AudioEngine& audio;
    net::GetToFile& searchPage;      // the result page of a search
    net::GetToFile& radioDirectory;  // genre pages and station playlists
    net::StreamedDownload& trackDownload;
};
