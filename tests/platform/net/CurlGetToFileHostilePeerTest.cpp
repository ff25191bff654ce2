// The page download against peers that answer badly, slowly or not at all.
// Every row must end within its bound, fail (with one line on stderr) unless
// the answer was complete and 2xx, and on failure leave the folder as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/curl/CurlGetToFile.h"
#include "platform/text/Cp1251.h"
#include "tests/support/LoopbackServers.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Short limits, so that the stalled and endless rows end in a second or two.
// curl looks at a silent transfer once a second, so a stall is seen after 1 to
// 2 s; the total is longer, so that the logged reason tells which limit ended it.
const net::GetToFileLimits kLimits{.connect = 1s, .stall = 1s, .total = 3s, .maxBodyBytes = 1 << 20};
constexpr auto kQuick = 1500ms;  // the peer's bytes alone decide, no limit runs out
constexpr auto kSlow = 5s;       // a limit must end it

struct Row {
    std::string name;
    bool succeeds;
    std::string body;  // the file's content when it succeeds
    int requests;      // requests the server saw
    std::chrono::milliseconds bound;
    std::string reason;                      // part of the logged line; empty: any reason
    std::optional<loopback::Answer> answer;  // played for every request; none: never accepts
};
constexpr bool kSucceeds = true;
constexpr bool kFails = false;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

loopback::Answer Trickle(const std::string& head, int bytes, std::chrono::milliseconds every) {
    loopback::Answer answer{loopback::Send(head)};
    for (int i = 0; i < bytes; ++i) {
        answer.push_back(loopback::Pause(every));
        answer.push_back(loopback::Send("x"));
    }
    return answer;
}

std::vector<Row> Rows() {
    using loopback::Send;
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    const std::string chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
    const std::string good = ok + "Content-Length: 10\r\nConnection: close\r\n\r\nfresh page";
    const std::string chunk(4096, 'x');
    // clang-format off
    return {
        {"complete answer", kSucceeds, "fresh page", 1, kQuick, "", {{Send(good)}}},
        {"complete answer in pieces", kSucceeds, "fresh page", 1, kQuick, "",
         loopback::SendSplit(chunked + "5\r\nfresh\r\n5\r\n page\r\n0\r\n\r\n",
                             {3, 17, 20, 50, 53, 56, 68})},
        {"cut header", kFails, "", 1, kQuick, "header", {{Send(ok + "Content-Ty")}}},
        {"cut body with a length", kFails, "", 1, kQuick, "",
         {{Send(ok + "Content-Length: 100\r\n\r\nonly a part")}}},
        {"bad chunk size", kFails, "", 1, kQuick, "",
         {{Send(chunked + "zz\r\nfresh\r\n0\r\n\r\n")}}},
        {"huge chunk size, short body", kFails, "", 1, kQuick, "",
         {{Send(chunked + "7fffffff\r\nfresh")}}},
        {"huge length, short body", kFails, "", 1, kQuick, "",
         {{Send(ok + "Content-Length: 999999999999999\r\n\r\nfresh")}}},
        {"reset mid-body", kFails, "", 1, kQuick, "",
         {{Send(ok + "Content-Length: 100\r\n\r\nonly a part"), loopback::Pause(50ms),
           loopback::Reset()}}},
        {"18 KB cookie", kSucceeds, "fresh page", 1, kQuick, "",
         {{Send(ok + "Set-Cookie: a=" + std::string(18000, 'a') +
                "\r\nContent-Length: 10\r\n\r\nfresh page")}}},
        {"101 KiB header line", kFails, "", 1, kQuick, "",
         {{Send(ok + "X-Filler: " + std::string(101 * 1024, 'a') +
                "\r\nContent-Length: 10\r\n\r\nfresh page")}}},
        {"1 MB header line", kFails, "", 1, kQuick, "",
         {{Send(ok + "X-Filler: " + std::string(1 << 20, 'a') +
                "\r\nContent-Length: 10\r\n\r\nfresh page")}}},
        {"non-HTTP bytes", kFails, "", 1, kQuick, "",
         {{Send("SSH-2.0-Other\r\nProtocol mismatch.\r\n")}}},
        // The server closes each connection, and says so: a reused one could
        // meet its reset and end the loop early.
        {"redirect loop", kFails, "", 11, kQuick, "",
         {{Send("HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\n"
                "Connection: close\r\n\r\n")}}},
        {"redirect to file:", kFails, "", 1, kQuick, "",
         {{Send("HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\n"
                "Content-Length: 0\r\n\r\n")}}},
        {"304", kFails, "", 1, kQuick, "304", {{Send("HTTP/1.1 304 Not Modified\r\n\r\n")}}},
        {"302 without Location", kFails, "", 1, kQuick, "302",
         {{Send("HTTP/1.1 302 Found\r\nContent-Length: 5\r\n\r\nmoved")}}},
        {"endless body", kFails, "", 1, kQuick, "bytes",
         {{Send(ok + "\r\n"), loopback::Repeat(chunk)}}},
        {"endless chunked body", kFails, "", 1, kQuick, "bytes",
         {{Send(chunked), loopback::Repeat("1000\r\n" + chunk + "\r\n")}}},
        {"never accepts", kFails, "", 0, kSlow, "nothing received", std::nullopt},
        {"accepts, never answers", kFails, "", 1, kSlow, "nothing received",
         {{loopback::WaitRelease()}}},
        {"answers, then stalls", kFails, "", 1, kSlow, "nothing received",
         {{Send(ok + "Content-Length: 100\r\n\r\nonly a part"), loopback::WaitRelease()}}},
        {"trickles past the total time", kFails, "", 1, kSlow, "timed out",
         Trickle(ok + "Content-Length: 100\r\n\r\n", 40, 100ms)},
    };
    // clang-format on
}

struct Outcome {
    bool succeeded;
    Clock::duration took;
    std::string log;
    int requests;
};

Outcome Download(const Row& row, const fs::path& target) {
    auto server = row.answer ? std::make_unique<loopback::ScriptedServer>(*row.answer)
                             : std::make_unique<loopback::ScriptedServer>();
    const auto web = net::CreateCurlGetToFile(kLimits);
    testing::internal::CaptureStderr();
    const auto start = Clock::now();
    const bool succeeded = 0 != web->HttpGetToFile(server->Url("/page"), text::Cp1251FromPath(target));
    const auto took = Clock::now() - start;
    std::string log = testing::internal::GetCapturedStderr();
    return {succeeded, took, std::move(log), static_cast<int>(server->Requests().size())};
}

TEST(CurlGetToFileHostilePeerTest, OnlyACompleteTwoHundredReplacesTheFileAndEveryCallEnds) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        ScratchFolder scratch("curl-hostile");
        const fs::path target = scratch.path() / "audio.txt";

        // Once with no file there, once over an older page.
        for (const bool older : {false, true}) {
            SCOPED_TRACE(older ? "over an older page" : "no file before");
            if (older) std::ofstream(target) << "older page";
            const Outcome outcome = Download(row, target);

            EXPECT_EQ(outcome.succeeded, row.succeeds) << outcome.log;
            EXPECT_LT(outcome.took, row.bound) << outcome.log;
            EXPECT_EQ(outcome.requests, row.requests) << outcome.log;
            // No scratch file is left, and no file where there was none.
            const bool fileThere = row.succeeds || older;
            EXPECT_EQ(FolderNames(scratch.path()), fileThere ? std::vector<std::string>{"audio.txt"}
                                                             : std::vector<std::string>{});
            if (row.succeeds) {
                EXPECT_EQ(ReadFile(target), row.body);
                EXPECT_EQ(outcome.log, "");
            } else {
                if (older) {
                    EXPECT_EQ(ReadFile(target), "older page");
                }
                EXPECT_TRUE(outcome.log.starts_with("melovia: search page: ")) << outcome.log;
                EXPECT_EQ(outcome.log.find('\n'), outcome.log.size() - 1) << outcome.log;
                EXPECT_NE(outcome.log.find(row.reason), std::string::npos) << outcome.log;
            }
            if (row.succeeds) fs::remove(target);
        }
    }
}

}  // namespace
