#include "platform/net/socket/SocketHttpGet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/socket/CreateSocketHttpGet.h"
#include "platform/text/Cp1251.h"
#include "tests/support/FileContents.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/LoopbackServers.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WaitFor.h"

using namespace std::chrono_literals;
using text::operator""_cp1251;
namespace fs = std::filesystem;

namespace {

// Short limits so that giving up is quick; the defaults are 10 s, 1 s and 60 s.
constexpr net::SocketHttpLimits kQuick{.wait = 300ms, .idle = 200ms, .total = 3s, .body = 1 << 20};

const std::string kOk = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nfresh";

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class SocketHttpGetTest : public ::testing::Test {
protected:
    int Get(const std::string& url, net::SocketHttpLimits limits = kQuick) {
        return net::SocketHttpGet(limits).HttpGetToFile(url, text::Cp1251FromPath(target_));
    }

    ScratchFolder folder_{"melovia-socket-http"};
    fs::path target_ = folder_.path() / "Spisok.txt";
};

TEST_F(SocketHttpGetTest, SendsExactlyTheRequestLines) {
    loopback::ScriptedServer server(loopback::Answer{loopback::Send(kOk)});
    const std::string port = std::to_string(server.port());
    const std::string tail =
        " HTTP/1.1\r\nAccept: */*\r\nHost: 127.0.0.1:" + port + "\r\nConnection: close\r\n\r\n";
    const struct {
        std::string url;
        std::string requestLine;
    } cases[] = {
        {"http://127.0.0.1:" + port + "/by_genre/rock", "GET /by_genre/rock"},
        {"http://listener@127.0.0.1:" + port + "/by_genre/jazz", "GET /by_genre/jazz"},
        {"http://127.0.0.1:" + port, "GET /"},
        {"http://127.0.0.1:" + port + "/list.php?genre=pop&page=2",
         "GET /list.php?genre=pop&page=2"},
        {"http://127.0.0.1:" + port + "/by_genre/" + std::string("Лёгкий рок"_cp1251),
         "GET /by_genre/%CB%B8%E3%EA%E8%E9%20%F0%EE%EA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_NE(Get(c.url), 0);
        EXPECT_EQ(FileContents(target_), "fresh");
        ASSERT_FALSE(server.Requests().empty());
        EXPECT_EQ(server.Requests().back(), c.requestLine + tail);
    }
    EXPECT_EQ(server.Requests().size(), std::size(cases));
}

TEST_F(SocketHttpGetTest, StoresTheBodyHoweverTheAnswerIsSplit) {
    const std::string chunked =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
        "5;x=y\r\nline1\r\nA\r\n\nline2\r\nxy\r\n0\r\nTrailer: t\r\n\r\n";
    for (const std::vector<std::size_t>& cuts : {std::vector<std::size_t>{},
                                                 {1, 9, 20, 47, 48, 52, 60, 61, 75},
                                                 {16, 17, 46, 49, 66, 70}}) {
        loopback::ScriptedServer server(loopback::SendSplit(chunked, cuts));
        EXPECT_NE(Get(server.Url("/page")), 0);
        EXPECT_EQ(FileContents(target_), "line1\nline2\r\nxy");
    }
}

TEST_F(SocketHttpGetTest, ARedirectIsStoredNotFollowed) {
    loopback::ScriptedServer server(loopback::Answer{loopback::Send(
        "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 5\r\n\r\nmoved")});
    EXPECT_NE(Get(server.Url("/page")), 0);
    EXPECT_EQ(FileContents(target_), "moved");
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(SocketHttpGetTest, ARejectedAnswerTouchesNoFile) {
    for (const char* status : {"404 Not Found", "500 Internal Server Error"}) {
        SCOPED_TRACE(status);
        loopback::ScriptedServer server(loopback::Answer{loopback::Send(
            std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 4\r\n\r\nnope")});

        EXPECT_EQ(Get(server.Url("/page")), 0);
        EXPECT_TRUE(FolderNames(folder_.path()).empty());  // nothing created, no scratch left

        WriteFile(target_, "older");
        EXPECT_EQ(Get(server.Url("/page")), 0);
        EXPECT_EQ(FileContents(target_), "older");
        EXPECT_EQ(FolderNames(folder_.path()), std::vector<std::string>{"Spisok.txt"});
        fs::remove(target_);
    }
}

TEST_F(SocketHttpGetTest, ReplacesTheTargetWholeAndNeverFollowsAPlantedLink) {
    const fs::path victim = folder_.path() / "victim";
    WriteFile(victim, "keep me");
    fs::create_symlink(victim, target_);
    loopback::ScriptedServer server(loopback::Answer{loopback::Send(kOk)});

    EXPECT_NE(Get(server.Url("/page")), 0);
    EXPECT_FALSE(fs::is_symlink(target_));
    EXPECT_EQ(FileContents(target_), "fresh");
    EXPECT_EQ(FileContents(victim), "keep me");

    // An empty body still replaces an older file.
    loopback::ScriptedServer empty(
        loopback::Answer{loopback::Send("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")});
    EXPECT_NE(Get(empty.Url("/page")), 0);
    EXPECT_EQ(FileContents(target_), "");
}

TEST_F(SocketHttpGetTest, WritesToTheWindows1251Name) {
    loopback::ScriptedServer server(loopback::Answer{loopback::Send(kOk)});
    const std::string name = "Станции.txt"_cp1251;
    const fs::path folder = folder_.path();
    EXPECT_NE(net::SocketHttpGet(kQuick).HttpGetToFile(server.Url("/"),
                                                       text::Cp1251FromPath(folder) + "/" + name),
              0);
    EXPECT_EQ(FileContents(folder / text::PathFromCp1251(name)), "fresh");
}

TEST_F(SocketHttpGetTest, FailsWithoutAServer) {
    EXPECT_EQ(Get("127.0.0.1/page"), 0);
    EXPECT_EQ(Get("https://127.0.0.1/page"), 0);
    EXPECT_EQ(Get("http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/page"), 0);
    EXPECT_TRUE(FolderNames(folder_.path()).empty());
}

TEST_F(SocketHttpGetTest, ResolvesANameAndTriesEachAddress) {
    // "localhost" may resolve to ::1 first, where nothing listens.
    loopback::ScriptedServer server(loopback::Answer{loopback::Send(kOk)});
    const std::string port = std::to_string(server.port());
    EXPECT_NE(Get("http://localhost:" + port + "/page"), 0);
    EXPECT_EQ(FileContents(target_), "fresh");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_NE(server.Requests()[0].find("\r\nHost: localhost:" + port + "\r\n"), std::string::npos);
}

TEST_F(SocketHttpGetTest, GivesUpOnAServerThatDoesNotAnswer) {
    loopback::ScriptedServer silent;  // accepts nothing: the connection sits in its backlog
    loopback::ScriptedServer stalled(loopback::Answer{loopback::WaitRelease()});
    loopback::ScriptedServer halfHeader(
        loopback::Answer{loopback::Send("HTTP/1.1 200 OK\r\nContent-"), loopback::WaitRelease()});
    for (const auto* server : {&silent, &stalled, &halfHeader}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Get(server->Url("/page")), 0);
        EXPECT_GE(std::chrono::steady_clock::now() - start, kQuick.wait);
        EXPECT_TRUE(FolderNames(folder_.path()).empty());
    }
    stalled.Release();
    halfHeader.Release();
}

TEST_F(SocketHttpGetTest, ABodyThatStopsEarlyKeepsWhatArrived) {
    const struct {
        const char* name;
        loopback::Answer answer;
        std::chrono::milliseconds atLeast;
    } cases[] = {
        {"close before the length",
         {loopback::Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npartial")},
         0ms},
        {"reset mid-chunk",
         {loopback::Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n20\r\npartial"),
          loopback::Pause(50ms), loopback::Reset()},
         0ms},
        {"quiet after part of the length",
         {loopback::Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npartial"),
          loopback::WaitRelease()},
         kQuick.wait},
        {"quiet in a close-delimited body",
         {loopback::Send("HTTP/1.1 200 OK\r\n\r\npartial"), loopback::WaitRelease()},
         kQuick.idle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loopback::ScriptedServer server(c.answer);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_NE(Get(server.Url("/page")), 0);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(FileContents(target_), "partial");
        EXPECT_GE(took, c.atLeast);
        server.Release();
    }
}

TEST_F(SocketHttpGetTest, QuietEndsOnlyACloseDelimitedBody) {
    // Pauses well past the idle limit and well short of the wait limit.
    constexpr net::SocketHttpLimits kLongWait{.wait = 2s, .idle = 100ms, .total = 5s};
    loopback::ScriptedServer server(loopback::Answer{
        loopback::Send("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nab"), loopback::Pause(300ms),
        loopback::Send("cd"), loopback::Pause(300ms), loopback::Send("ef")});
    EXPECT_NE(Get(server.Url("/page"), kLongWait), 0);
    EXPECT_EQ(FileContents(target_), "abcdef");
}

TEST_F(SocketHttpGetTest, AnEndlessBodyIsCutAtTheBounds) {
    loopback::ScriptedServer endless(loopback::Answer{loopback::Send("HTTP/1.1 200 OK\r\n\r\n"),
                                                      loopback::Repeat(std::string(1000, 'x'))});
    net::SocketHttpLimits small = kQuick;
    small.body = 4096;
    EXPECT_NE(Get(endless.Url("/stream"), small), 0);
    EXPECT_EQ(FileContents(target_), std::string(4096, 'x'));

    // A trickle that never goes quiet for long ends at the transfer's time bound.
    loopback::Answer trickle{loopback::Send("HTTP/1.1 200 OK\r\n\r\n")};
    for (int i = 0; i < 200; ++i) {
        trickle.push_back(loopback::Send("y"));
        trickle.push_back(loopback::Pause(20ms));
    }
    loopback::ScriptedServer slow(trickle);
    net::SocketHttpLimits shortTotal = kQuick;
    shortTotal.total = 400ms;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(Get(slow.Url("/stream"), shortTotal), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    const std::string got = FileContents(target_);
    EXPECT_FALSE(got.empty());
    EXPECT_LT(got.size(), 200u);
}

TEST_F(SocketHttpGetTest, CancelEndsAWaitingTransferAndEveryLaterOne) {
    WriteFile(target_, "older");
    loopback::ScriptedServer server(loopback::Answer{
        loopback::Send("HTTP/1.1 200 OK\r\n\r\npartial"), loopback::WaitRelease()});
    net::SocketHttpGet client(net::SocketHttpLimits{.wait = 30s, .idle = 30s, .total = 60s});
    std::thread canceller([&] {
        ::WaitFor([&] { return !server.Requests().empty(); }, 5s);
        client.Cancel();
    });
    const auto start = std::chrono::steady_clock::now();
    const int result = client.HttpGetToFile(server.Url("/page"), text::Cp1251FromPath(target_));
    canceller.join();
    EXPECT_EQ(result, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_EQ(FileContents(target_), "older");
    EXPECT_EQ(FolderNames(folder_.path()), std::vector<std::string>{"Spisok.txt"});

    EXPECT_EQ(client.HttpGetToFile(server.Url("/page"), text::Cp1251FromPath(target_)), 0);
    EXPECT_EQ(server.Requests().size(), 1u);
    server.Release();
}

TEST_F(SocketHttpGetTest, TheFactoryMakesAWorkingClient) {
    loopback::ScriptedServer server(loopback::Answer{loopback::Send(kOk)});
    EXPECT_NE(
        net::CreateSocketHttpGet()->HttpGetToFile(server.Url("/"), text::Cp1251FromPath(target_)),
        0);
    EXPECT_EQ(FileContents(target_), "fresh");
}

}  // namespace

namespace {

TEST_F(SocketHttpGetTest, ReachesAServerOnTheIpv6LoopbackWithItsBracketedHost) {
    if (!loopback::HasIpv6Loopback()) GTEST_SKIP() << "this machine has no IPv6 loopback (::1)";
    loopback::ScriptedServer server(
        [](const std::string&) { return loopback::Answer{loopback::Send(kOk)}; },
        loopback::Family::V6);
    EXPECT_NE(Get(server.Url("/list")), 0);
    EXPECT_EQ(FileContents(target_), "fresh");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_NE(
        server.Requests()[0].find("\r\nHost: [::1]:" + std::to_string(server.port()) + "\r\n"),
        std::string::npos)
        << server.Requests()[0];
}

}  // namespace
