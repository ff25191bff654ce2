// From a typed query to sound and on to the next row: the demo service, the
// curl layer, the scan, the real audio engine (silent output) and AutoAdvance.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "app/Actions.h"
#include "app/Dispatch.h"
#include "platform/audio/CreateAudioEngine.h"
#include "platform/net/curl/CurlGetToFile.h"
#include "platform/text/Cp1251.h"
#include "playback/TrackStart.h"
#include "playback/Transport.h"
#include "search/Search.h"
#include "state/Controls.h"
#include "tests/support/DemoServiceAddresses.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedGetToFile.h"
#include "tests/support/ScriptedGui.h"
#include "tests/support/ScriptedStreamedDownload.h"
#include "tests/support/WaitFor.h"
#include "tools/demo-service/DemoServiceProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr auto kEngineNetworkLimit = std::chrono::seconds(5);  // on any answer

bool Sounding(audio::AudioEngine& engine, audio::Handle stream) {
    const int activity = engine.ChannelIsActive(stream);
    return activity == audio::Playing || activity == audio::Stalled;
}

TEST(SearchToPlayback, FirstResultPlaysAndTheNextRowFollowsWhenItEnds) {
    // A service of its own on a free port; the program is handed its addresses.
    DemoServiceProcess service;
    ASSERT_TRUE(service.running());

    const ScratchFolder scratch("search-e2e");
    const fs::path& folder = scratch.path();
    const ScopedEnv tmpdir("TMPDIR", folder.string());

    const auto web = net::CreateCurlGetToFile();
    const auto engine = audio::CreateAudioEngine();
    ASSERT_TRUE(engine->Init(0, 44100));  // device 0: the silent output
    ScriptedGui gui;
    ScriptedGetToFile http;  // no radio here
    ScriptedStreamedDownload internet;
    Platform platform{gui, *engine, *web, http, internet};
    AppState app;
    app.webAddresses = DemoServiceAddresses(service.port());

    gui.SetControlText(ui::SearchBox, "Depeche Mode Remix");
    StartSearch(app, platform);
    ASSERT_GE(gui.ListRowCount(ui::TrackList), 2);

    // The service makes a track on its first request; have the two used here
    // made already, so a loaded machine cannot push them past the engine's
    // time limit for an answer.
    for (int row = 0; row < 2; ++row)
        ASSERT_NE(0, web->HttpGetToFile(app.trackUrls[row], text::Cp1251FromPath(folder / "warm.mp3")));

    // The user clicks row 0, then double-clicks it.
    gui.ListSelect(ui::TrackList, 0);
    app.currentIndex = 0;
    PlayResult(app, platform, 0);
    ASSERT_NE(app.stream, 0u);
    EXPECT_TRUE(Sounding(*engine, app.stream));
    const audio::Handle first = app.stream;

    // The stream opens in the background; its length is known once it has.
    ASSERT_TRUE(WaitFor([&] { return engine->ChannelGetLength(first) > 0; }, std::chrono::seconds(5)));

    // Skip to a second before the end rather than wait the whole track out.
    const std::int64_t length = engine->ChannelGetLength(first);
    const double seconds = engine->ChannelBytes2Seconds(first, length);
    ASSERT_GT(seconds, 5.0);
    ASSERT_TRUE(engine->ChannelSetPosition(first, length - static_cast<std::int64_t>(length / seconds)));

    // The program's tick until row 1 starts: the second left plays out in real
    // time on the silent output, after the seek's new request, which the
    // engine allows its network limit; and a little for a loaded machine.
    const Actions actions = RealActions();
    const auto bound = std::chrono::seconds(1) + kEngineNetworkLimit + std::chrono::seconds(2);
    EXPECT_TRUE(WaitFor(
        [&] {
            AutoAdvance(app, platform, actions);
            return app.currentIndex != 0;
        },
        bound));
    EXPECT_EQ(app.currentIndex, 1);
    EXPECT_EQ(gui.ListSelection(ui::TrackList), 1);
    EXPECT_NE(app.stream, first);
    EXPECT_TRUE(Sounding(*engine, app.stream));
    EXPECT_EQ(gui.window(ui::MainWindow).title.substr(0, 2), "1 ");

    engine->StreamFree(app.stream);
}

}  // namespace
