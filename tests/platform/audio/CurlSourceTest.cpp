// The stream source itself, below any decoder: a station's blocks come out of
// its bytes, its head can be read and stepped back over, and an interrupt
// ends a read that waits on a silent server at once.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/audio/engine/CurlSource.h"
#include "tests/support/LoopbackServers.h"

namespace audio::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kMetaInt = 1000;

std::string Audio() {
    std::string audio;
    for (int i = 0; audio.size() < 5500; ++i) audio += static_cast<char>(i * 7 % 251);
    return audio;
}

std::string ReadAll(CurlSource& source) {
    std::string bytes;
    std::uint8_t buffer[777];
    for (std::int64_t got; (got = source.Read(buffer, sizeof buffer)) > 0;)
        bytes.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(got));
    return bytes;
}

TEST(CurlSource, AStationsHeadIsSteppedBackOverAndItsBlocksTakenOut) {
    const std::string audio = Audio();
    const std::string block = "StreamTitle='Now';";
    std::string body = "ICY 200 OK\r\ncontent-type: audio/mpeg\r\nicy-metaint: 1000\r\n\r\n";
    for (std::size_t at = 0; at < audio.size(); at += kMetaInt) {
        body += audio.substr(at, kMetaInt);
        if (at + kMetaInt > audio.size()) continue;
        // The title once, then empty blocks: nothing new.
        body += at == 0 ? "\x02" + block + std::string(14, '\0') : std::string(1, '\0');
    }
    loopback::ScriptedServer server(loopback::Answer{loopback::Send(body)});
    NetworkGuard guard;
    CurlSource source(server.Url("/live"), guard, ReconnectPolicy{}, 2000ms);
    std::string error;
    ASSERT_TRUE(source.Open(error)) << error;
    EXPECT_EQ(source.ContentType(), "audio/mpeg");
    EXPECT_EQ(source.Size(), -1) << "a station has no length";

    EXPECT_EQ(source.Head(2500), audio.substr(0, 2500));
    EXPECT_EQ(source.Position(), 0);
    EXPECT_EQ(ReadAll(source), audio);
    EXPECT_EQ(source.StreamTitle(), "Now");
    EXPECT_FALSE(source.Seek(static_cast<std::int64_t>(audio.size()) + 10));
}

TEST(CurlSource, AnInterruptEndsAWaitingReadAtOnce) {
    loopback::ScriptedServer server(
        loopback::Answer{loopback::Send("HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\n\r\nab"),
                         loopback::WaitRelease()});
    NetworkGuard guard;
    CurlSource source(server.Url("/quiet"), guard, ReconnectPolicy{}, 30s);
    std::string error;
    ASSERT_TRUE(source.Open(error)) << error;
    source.AllowReconnects();
    std::uint8_t buffer[16];
    ASSERT_EQ(source.Read(buffer, sizeof buffer), 2);

    Clock::time_point interrupted;
    std::thread stopper([&] {
        // Long enough that only a wake, not a poll's own timeout, ends the read in time.
        std::this_thread::sleep_for(700ms);
        interrupted = Clock::now();
        guard.Interrupt();
    });
    EXPECT_EQ(source.Read(buffer, sizeof buffer), -1);
    const auto ended = Clock::now();
    stopper.join();
    EXPECT_LT(ended - interrupted, 100ms);
    server.Release();
}

}  // namespace
}  // namespace audio::testing
