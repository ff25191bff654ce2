// A URL opens in the background: the handle answers at once while it
// connects, and a failed open leaves a handle that acts as 0 on every call.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/platform/audio/EngineTesting.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/LoopbackServers.h"

namespace audio::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Every call of the interface on one handle, with what it gave.
struct Answers {
    int active;
    bool play, pause, seek;
    std::int64_t position, length;
    double seconds;
    std::int32_t data;
    bool volume, free;
    friend bool operator==(const Answers&, const Answers&) = default;
};

// Makes each interface call once on h in a fixed order and ends with StreamFree, so the handle is
// gone afterwards.
Answers AskEverything(AudioEngine& engine, Handle h) {
    std::vector<float> bins(kFftBins + 1, 0.0f);
    Answers a{};
    a.active = engine.ChannelIsActive(h);
    a.play = engine.ChannelPlay(h, false);
    a.pause = engine.ChannelPause(h);
    a.seek = engine.ChannelSetPosition(h, kBytesPerSecond);
    a.position = engine.ChannelGetPosition(h);
    a.length = engine.ChannelGetLength(h);
    a.seconds = engine.ChannelBytes2Seconds(h, kBytesPerSecond);
    a.data = engine.ChannelGetData(h, bins.data(), kDataFft2048);
    a.volume = engine.ChannelSetAttribute(h, kAttributeVolume, 0.5f);
    a.free = engine.StreamFree(h);
    return a;
}

TEST(UrlOpeningTest, AHostThatNeverAnswersGivesAStalledHandleAtOnce) {
    loopback::ScriptedServer silent;  // accepts nothing, answers nothing
    auto engine = SilentEngine();
    const auto asked = Clock::now();
    const Handle h = engine->StreamCreateUrl(silent.Url("/x.mp3"));
    ASSERT_NE(0u, h);
    EXPECT_EQ(Stopped, engine->ChannelIsActive(h)) << "not played yet";
    EXPECT_TRUE(engine->ChannelPlay(h, false));
    // Playing while still connecting reads as Stalled, not as Playing.
    EXPECT_EQ(Stalled, engine->ChannelIsActive(h));
    EXPECT_TRUE(engine->ChannelPause(h));
    EXPECT_EQ(Paused, engine->ChannelIsActive(h));
    EXPECT_TRUE(engine->ChannelPlay(h, false));
    EXPECT_TRUE(engine->ChannelSetAttribute(h, kAttributeVolume, 0.3f));
    EXPECT_FALSE(engine->ChannelSetAttribute(h, kAttributeVolume, NAN));
    EXPECT_EQ(0, engine->ChannelGetPosition(h));
    // -1: no length is known before the open completes.
    EXPECT_EQ(-1, engine->ChannelGetLength(h));
    EXPECT_EQ(0.0, engine->ChannelBytes2Seconds(h, 0));
    // Prefilled with 7, so a 0 in bins[0] shows the call wrote the bins; the return counts their
    // bytes, four per float.
    std::vector<float> bins(kFftBins + 1, 7.0f);
    EXPECT_EQ(kFftBins * 4, engine->ChannelGetData(h, bins.data(), kDataFft2048));
    EXPECT_EQ(0.0f, bins[0]) << "nothing heard yet";
    EXPECT_FALSE(engine->ChannelSetPosition(h, 0));
    EXPECT_LT(Clock::now() - asked, 100ms) << "no call waits for the network";
    // After the wait the silent host has still not answered, and the handle stays Stalled rather
    // than failing.
    Sleep(300);
    EXPECT_EQ(Stalled, engine->ChannelIsActive(h)) << "still connecting";
}

TEST(UrlOpeningTest, AFailedOpenActsAsHandleZeroOnEveryCall) {
    loopback::HttpServer server({{"/page.html", {"<html>no audio here</html>", "text/html"}}});
    // A port with nothing listening, a page that is not audio and a path the server lacks: three
    // ways for an open to fail.
    const std::string refused = "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/x.mp3";
    for (const std::string& url : {refused, server.Url("/page.html"), server.Url("/missing.mp3")}) {
        SCOPED_TRACE(url);
        // Each address gets a fresh engine, so no handle or state carries over between them.
        auto engine = SilentEngine();
        const Handle h = engine->StreamCreateUrl(url);
        ASSERT_NE(0u, h);
        engine->ChannelPlay(h, false);  // as the program does at once
        ASSERT_TRUE(WaitFor([&] { return OpenFailed(*engine, h); }, 5s));
        // Handle 0's answers are the reference: every field for the failed handle must match them,
        // including the final StreamFree.
        EXPECT_EQ(AskEverything(*engine, 0), AskEverything(*engine, h));
    }
}

TEST(UrlOpeningTest, WhatWasAskedWhileConnectingHoldsOnceOpen) {
    const std::string mp3 = SineMp3({.seconds = 3.0});
    if (mp3.empty()) GTEST_SKIP() << "libmp3lame encoder missing";
    loopback::HttpServer server({{"/tone.mp3", {mp3}}});
    auto engine = SilentEngine();
    const Handle h = engine->StreamCreateUrl(server.Url("/tone.mp3"));
    engine->ChannelPlay(h, false);
    // Paused before the open completes; the open must keep that state rather than start playing.
    engine->ChannelPause(h);
    // A positive length shows the open has completed.
    ASSERT_TRUE(WaitFor([&] { return engine->ChannelGetLength(h) > 0; }, 3s));
    EXPECT_EQ(Paused, engine->ChannelIsActive(h));
    Sleep(200);
    EXPECT_EQ(0, engine->ChannelGetPosition(h)) << "paused before it opened";
    engine->ChannelPlay(h, false);
    // Playing after the open starts from 0 and must advance past a fifth of a second's bytes.
    EXPECT_TRUE(WaitFor([&] { return engine->ChannelGetPosition(h) > kBytesPerSecond / 5; }, 3s));
}

TEST(UrlOpeningTest, FreeingWhileConnectingIsPromptAndFinal) {
    loopback::ScriptedServer silent;
    auto engine = SilentEngine();
    std::vector<Handle> handles;
    // Three opens toward a host that never answers, only the first of them played, so freeing is
    // tried both playing and not.
    for (int i = 0; i < 3; ++i) handles.push_back(engine->StreamCreateUrl(silent.Url("/x.mp3")));
    engine->ChannelPlay(handles[0], false);
    for (const Handle h : handles) {
        const auto freeing = Clock::now();
        EXPECT_TRUE(engine->StreamFree(h));
        EXPECT_LT(Clock::now() - freeing, 50ms);
        EXPECT_FALSE(engine->StreamFree(h)) << "freed once";
        EXPECT_EQ(Stopped, engine->ChannelIsActive(h));
    }
    // An engine going away with opens still running cancels them.
    engine->StreamCreateUrl(silent.Url("/y.mp3"));
    const auto closing = Clock::now();
    engine.reset();
    EXPECT_LT(Clock::now() - closing, 1s);
}

}  // namespace
}  // namespace audio::testing
