#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <ostream>
#include <vector>

#include "tests/platform/audio/EngineTesting.h"
#include "tests/support/LoopbackServers.h"

namespace audio::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kCut = 90000;  // where a cut body breaks off, past what probing reads

// The start of "Range: bytes=N-", 0 without one.
std::int64_t RangeStart(const std::string& request) {
    const std::size_t at = request.find("Range: bytes=");
    return at == std::string::npos ? 0 : std::stoll(request.substr(at + 13));
}

// body from the requested byte; an answer that would pass kCut breaks off there
// (closed or reset) when cut.
loopback::Answer FileAnswer(const std::string& body, const std::string& request, bool cut,
                            bool reset = false) {
    const auto size = static_cast<std::int64_t>(body.size());
    const std::int64_t from = std::min(RangeStart(request), size);
    std::string head = from == 0 ? "HTTP/1.1 200 OK\r\n"
                                 : "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " +
                                       std::to_string(from) + "-" + std::to_string(size - 1) + "/" +
                                       std::to_string(size) + "\r\n";
    head +=
        "Content-Type: audio/mpeg\r\nAccept-Ranges: bytes\r\nConnection: close\r\n"
        "Content-Length: " +
        std::to_string(size - from) + "\r\n\r\n";
    const bool breaks = cut && from < kCut;
    loopback::Answer answer{
        loopback::Send(head + body.substr(from, (breaks ? kCut : size) - from))};
    if (breaks && reset) answer.push_back(loopback::Reset());
    return answer;
}

loopback::Answer IcyAnswer(std::string audio, bool endless) {
    loopback::Answer answer{
        loopback::Send("ICY 200 OK\r\ncontent-type: audio/mpeg\r\n\r\n" + audio)};
    if (endless) answer.push_back(loopback::Repeat(std::move(audio)));
    return answer;
}

// 3 s at 320 kbit/s: about 120,000 bytes, so kCut lies in the last quarter.
const std::string& File() {
    static const std::string bytes = SineMp3({.seconds = 3.0}, 320000);
    return bytes;
}
const std::string& RawMp3() {
    static const std::string bytes = SineMp3({.seconds = 1.0}, 128000, true);
    return bytes;
}

// Where playing ended, when a row says.
enum class Heard { Unchecked, Whole, UpToCut };

struct Row {
    const char* name;  // the test's name
    // The answer to the index-th request.
    std::function<loopback::Answer(int index, const std::string& request)> answer;
    bool opens;
    std::vector<Activity> states;  // reached in this order once playing
    int requests;                  // in all, once the last state is reached
    // Of the requests after the first: how many ask for the bytes from kCut on.
    int resumesFromCut = -1;
    Heard heard = Heard::Unchecked;
    bool upperCaseScheme = false;
    bool rangesIgnored = false;  // resumes read from byte 0
};

// One policy for every kind of failure: a row a test, each on its own server
// and engine. The answers make their bodies when asked, not when the tests are
// listed.
std::vector<Row> Rows() {
    return {
        {"NotHttp",
         [](int, const std::string&) {
             return loopback::Answer{
                 loopback::Send(std::string("SSH-2.0-OpenSSH\r\n\x01\x02\x03", 20))};
         },
         false,
         {},
         1},
        {"NotHttpWithoutEnd",
         [](int, const std::string&) {
             return loopback::Answer{
                 loopback::Repeat(std::string("\x16\x03\x01\x02\x00garbage\n", 13))};
         },
         false,
         {},
         1},
        {"NotHttpButWithABlankLineAndAudio",
         [](int, const std::string&) {
             return loopback::Answer{loopback::Send("SSH-2.0-OpenSSH\r\nx\r\n\r\n" + File())};
         },
         false,
         {},
         1},
        {"NotFound",
         [](int, const std::string&) {
             return loopback::Answer{
                 loopback::Send("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")};
         },
         false,
         {},
         1},
        {"RedirectOffHttp",
         [](int, const std::string&) {
             return loopback::Answer{loopback::Send(
                 "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n")};
         },
         false,
         {},
         1},
        {"HeadPastItsBound",  // 400 KB of header lines of 1 KB: past 300 KiB in all
         [](int, const std::string&) {
             std::string head = "HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\n";
             for (int i = 0; i < 400; ++i) head += "X-Pad: " + std::string(1000, 'p') + "\r\n";
             return loopback::Answer{loopback::Send(head + "\r\n" + File())};
         },
         false,
         {},
         1},
        {"CutBodyResumes",
         [cuts = std::make_shared<std::atomic<int>>(0)](int, const std::string& request) {
             const bool cut = RangeStart(request) < kCut && cuts->fetch_add(1) == 0;
             return FileAnswer(File(), request, cut);
         },
         true,
         {Playing, Stopped},
         2,
         1,
         Heard::Whole},
        {"CutBodyThatNeverComesBack",
         [](int, const std::string& request) {
             if (RangeStart(request) == kCut) return loopback::Answer{loopback::Reset()};
             return FileAnswer(File(), request, true);
         },
         true,
         {Playing, Stopped},
         4,
         3,
         Heard::UpToCut},
        {"CutBodyResumedWholeFromByteZero",
         [cuts = std::make_shared<std::atomic<int>>(0)](int, const std::string& request) {
             if (cuts->fetch_add(1) == 0) return FileAnswer(File(), request, true);
             return FileAnswer(File(), "", false);  // ignores the range asked for
         },
         true,
         {Playing, Stopped},
         3,  // the range asked once, then the whole body with what was played dropped
         1,
         Heard::Whole,  // not a second more: nothing is played twice
         false,
         true},
        {"ResetMidBody",
         [cuts = std::make_shared<std::atomic<int>>(0)](int, const std::string& request) {
             const bool cut = RangeStart(request) < kCut && cuts->fetch_add(1) == 0;
             return FileAnswer(File(), request, cut, true);
         },
         true,
         {Playing, Stopped},
         2,
         -1,
         Heard::Whole},
        {"LiveStreamDropsAndComesBack",
         [](int index, const std::string&) {
             if (index == 0) return IcyAnswer(RawMp3(), false);
             if (index <= 3) return loopback::Answer{loopback::Reset()};
             return IcyAnswer(RawMp3(), true);
         },
         true,
         {Playing, Stalled, Playing},
         5},
        {"LiveStreamNeverComesBack",
         [](int index, const std::string&) {
             if (index == 0) return IcyAnswer(RawMp3(), false);
             return loopback::Answer{loopback::Reset()};
         },
         true,
         {Playing, Stalled, Stopped},
         5},
        {"UpperCaseScheme",
         [](int, const std::string& request) { return FileAnswer(File(), request, false); },
         true,
         {Playing},
         1,
         -1,
         Heard::Unchecked,
         true},
    };
}

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class ReconnectTest : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override {
        if (File().empty()) GTEST_SKIP() << "libmp3lame encoder missing";
    }
};

TEST_P(ReconnectTest, FollowsOnePolicyForEveryKindOfFailure) {
    const Row& row = GetParam();
    std::atomic<int> count{0};
    loopback::ScriptedServer server(loopback::ScriptedServer::Script(
        [&](const std::string& request) { return row.answer(count++, request); }));
    EngineOptions options;
    options.networkTimeout = 2s;
    options.reconnect.liveGiveUp = 5s;
    auto engine = SilentEngine(nullptr, options);

    std::string url = server.Url("/tone.mp3");
    if (row.upperCaseScheme) url.replace(0, 4, "HTTP");
    const Handle h = engine->StreamCreateUrl(url);
    ASSERT_NE(0u, h) << "an http address gets a handle at once";
    if (!row.opens) {
        EXPECT_TRUE(WaitFor([&] { return OpenFailed(*engine, h); }, 8s))
            << "the open never failed";
    } else {
        engine->ChannelPlay(h, false);
        for (const Activity state : row.states)
            EXPECT_TRUE(WaitFor([&] { return engine->ChannelIsActive(h) == state; }, 8s))
                << "never reached " << state;
    }

    const auto requests = server.Requests();
    if (row.requests >= 0) {
        EXPECT_EQ(row.requests, static_cast<int>(requests.size()));
    }
    if (row.resumesFromCut >= 0) {
        EXPECT_EQ(row.resumesFromCut,
                  std::count_if(requests.begin() + 1, requests.end(),
                                [](const std::string& r) { return RangeStart(r) == kCut; }));
    }
    // A reset may drop bytes still in flight: a resume asks from where it really got to.
    for (std::size_t i = 1; i < requests.size() && row.heard != Heard::Unchecked; ++i)
        EXPECT_TRUE((row.rangesIgnored || RangeStart(requests[i]) > 0) &&
                    RangeStart(requests[i]) <= kCut);
    if (row.heard != Heard::Unchecked) {
        const double heardSeconds = row.heard == Heard::Whole
                                        ? 3.0
                                        : 3.0 * kCut / static_cast<double>(File().size());
        EXPECT_NEAR(heardSeconds,
                    engine->ChannelBytes2Seconds(h, engine->ChannelGetPosition(h)), 0.3);
    }
    auto arrivals = server.Arrivals();
    std::sort(arrivals.begin(), arrivals.end());
    for (std::size_t i = 1; i < arrivals.size(); ++i)
        EXPECT_GE(arrivals[i] - arrivals[i - 1], 240ms) << "requests " << i - 1 << " and " << i;
}

INSTANTIATE_TEST_SUITE_P(Rows, ReconnectTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

TEST(ReconnectFree, FreeingWhileWaitingToReconnectIsPrompt) {
    if (RawMp3().empty()) GTEST_SKIP() << "libmp3lame encoder missing";
    std::atomic<int> count{0};
    loopback::ScriptedServer server(loopback::ScriptedServer::Script([&](const std::string&) {
        return count++ == 0 ? IcyAnswer(RawMp3(), false) : loopback::Answer{loopback::Reset()};
    }));
    auto engine = SilentEngine();
    const Handle h = engine->StreamCreateUrl(server.Url("/radio"));
    ASSERT_NE(0u, h);
    engine->ChannelPlay(h, false);
    // Three reconnects have failed: the next one is two seconds away.
    // The opened stream is taken over on a call on its handle, as the display's tick makes.
    ASSERT_TRUE(WaitFor(
        [&] { return engine->ChannelIsActive(h) >= 0 && server.Requests().size() >= 4; }, 5s));
    const auto freeing = std::chrono::steady_clock::now();
    EXPECT_TRUE(engine->StreamFree(h));
    EXPECT_LT(std::chrono::steady_clock::now() - freeing, 200ms);
}

}  // namespace
}  // namespace audio::testing
