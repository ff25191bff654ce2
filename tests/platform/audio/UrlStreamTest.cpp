/*
 * Plays MP3 streams from loopback HTTP and ICY servers through an engine with silent output. A
 * seekable file opens in the background and seeks by byte range, and a short file ends on its own.
 * Endless and ICY streams have no length, stall when data stops and resume when it comes back, and
 * freeing them returns promptly. Addresses that are not plain http, and pages pointing at local
 * files, never open. Each test gets its own engine from the fixture, and SetUp skips every test
 * when the encoder gives no bytes.
 */
#include <gtest/gtest.h>

#include "tests/platform/audio/EngineTesting.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/LoopbackServers.h"

namespace audio::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A station: its header and first, then nothing until released, then loop forever.
loopback::Answer IcyAnswer(std::string first, std::string loop = {}) {
    // The header and first go out at once; WaitRelease holds the rest until the test calls
    // Release, then loop repeats; with loop empty nothing more follows.
    return {loopback::Send("ICY 200 OK\r\nicy-name: Loopback\r\ncontent-type: audio/mpeg\r\n\r\n" +
                           std::move(first)),
            loopback::WaitRelease(), loopback::Repeat(std::move(loop))};
}

class UrlStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (Mp3().empty()) GTEST_SKIP() << "libmp3lame encoder missing";
    }
    // Built once and shared by every test; SetUp uses it only to learn whether the encoder works.
    static const std::string& Mp3() {
        static const std::string bytes = SineMp3({.seconds = 2.0});
        return bytes;
    }
    // Bare MP3 frames: copies strung together make an endless stream.
    static const std::string& RawMp3() {
        static const std::string bytes = SineMp3({.seconds = 1.0}, 128000, true);
        return bytes;
    }
    std::unique_ptr<Engine> engine_ = SilentEngine();
};

TEST_F(UrlStreamTest, PlaysAFileOverHttpAndSeeksByByteRange) {
    // 10 s at 320 kbit/s: the decoder reads seconds ahead, so a jump back to
    // 0.5 s lies well outside FFmpeg's read buffer and needs a range request.
    loopback::HttpServer server({{"/tone.mp3", {SineMp3({.seconds = 10.0}, 320000)}}});
    const Handle h = engine_->StreamCreateUrl(server.Url("/tone.mp3"));
    ASSERT_NE(0u, h);
    // The length turns positive once the background open has read the file.
    ASSERT_TRUE(WaitFor([&] { return engine_->ChannelGetLength(h) > 0; }, 2s))
        << "opened in the background";
    EXPECT_NEAR(10.0, engine_->ChannelBytes2Seconds(h, engine_->ChannelGetLength(h)), 0.3);
    ASSERT_TRUE(engine_->ChannelPlay(h, false));
    ASSERT_TRUE(WaitFor([&] { return engine_->ChannelIsActive(h) == Playing; }, 2s));
    ASSERT_TRUE(
        WaitFor([&] { return engine_->ChannelGetPosition(h) > kBytesPerSecond * 3 / 10; }, 2s));

    // Range requests are counted before the seek, so a rise afterwards comes from the seek.
    const int rangesBefore = server.RangeRequests();
    const std::int64_t target = kBytesPerSecond / 2;
    const auto asked = Clock::now();
    ASSERT_TRUE(engine_->ChannelSetPosition(h, target));
    EXPECT_LT(Clock::now() - asked, 50ms) << "the seek is handed to the decode thread";
    // The position reads the target at once, within one block, before decoding catches up.
    EXPECT_NEAR(target, engine_->ChannelGetPosition(h), kBlockBytes);
    ASSERT_TRUE(WaitFor([&] { return engine_->ChannelGetPosition(h) > target + kBlockBytes; }, 2s));
    // Below target plus half a second: playback restarted at the target rather than continuing
    // from before the jump.
    EXPECT_LT(engine_->ChannelGetPosition(h), target + kBytesPerSecond / 2);
    EXPECT_GT(server.RangeRequests(), rangesBefore);
    Sleep(60);
    // The short wait lets the spectrum fill with audio from the new place; bin 46 is where this
    // tone's peak lands.
    EXPECT_NEAR(46, SpectrumPeak(*engine_, h).first, 1);
}

TEST_F(UrlStreamTest, AFileOverHttpEnds) {
    loopback::HttpServer server({{"/tone.mp3", {SineMp3({.seconds = 0.5})}}});
    const Handle h = engine_->StreamCreateUrl(server.Url("/tone.mp3"));
    ASSERT_NE(0u, h);
    engine_->ChannelPlay(h, false);
    EXPECT_TRUE(WaitFor([&] { return engine_->ChannelIsActive(h) == Stopped; }, 2s));
}

TEST_F(UrlStreamTest, EndlessStreamPlaysWithoutLengthAndFreesPromptly) {
    // No file routes; the raw frames feed the /endless stream.
    loopback::HttpServer server({}, RawMp3());
    const Handle h = engine_->StreamCreateUrl(server.Url("/endless"));
    ASSERT_NE(0u, h);
    // -1 means no length, and the seek is refused: an endless stream has no end to measure and no
    // place to jump to.
    EXPECT_EQ(-1, engine_->ChannelGetLength(h));
    EXPECT_FALSE(engine_->ChannelSetPosition(h, kBytesPerSecond))
        << "no places in an endless stream";
    engine_->ChannelPlay(h, false);
    ASSERT_TRUE(WaitFor([&] { return engine_->ChannelIsActive(h) == Playing; }, 2s));
    ASSERT_TRUE(
        WaitFor([&] { return engine_->ChannelGetPosition(h) > kBytesPerSecond * 3 / 10; }, 2s));
    EXPECT_NEAR(46, SpectrumPeak(*engine_, h).first, 1);

    const auto freeing = Clock::now();
    EXPECT_TRUE(engine_->StreamFree(h));
    // The free must break off reading the endless body within 1 s.
    EXPECT_LT(Clock::now() - freeing, 1s);
}

TEST_F(UrlStreamTest, IcyStreamStallsWhenDataRunsOutAndResumesByItself) {
    // One second of frames, then nothing until Release, then those frames forever.
    loopback::ScriptedServer server(IcyAnswer(RawMp3(), RawMp3()));
    const Handle h = engine_->StreamCreateUrl(server.Url("/radio"));
    ASSERT_NE(0u, h);
    EXPECT_EQ(-1, engine_->ChannelGetLength(h));
    engine_->ChannelPlay(h, false);
    ASSERT_TRUE(WaitFor([&] { return engine_->ChannelIsActive(h) == Playing; }, 2s));
    // With nothing more arriving, the channel drops to Stalled after playing what it got, more
    // than half a second.
    ASSERT_TRUE(WaitFor([&] { return engine_->ChannelIsActive(h) == Stalled; }, 3s));
    const std::int64_t stalledAt = engine_->ChannelGetPosition(h);
    EXPECT_GT(stalledAt, kBytesPerSecond / 2);

    // Release lets the server loop frames; the channel must return to Playing with no call from
    // the test.
    server.Release();
    ASSERT_TRUE(WaitFor([&] { return engine_->ChannelIsActive(h) == Playing; }, 3s));
    EXPECT_TRUE(
        WaitFor([&] { return engine_->ChannelGetPosition(h) > stalledAt + kBlockBytes; }, 2s));
}

TEST_F(UrlStreamTest, FreeingAStalledStreamInterruptsItsRead) {
    loopback::ScriptedServer server(IcyAnswer(RawMp3()));  // never sends more
    const Handle h = engine_->StreamCreateUrl(server.Url("/radio"));
    ASSERT_NE(0u, h);
    engine_->ChannelPlay(h, false);
    ASSERT_TRUE(WaitFor([&] { return engine_->ChannelIsActive(h) == Stalled; }, 4s));
    const auto freeing = Clock::now();
    // StreamFree has to interrupt the read waiting on the socket rather than wait for data that
    // never comes.
    EXPECT_TRUE(engine_->StreamFree(h));
    EXPECT_LT(Clock::now() - freeing, 1s);
}

TEST_F(UrlStreamTest, RefusesEverythingButHttp) {
    TempFolder folder;
    const auto local = folder / "local.wav";
    WriteFile(local, SineWav({.seconds = 1.0}));
    const std::string fileUrl = "file://" + local.string();
    // Remote pages that point back at this machine's files.
    loopback::HttpServer server({
        {"/list.m3u8",
         {"#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\n" + fileUrl + "\n#EXT-X-ENDLIST\n",
          "application/vnd.apple.mpegurl"}},
        {"/list.ffconcat", {"ffconcat version 1.0\nfile '" + fileUrl + "'\n", "text/plain"}},
    });
    // A local file as a URL and as a path, other schemes, a data URL, an empty string, a near-miss
    // scheme and the two playlists.
    const std::string refused[] = {
        fileUrl,
        local.string(),
        "ftp://127.0.0.1/tone.mp3",
        "data:audio/wav;base64,UklGRiQAAABXQVZF",
        "",
        "httpx://127.0.0.1/tone.mp3",
        server.Url("/list.m3u8"),
        server.Url("/list.ffconcat"),
    };
    for (const std::string& url : refused) {
        const auto asked = Clock::now();
        const Handle h = engine_->StreamCreateUrl(url);
        EXPECT_LT(Clock::now() - asked, 50ms) << url << ": nothing waits for the network";
        // Not even an http address: refused at once. A page is refused once read.
        EXPECT_TRUE(h == 0 || WaitFor([&] { return OpenFailed(*engine_, h); }, 2s)) << url;
    }
}

TEST_F(UrlStreamTest, GivesUpOnAHostThatDoesNotAnswer) {
    loopback::ScriptedServer silent;  // never accepts
    // A port from FreeLoopbackPort with nothing listening, beside a server that never accepts.
    const std::string closed = "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/x.mp3";

    for (const std::string& url : {silent.Url("/x.mp3"), closed}) {
        const auto asked = Clock::now();
        const Handle h = engine_->StreamCreateUrl(url);
        EXPECT_LT(Clock::now() - asked, 50ms) << url << ": the window must not freeze";
        ASSERT_NE(0u, h) << url;
        // Opens that never get an answer still end as failed within 7 s, so the handle does not
        // stay connecting forever.
        EXPECT_TRUE(WaitFor([&] { return OpenFailed(*engine_, h); }, 7s)) << url;
    }
}

}  // namespace
}  // namespace audio::testing
