/*
 * Tests the page download against one scripted loopback server that picks its answer from the
 * request line through Pages. The fixture builds a fresh server, scratch folder, target path and
 * downloader for each test, in that order. Download passes the target to HttpGetToFile as a Cp1251
 * path and counts any nonzero return as success. The tests then read the target back, and
 * Leftovers shows whether any scratch file stayed beside it.
 */
#include "platform/net/curl/CurlGetToFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "platform/text/Cp1251.h"
#include "tests/support/FileContents.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/LoopbackServers.h"
#include "tests/support/ScratchFolder.h"

using text::operator""_cp1251;
namespace fs = std::filesystem;

namespace {

// Content-Length always comes from the body and the connection is always closed, so the client
// reads exactly the body and never reuses a socket; for example, "moved elsewhere" gives
// Content-Length: 15.
std::string Answer(const std::string& status, const std::string& headers, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// The pages every test here asks for, by the request's target.
loopback::Answer Pages(const std::string& request) {
    // The target is the text between the first and second space of the request line: in "GET
    // /moved HTTP/1.1", from is 4 and the target is "/moved".
    const std::size_t from = request.find(' ') + 1;
    const std::string target = request.substr(from, request.find(' ', from) - from);
    const std::map<std::string, std::string> pages = {
        {"/page", Answer("200 OK", "Content-Type: text/html\r\n", "fresh\r\nbody")},
        {"/missing", Answer("404 Not Found", "", "not here")},
        {"/broken", Answer("500 Internal Server Error", "", "")},
        {"/moved", Answer("302 Found", "Location: /page\r\n", "moved elsewhere")},
        {"/loop", Answer("302 Found", "Location: /loop\r\n", "")},
        {"/to-file", Answer("302 Found", "Location: file:///etc/hostname\r\n", "")},
    };
    const auto found = pages.find(target);
    if (found != pages.end()) return {loopback::Send(found->second)};
    // An unknown target is echoed back as a 200 body, so the escaping test can read the exact path
    // the server received.
    return {loopback::Send(Answer("200 OK", "Content-Type: text/plain\r\n", target))};  // echo
}

class CurlGetToFileTest : public ::testing::Test {
protected:
    std::string Url(const std::string& path) { return server_.Url(path); }
    // HttpGetToFile returns an int, and any nonzero value counts as success.
    bool Download(const std::string& url) {
        return web_->HttpGetToFile(url, text::Cp1251FromPath(target_)) != 0;
    }
    // Everything in the folder except the names given: leftover scratch files.
    std::vector<std::string> Leftovers(std::initializer_list<std::string> expected) {
        // Names are compared exactly, so an empty result means only the expected files are in the
        // folder.
        std::vector<std::string> extra;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                extra.push_back(name);
        }
        return extra;
    }

    loopback::ScriptedServer server_{loopback::ScriptedServer::Script(Pages)};
    ScratchFolder scratch_{"curl-web"};
    // folder_ and target_ can use scratch_ because members are built in declaration order and
    // scratch_ is declared first.
    const fs::path folder_ = scratch_.path();
    const fs::path target_ = folder_ / "audio.txt";
    std::unique_ptr<net::GetToFile> web_ = net::CreateCurlGetToFile();
};

TEST_F(CurlGetToFileTest, BodyReplacesTheFileAndRedirectsAreFollowed) {
    // The old content is longer than the new body, so a file overwritten in place without
    // truncation would keep a tail and fail the comparison.
    std::ofstream(target_) << "an older and longer page";
    ASSERT_TRUE(Download(Url("/page")));
    EXPECT_EQ(FileContents(target_), "fresh\r\nbody");

    // Removed so that the redirect case also shows the file being created where there was none.
    fs::remove(target_);
    ASSERT_TRUE(Download(Url("/moved")));
    EXPECT_EQ(FileContents(target_), "fresh\r\nbody");
    EXPECT_TRUE(Leftovers({"audio.txt"}).empty());
}

TEST_F(CurlGetToFileTest, FailuresLeaveTheOldFileUntouched) {
    const int deadPort = FreeLoopbackPort();

    // These cover error statuses, a redirect loop, a redirect to file:, a direct file: URL, the
    // dead port and a malformed string, and each one must fail.
    const std::string failing[] = {
        Url("/missing"), Url("/broken"), Url("/loop"), Url("/to-file"),
        "file:///etc/hostname", "http://127.0.0.1:" + std::to_string(deadPort) + "/page",
        "not a url",
    };
    std::ofstream(target_) << "old page";
    for (const std::string& url : failing) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(Download(url));
        EXPECT_EQ(FileContents(target_), "old page");
        EXPECT_TRUE(Leftovers({"audio.txt"}).empty());
    }
}

TEST_F(CurlGetToFileTest, QueryWithSpacesAndCyrillicArrivesEscaped) {
    // Spaces become %20 and each Cp1251 byte of the Cyrillic word is escaped on its own, while the
    // existing %41 and the characters " | ~ arrive unchanged.
    ASSERT_TRUE(Download(Url("/echo?q=Depeche Mode Ремикс&x=%41\"|~"_cp1251)));
    EXPECT_EQ(FileContents(target_), "/echo?q=Depeche%20Mode%20%D0%E5%EC%E8%EA%F1&x=%41\"|~");
}

TEST_F(CurlGetToFileTest, PlantedSymlinkIsReplacedNotWrittenThrough) {
    const fs::path victim = folder_ / "victim.txt";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, target_);

    // A failed download leaves the link itself in place and does not write through it into the
    // victim.
    EXPECT_FALSE(Download(Url("/missing")));
    EXPECT_TRUE(fs::is_symlink(target_));
    EXPECT_EQ(FileContents(victim), "precious");

    // A successful download replaces the link with a regular file instead of following it.
    ASSERT_TRUE(Download(Url("/page")));
    EXPECT_FALSE(fs::is_symlink(target_));
    EXPECT_TRUE(fs::is_regular_file(target_));
    EXPECT_EQ(FileContents(target_), "fresh\r\nbody");
    EXPECT_EQ(FileContents(victim), "precious");
}

TEST_F(CurlGetToFileTest, ReachesAServerOnTheIpv6Loopback) {
    if (!loopback::HasIpv6Loopback()) GTEST_SKIP() << "this machine has no IPv6 loopback (::1)";
    loopback::ScriptedServer six(loopback::ScriptedServer::Script(Pages), loopback::Family::V6);
    ASSERT_TRUE(Download(six.Url("/page")));
    EXPECT_EQ(FileContents(target_), "fresh\r\nbody");
    ASSERT_EQ(six.Requests().size(), 1u);
    // An IPv6 literal host must appear bracketed, with the port, in the Host header.
    EXPECT_NE(six.Requests()[0].find("Host: [::1]:" + std::to_string(six.port()) + "\r\n"),
              std::string::npos);
}

}  // namespace
