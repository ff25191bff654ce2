// A search result plays without FFmpeg: the player's engine and curl loaded
// from their modules, as the player does, against the demo service's MP3s.
// This process links no audio library, so its own maps tell what loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/audio/module/ModuleAudioEngine.h"
#include "platform/net/module/CurlModule.h"
#include "playback/TrackStart.h"
#include "search/Search.h"
#include "state/Controls.h"
#include "tests/support/DemoServiceAddresses.h"
#include "tests/support/MappedLibraries.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedGetToFile.h"
#include "tests/support/ScriptedGui.h"
#include "tests/support/WaitFor.h"
#include "tools/demo-service/DemoServiceProcess.h"

namespace {

namespace fs = std::filesystem;

TEST(SearchWithoutFfmpeg, PlayingASearchResultMapsNoFfmpegDecoder) {
    DemoServiceProcess service;
    ASSERT_TRUE(service.running());
    const ScratchFolder scratch("search-modules");
    const ScopedEnv tmpdir("TMPDIR", scratch.path().string());
    const ScopedEnv silent("MELOVIA_AUDIO_OUTPUT", "silent");

    audio::ModuleAudioEngine engine({fs::path(MODULE_FOLDER)});
    net::CurlModule curl({fs::path(MODULE_FOLDER)});
    net::ModuleGetToFile web(curl);
    net::ModuleStreamedDownload internet(curl);
    ScriptedGui gui;
    ScriptedGetToFile radio;
    Platform platform{gui, engine, web, radio, internet};
    AppState app;
    app.webAddresses = DemoServiceAddresses(service.port());
    EXPECT_TRUE(engine.Init(-1, 44100));  // as start-up does

    gui.SetControlText(ui::SearchBox, "Depeche Mode Remix");
    StartSearch(app, platform);
    ASSERT_GE(gui.ListRowCount(ui::TrackList), 1);
    gui.ListSelect(ui::TrackList, 0);
    app.currentIndex = 0;
    PlayResult(app, platform, 0);
    ASSERT_NE(app.stream, 0u);

    // Opened, and decoding: its length is known and time moves on.
    ASSERT_TRUE(WaitFor([&] { return engine.ChannelGetLength(app.stream) > 0; }, std::chrono::seconds(10)));
    ASSERT_TRUE(WaitFor([&] { return engine.ChannelGetPosition(app.stream) > 0; }, std::chrono::seconds(5)));
    EXPECT_TRUE(Mapped("libmelovia-audio.so"));
    EXPECT_FALSE(Mapped("libavcodec"));
    EXPECT_FALSE(Mapped("libavformat"));
    EXPECT_FALSE(Mapped("libavutil"));
    engine.StreamFree(app.stream);
}

}  // namespace
