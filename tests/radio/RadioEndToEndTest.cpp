// From the genre file to a sounding station: the demo service, the socket
// client, the radio actions and the real audio engine (silent output).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/CreateAudioEngine.h"
#include "platform/net/socket/CreateSocketHttpGet.h"
#include "platform/text/Cp1251.h"
#include "radio/Radio.h"
#include "state/Controls.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/DemoServiceAddresses.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedGetToFile.h"
#include "tests/support/ScriptedGui.h"
#include "tests/support/ScriptedStreamedDownload.h"
#include "tools/demo-service/DemoServiceProcess.h"

using text::operator""_cp1251;

namespace {

bool Sounding(audio::AudioEngine& engine, audio::Handle stream) {
    const int activity = engine.ChannelIsActive(stream);
    return activity == audio::Playing || activity == audio::Stalled;
}

TEST(RadioEndToEnd, StationsOfAGenrePlayFromAPlsAndABareAddressPlaylist) {
    // A service of its own on a free port; the program is handed its addresses.
    DemoServiceProcess service;
    ASSERT_TRUE(service.running());

    const ScratchFolder scratch("radio-e2e");
    const CurrentDirectory inside(scratch.path());
    const ScopedEnv tmpdir("TMPDIR", scratch.path().string());
    std::ofstream(scratch.path() / text::PathFromCp1251("стили.txt"_cp1251))
        << "Jazz\r\nAmbient\r\n";

    const auto http = net::CreateSocketHttpGet();
    const auto engine = audio::CreateAudioEngine();
    ASSERT_TRUE(engine->Init(0, 44100));  // device 0: the silent output
    ScriptedGui gui;
    ScriptedGetToFile web;
    ScriptedStreamedDownload internet;
    Platform platform{gui, *engine, web, *http, internet};
    AppState app;
    app.webAddresses = DemoServiceAddresses(service.port());

    ShowRadioGenres(app, platform);
    ASSERT_EQ(gui.ListRowCount(ui::TrackList), 2);
    app.currentIndex = 1;
    OpenGenre(app, platform);
    ASSERT_EQ(gui.ListRowCount(ui::TrackList), 3);
    EXPECT_EQ(app.stationLinks[0], "/station/0.pls");  // a bare address
    EXPECT_EQ(app.stationLinks[1], "/station/1.pls");  // a PLS file

    for (const int row : {1, 0}) {
        gui.ListSelect(ui::TrackList, row);
        app.currentIndex = row;
        OpenStation(app, platform);
        ASSERT_NE(app.stream, 0u) << "row " << row;
        EXPECT_TRUE(Sounding(*engine, app.stream)) << "row " << row;
        EXPECT_EQ(gui.window(ui::MainWindow).title,
                  gui.ListRowText(ui::TrackList, row).substr(0, 20) + "...");
    }
    engine->StreamFree(app.stream);
}

}  // namespace
