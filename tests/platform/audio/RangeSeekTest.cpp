// Seeking in a stream whose server may not serve byte ranges: the seek lands
// where it was asked, the position shown is the one heard, and the stream
// never ends for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>

#include "tests/platform/audio/EngineTesting.h"
#include "tests/support/LoopbackServers.h"

namespace audio::testing {
namespace {

using namespace std::chrono_literals;

constexpr double kSeconds = 60.0;
constexpr double kStartHz = 200.0;
constexpr double kSweep = 40.0;  // Hz a second: 200 Hz at 0 s, 2,600 Hz at 60 s
constexpr std::size_t kCutAfter = 100 * 1024;

std::int64_t RangeStart(const std::string& request) {
    const std::size_t at = request.find("Range: bytes=");
    return at == std::string::npos ? 0 : std::stoll(request.substr(at + 13));
}

// Every head says the server takes ranges, as the ones that then ignore them do.
std::string Head(const std::string& status, std::int64_t length, const std::string& extra = {}) {
    return "HTTP/1.1 " + status + "\r\nContent-Type: audio/mpeg\r\nAccept-Ranges: bytes\r\n" +
           extra + "Connection: close\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
}

loopback::Answer Whole(const std::string& body, std::size_t cutAfter = std::string::npos) {
    return {loopback::Send(Head("200 OK", static_cast<std::int64_t>(body.size())) +
                           body.substr(0, cutAfter))};
}

loopback::Answer Ranged(const std::string& body, const std::string& request) {
    const auto size = static_cast<std::int64_t>(body.size());
    const std::int64_t from = std::min(RangeStart(request), size);
    if (from == 0) return Whole(body);
    return {loopback::Send(Head("206 Partial Content", size - from,
                                "Content-Range: bytes " + std::to_string(from) + "-" +
                                    std::to_string(size - 1) + "/" + std::to_string(size) +
                                    "\r\n") +
                           body.substr(static_cast<std::size_t>(from)))};
}

// Where the sweep heard now is, in seconds; -1 when nothing is heard.
double HeardSeconds(AudioEngine& engine, Handle h) {
    const auto [bin, level] = SpectrumPeak(engine, h);
    if (bin < 0 || level <= 0.0f) return -1;
    return (bin * 44100.0 / 2048.0 - kStartHz) / kSweep;
}

struct Row {
    const char* name;
    std::function<loopback::Answer(int index, const std::string& request)> answer;
    // In all: the open, a range asked once, the way back to 5 s (the middle is
    // reached from the bytes kept and the connection in hand) and, where the
    // answer is cut, resumes within the policy's 3.
    int maxRequests;
    int maxRangeAsks;    // requests for a range that does not start at 0
};

class RangeSeekTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (File().empty()) GTEST_SKIP() << "libmp3lame encoder missing";
    }
    static const std::string& File() {
        static const std::string bytes =
            SineMp3({.seconds = kSeconds, .frequency = kStartHz, .sweep = kSweep});
        return bytes;
    }
};

// Seeks to target and follows until a second past it is heard: the position
// shown never lies between the old place and the new, the stream never reads
// stopped, and what is heard is what is shown.
void SeekAndFollow(AudioEngine& engine, Handle h, double target) {
    SCOPED_TRACE("seek to " + std::to_string(target) + " s");
    auto shown = [&] { return engine.ChannelBytes2Seconds(h, engine.ChannelGetPosition(h)); };
    ASSERT_TRUE(engine.ChannelSetPosition(h, engine.ChannelSeconds2Bytes(h, target)));
    double lowest = target;
    double highest = target;
    bool stopped = false;
    const bool landed = WaitFor(
        [&] {
            const double now = shown();
            lowest = std::min(lowest, now);
            highest = std::max(highest, now);
            stopped = stopped || engine.ChannelIsActive(h) == Stopped;
            return now >= target + 1.0;
        },
        15s);
    EXPECT_FALSE(stopped) << "the stream read stopped";
    EXPECT_TRUE(landed) << "never played on from the target; shown " << shown();
    EXPECT_GE(lowest, target - 0.05) << "a position short of the target was shown";
    EXPECT_LT(highest, target + 1.5) << "a position past what was heard was shown";
    if (!landed) return;
    EXPECT_NEAR(shown(), HeardSeconds(engine, h), 1.0) << "shown and heard differ";
}

TEST_F(RangeSeekTest, LandsWhereAskedWhateverTheServerDoesWithRanges) {
    const std::string& file = File();
    const Row rows[] = {
        {"honours ranges",
         [&](int, const std::string& request) { return Ranged(file, request); }, 2, 1},
        {"answers 200 from byte 0",
         [&](int, const std::string&) { return Whole(file); }, 3, 1},
        {"answers 416",
         [&](int, const std::string& request) {
             if (RangeStart(request) == 0) return Whole(file);
             return loopback::Answer{loopback::Send(
                 "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" +
                 std::to_string(file.size()) + "\r\nContent-Length: 0\r\n\r\n")};
         },
         3, 1},
        {"answers 200 and closes after 100 KB",
         [&](int index, const std::string&) {
             return index == 0 ? Whole(file) : Whole(file, kCutAfter);
         },
         6, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::atomic<int> count{0};
        loopback::ScriptedServer server(loopback::ScriptedServer::Script(
            [&](const std::string& request) { return row.answer(count++, request); }));
        EngineOptions options;
        options.networkTimeout = 2s;
        auto engine = SilentEngine(nullptr, options);
        const Handle h = engine->StreamCreateUrl(server.Url("/sweep.mp3"));
        ASSERT_NE(0u, h);
        ASSERT_TRUE(WaitFor([&] { return engine->ChannelGetLength(h) > 0; }, 5s));
        EXPECT_NEAR(kSeconds, engine->ChannelBytes2Seconds(h, engine->ChannelGetLength(h)), 0.5);
        engine->ChannelPlay(h, false);
        ASSERT_TRUE(WaitFor(
            [&] { return engine->ChannelBytes2Seconds(h, engine->ChannelGetPosition(h)) >= 2.0; },
            5s));

        SeekAndFollow(*engine, h, kSeconds / 2);
        // 80 KB in: within what even the cut answer brings.
        SeekAndFollow(*engine, h, 5.0);

        const auto requests = server.Requests();
        EXPECT_LE(static_cast<int>(requests.size()), row.maxRequests);
        EXPECT_LE(std::count_if(requests.begin(), requests.end(),
                                [](const std::string& r) { return RangeStart(r) > 0; }),
                  row.maxRangeAsks)
            << "a server that ignored a range was asked again";
        auto arrivals = server.Arrivals();
        std::sort(arrivals.begin(), arrivals.end());
        for (std::size_t i = 1; i < arrivals.size(); ++i)
            EXPECT_GE(arrivals[i] - arrivals[i - 1], 240ms) << "requests " << i - 1 << " and " << i;
    }
}

TEST_F(RangeSeekTest, ANewSeekEndsTheReadingThroughOfTheOneBefore) {
    // The body stops at 200 KB until released, and the server ignores ranges:
    // a seek to 40 s reads through and waits there.
    const std::string& file = File();
    constexpr std::size_t kSent = 200 * 1024;
    loopback::ScriptedServer server(loopback::Answer{
        loopback::Send(Head("200 OK", static_cast<std::int64_t>(file.size())) +
                       file.substr(0, kSent)),
        loopback::WaitRelease(), loopback::Send(file.substr(kSent))});
    EngineOptions options;
    options.networkTimeout = 30s;  // longer than any wait here: only a cancel ends the wait
    auto engine = SilentEngine(nullptr, options);
    const Handle h = engine->StreamCreateUrl(server.Url("/sweep.mp3"));
    ASSERT_NE(0u, h);
    ASSERT_TRUE(WaitFor([&] { return engine->ChannelGetLength(h) > 0; }, 5s));
    engine->ChannelPlay(h, false);
    ASSERT_TRUE(WaitFor(
        [&] { return engine->ChannelBytes2Seconds(h, engine->ChannelGetPosition(h)) >= 1.0; },
        5s));
    ASSERT_TRUE(engine->ChannelSetPosition(h, engine->ChannelSeconds2Bytes(h, 40.0)));
    Sleep(300);  // into the wait; had it not begun, the seek below replaces it all the same
    // 2 s lies in the bytes already read: no request, no waiting for the rest.
    SeekAndFollow(*engine, h, 2.0);
    EXPECT_EQ(1u, server.Requests().size());
    server.Release();
}

}  // namespace
}  // namespace audio::testing
