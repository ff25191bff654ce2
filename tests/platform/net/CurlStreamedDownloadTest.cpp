// Threads: the test thread owns each session; the cancellation tests block a
// session on a second thread and request its stop from the test thread.
#include "platform/net/curl/CurlStreamedDownload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/text/Cp1251.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/LoopbackServers.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/WaitFor.h"

using namespace std::chrono_literals;
using text::operator""_cp1251;

namespace {

// ReadAll uses a buffer of this size, so no piece it receives can be larger.
constexpr std::size_t kPiece = 40960;  // what the download worker asks for
// kPrompt also serves as the threshold for lastWait_, so a wait counted as blocked is longer than
// the time the stop is allowed to take.
constexpr auto kPrompt = 2s;           // generous: a cancelled wait ends long before

// The header ends with its blank line, so callers append the body directly.
std::string Header(const std::string& status, const std::string& fields = {}) {
    return "HTTP/1.1 " + status + "\r\n" + fields + "\r\n";
}

std::string Ok(const std::string& body) {
    return Header("200 OK", "Content-Length: " + std::to_string(body.size()) + "\r\n") + body;
}

// Bytes of every value, so nothing in the body is treated as text.
std::string BinaryBody(std::size_t size) {
    std::string body(size, '\0');
    // i*7 alone would repeat every 256 bytes, and the i/251 term shifts that pattern: i=1 gives 7,
    // while i=251 gives (1757+1)&0xFF = 222.
    for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return body;
}

struct Drained {
    std::string body;
    net::ReadStatus last = net::ReadStatus::Data;
    std::size_t largestPiece = 0;
};

// Reads until a status other than Data and returns that final status, so tests can tell End from
// Failed or Cancelled; only Data reads add to the body.
Drained ReadAll(net::Transfer& transfer) {
    Drained out;
    std::vector<char> buffer(kPiece);
    for (;;) {
        const net::ReadResult read = transfer.Read(buffer.data(), buffer.size());
        out.last = read.status;
        if (read.status != net::ReadStatus::Data) return out;
        out.largestPiece = std::max(out.largestPiece, read.count);
        out.body.append(buffer.data(), read.count);
    }
}

class CurlStreamedDownloadTest : public ::testing::Test {
protected:
    // Every session opened here shares stop_'s token, so a single request_stop ends all of them.
    std::unique_ptr<net::Session> Open(net::Access access = net::Access::Direct,
                                       const std::string& agent = {}) {
        return internet_->OpenSession(access, agent, stop_.get_token());
    }

    // How long the session's latest wait on the network lasts unless woken.
    std::atomic<std::chrono::milliseconds> lastWait_{};
    // onWait stores the length of each network wait; the field is atomic because a session may run
    // on the async thread while the test thread reads it.
    std::unique_ptr<net::StreamedDownload> internet_ = net::CreateCurlStreamedDownload(
        net::CurlLimits{.onWait = [this](std::chrono::milliseconds wait) { lastWait_ = wait; }});
    std::stop_source stop_;
};

TEST_F(CurlStreamedDownloadTest, KnownLengthArrivesInBoundedPiecesThenEnds) {
    // Larger than the receive buffer, sent in uneven pieces, so the transfer
    // pauses and resumes several times.
    const std::string body = BinaryBody(300'000);
    const std::string answer = Ok(body);
    // The answer arrives in several separate sends instead of one.
    loopback::ScriptedServer server(loopback::SendSplit(answer, {10, 60, 5000, 70000, 200001}));
    auto session = Open();
    ASSERT_NE(session, nullptr);
    auto transfer = session->OpenUrl(server.Url("/track.mp3"));
    ASSERT_NE(transfer, nullptr);

    // The length comes back as the header's text, not as a number.
    EXPECT_EQ(transfer->ContentLengthText(20), "300000");
    const Drained read = ReadAll(*transfer);
    EXPECT_EQ(read.last, net::ReadStatus::End);
    // No single Read returns more than the buffer it was given.
    EXPECT_LE(read.largestPiece, kPiece);
    // EXPECT_TRUE with == is used so that a mismatch prints only the size, not 300,000 binary
    // bytes.
    EXPECT_TRUE(read.body == body) << "got " << read.body.size() << " bytes";
    // The end stays an end.
    char byte = 0;
    EXPECT_EQ(transfer->Read(&byte, 1).status, net::ReadStatus::End);
}

TEST_F(CurlStreamedDownloadTest, NoContentLengthEndsWhenTheServerCloses) {
    loopback::ScriptedServer server(
        loopback::Answer{loopback::Send(Header("200 OK", "Connection: close\r\n") + "whole body")});
    auto session = Open();
    auto transfer = session->OpenUrl(server.Url("/track.mp3"));
    ASSERT_NE(transfer, nullptr);

    // Without a Content-Length header there is no text to return, so the result is nullopt.
    EXPECT_EQ(transfer->ContentLengthText(20), std::nullopt);
    const Drained read = ReadAll(*transfer);
    EXPECT_EQ(read.last, net::ReadStatus::End);
    EXPECT_EQ(read.body, "whole body");
}

TEST_F(CurlStreamedDownloadTest, ContentLengthTextMustBeShorterThanTheLimit) {
    struct Case {
        std::string field;
        std::size_t maxLength;
        std::optional<std::string> expected;
    };
    // "12345" is 5 characters: a limit of 6 returns it and a limit of 5 gives nullopt. Header-name
    // case and trailing spaces do not matter, and a repeated equal header is still accepted.
    const std::vector<Case> cases = {
        {"Content-Length: 12345\r\n", 6, "12345"},
        {"Content-Length: 12345\r\n", 5, std::nullopt},
        {"content-length:12345   \r\n", 20, "12345"},
        {"Content-Length: 5\r\nContent-Length: 5\r\n", 20, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field + " limit " + std::to_string(c.maxLength));
        // Each case gets its own server and session, so a failure cannot carry over to the next
        // case.
        loopback::ScriptedServer server(
            loopback::Answer{loopback::Send(Header("200 OK", c.field) + "12345")});
        auto session = Open();
        auto transfer = session->OpenUrl(server.Url("/track.mp3"));
        ASSERT_NE(transfer, nullptr);
        EXPECT_EQ(transfer->ContentLengthText(c.maxLength), c.expected);
    }
}

TEST_F(CurlStreamedDownloadTest, UrlsThatCannotBeOpenedGiveNoTransfer) {
    loopback::ScriptedServer server([](const std::string& request) {
        if (request.starts_with("GET /missing ")) {
            return loopback::Answer{
                loopback::Send(Header("404 Not Found", "Content-Length: 4\r\n") + "gone")};
        }
        if (request.starts_with("GET /failing ")) {
            return loopback::Answer{loopback::Send(Header("500 Oops", "Content-Length: 0\r\n"))};
        }
        if (request.starts_with("GET /cut ")) {
            return loopback::Answer{loopback::Send("HTTP/1.1 200 OK\r\nContent-Le")};
        }
        if (request.starts_with("GET /to-file ")) {
            return loopback::Answer{loopback::Send(
                Header("302 Found", "Location: file:///etc/hostname\r\nContent-Length: 0\r\n"))};
        }
        if (request.starts_with("GET /loop ")) {
            return loopback::Answer{
                loopback::Send(Header("302 Found", "Location: /loop\r\nContent-Length: 0\r\n"))};
        }
        return loopback::Answer{loopback::Send(Ok("fine"))};
    });
    const std::string dead = "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/x";
    // Every one of these must give no transfer: 404, 500, a cut header, a redirect to file:, a
    // redirect loop, a port with no server, an ftp scheme, a malformed string and an empty string.
    for (const std::string& url :
         {server.Url("/missing"), server.Url("/failing"), server.Url("/cut"),
          server.Url("/to-file"), server.Url("/loop"), dead, std::string("ftp://127.0.0.1/x"),
          std::string("not a url"), std::string()}) {
        SCOPED_TRACE(url);
        auto session = Open();
        EXPECT_EQ(session->OpenUrl(url), nullptr);
    }
    // The same session still opens a good URL afterwards.
    auto session = Open();
    // A failed open on this session does not stop the next open on the same session from
    // succeeding.
    EXPECT_EQ(session->OpenUrl(server.Url("/missing")), nullptr);
    EXPECT_NE(session->OpenUrl(server.Url("/fine")), nullptr);
}

TEST_F(CurlStreamedDownloadTest, BodiesThatBreakOffFailAfterWhatArrived) {
    struct Case {
        const char* name;
        loopback::Answer answer;
    };
    // Each body breaks off after the nine bytes "only part", whether through a short length, a bad
    // or missing chunk, or a reset.
    const std::vector<Case> cases = {
        {"short of its length",
         {loopback::Send(Header("200 OK", "Content-Length: 100\r\n") + "only part")}},
        {"broken chunk",
         {loopback::Send(Header("200 OK", "Transfer-Encoding: chunked\r\n") +
                         "9\r\nonly part\r\nzz\r\n")}},
        {"chunked, closed before the last chunk",
         {loopback::Send(Header("200 OK", "Transfer-Encoding: chunked\r\n") +
                         "9\r\nonly part\r\n")}},
        {"reset",
         {loopback::Send(Header("200 OK", "Content-Length: 100\r\n") + "only part"),
          loopback::Pause(100ms), loopback::Reset()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loopback::ScriptedServer server(c.answer);
        auto session = Open();
        auto transfer = session->OpenUrl(server.Url("/track.mp3"));
        ASSERT_NE(transfer, nullptr);
        const Drained read = ReadAll(*transfer);
        // The bytes that did arrive are delivered as Data first, and only then does Read report
        // Failed.
        EXPECT_EQ(read.last, net::ReadStatus::Failed);
        EXPECT_EQ(read.body, "only part");
    }
}

TEST_F(CurlStreamedDownloadTest, RedirectIsFollowedToTheFinalAnswer) {
    loopback::ScriptedServer server([](const std::string& request) {
        if (request.starts_with("GET /old ")) {
            return loopback::Answer{loopback::Send(
                Header("301 Moved", "Location: /step\r\nContent-Length: 5\r\n") + "moved")};
        }
        if (request.starts_with("GET /step ")) {
            return loopback::Answer{
                loopback::Send(Header("307 Again", "Location: /new\r\nContent-Length: 0\r\n"))};
        }
        return loopback::Answer{loopback::Send(Ok("the track"))};
    });
    auto session = Open();
    auto transfer = session->OpenUrl(server.Url("/old"));
    ASSERT_NE(transfer, nullptr);
    // The length is taken from the final answer, not from the 5-byte body of the 301.
    EXPECT_EQ(transfer->ContentLengthText(20), "9");
    const Drained read = ReadAll(*transfer);
    EXPECT_EQ(read.last, net::ReadStatus::End);
    EXPECT_EQ(read.body, "the track");
    // One request for each of /old, /step and /new.
    EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(CurlStreamedDownloadTest, RequestCarriesTheAgentNoCacheAndTheEscapedUrl) {
    struct Case {
        std::string agent;
        bool sendsAgent;
    };
    for (const Case& c : {Case{"Melovia-Test/1.0", true}, Case{"", false}}) {
        SCOPED_TRACE(c.agent);
        loopback::ScriptedServer server(loopback::Answer{loopback::Send(Ok("x"))});
        auto session = Open(net::Access::Direct, c.agent);
        ASSERT_NE(session->OpenUrl(server.Url(std::string("/") + std::string("Трек 1.mp3"_cp1251))),
                  nullptr);

        const std::vector<std::string> requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        const std::string& request = requests[0];
        // The path's space and Cp1251 bytes are percent-encoded in the request line.
        EXPECT_TRUE(request.starts_with("GET /%D2%F0%E5%EA%201.mp3 HTTP/1.1\r\n")) << request;
        EXPECT_NE(request.find("\r\nCache-Control: no-cache\r\n"), std::string::npos) << request;
        EXPECT_NE(request.find("\r\nPragma: no-cache\r\n"), std::string::npos) << request;
        const std::string agentLine = "\r\nUser-Agent: " + c.agent + "\r\n";
        // With an empty agent, the search is for any User-Agent line at all, and none may be
        // found.
        const std::string expected = c.sendsAgent ? agentLine : "\r\nUser-Agent";
        EXPECT_EQ(request.find(expected) != std::string::npos, c.sendsAgent) << request;
    }
}

TEST_F(CurlStreamedDownloadTest, DirectIgnoresTheProxyEnvironmentPreconfiguredUsesIt) {
    loopback::ScriptedServer origin(loopback::Answer{loopback::Send(Ok("origin"))});
    loopback::ScriptedServer proxy(loopback::Answer{loopback::Send(Ok("proxy"))});
    // Both spellings are set empty, so a no_proxy setting from the environment running the tests
    // cannot exempt the loopback servers.
    const ScopedEnv noProxy("no_proxy", "");
    const ScopedEnv noProxyUpper("NO_PROXY", "");
    {
        // Direct must ignore http_proxy even when it points at a port with no server, and the body
        // must come from the origin.
        const ScopedEnv dead("http_proxy",
                             "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()));
        auto transfer = Open(net::Access::Direct)->OpenUrl(origin.Url("/a"));
        ASSERT_NE(transfer, nullptr);
        EXPECT_EQ(ReadAll(*transfer).body, "origin");
    }
    // Preconfigured follows http_proxy, so the proxy server answers and sees the origin's absolute
    // URL in its request line.
    const ScopedEnv live("http_proxy", proxy.Url(""));
    auto transfer = Open(net::Access::Preconfigured)->OpenUrl(origin.Url("/b"));
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(ReadAll(*transfer).body, "proxy");
    ASSERT_EQ(proxy.Requests().size(), 1u);
    EXPECT_TRUE(proxy.Requests()[0].starts_with("GET " + origin.Url("/b") + " "));
}

TEST_F(CurlStreamedDownloadTest, SilentServerFailsAfterTheStallLimit) {
    // A separate instance with one-second limits, so the stall ends this test in seconds.
    auto internet = net::CreateCurlStreamedDownload(net::CurlLimits{.connect = 1s, .stall = 1s});
    loopback::ScriptedServer server(
        loopback::Answer{loopback::Send(Header("200 OK", "Content-Length: 100\r\n") + "some"),
                         loopback::WaitRelease()});
    auto session = internet->OpenSession(net::Access::Direct, {}, stop_.get_token());
    auto transfer = session->OpenUrl(server.Url("/track.mp3"));
    ASSERT_NE(transfer, nullptr);
    const Drained read = ReadAll(*transfer);
    EXPECT_EQ(read.last, net::ReadStatus::Failed);
    EXPECT_EQ(read.body, "some");

    // A header that never comes fails the open the same way.
    loopback::ScriptedServer mute(loopback::Answer{loopback::WaitRelease()});
    // The same session is used, and an answer that never arrives makes OpenUrl return no transfer.
    EXPECT_EQ(session->OpenUrl(mute.Url("/track.mp3")), nullptr);
}

// Runs call on a thread of its own, waits until the server has the request
// and the call waits on the network longer than kPrompt (past curl's own
// short timers after connecting, so only the stop can end the wait early),
// requests the stop, and expects call to return promptly.
template <typename Call>
auto StopWhileBlocked(std::stop_source& stop, const loopback::ScriptedServer& server,
                      std::atomic<std::chrono::milliseconds>& lastWait, Call call) {
    // Reset so that a long wait recorded by an earlier call cannot satisfy the check below.
    lastWait = std::chrono::milliseconds::zero();  // only a wait of this call counts
    // launch::async runs the call on a thread of its own; the future's destructor would wait for
    // it if it never returned.
    auto result = std::async(std::launch::async, std::move(call));
    EXPECT_TRUE(WaitFor([&] { return !server.Requests().empty(); }, kPrompt));
    // Once the call sits in a wait longer than kPrompt, a return within kPrompt after the stop can
    // only come from the stop waking it.
    EXPECT_TRUE(WaitFor([&] { return lastWait.load() > kPrompt; }, kPrompt));
    stop.request_stop();
    EXPECT_EQ(result.wait_for(kPrompt), std::future_status::ready);
    return result.get();
}

TEST_F(CurlStreamedDownloadTest, StopEndsABlockedReadAndEveryLaterCall) {
    loopback::ScriptedServer server(loopback::Answer{
        loopback::Send(Header("200 OK", "Content-Length: 100\r\n")), loopback::WaitRelease()});
    auto session = Open();
    auto transfer = session->OpenUrl(server.Url("/track.mp3"));
    ASSERT_NE(transfer, nullptr);

    // The header promises 100 bytes and nothing follows, so the Read blocks until the stop.
    const net::ReadStatus status = StopWhileBlocked(stop_, server, lastWait_, [&] {
        std::vector<char> buffer(kPiece);
        return transfer->Read(buffer.data(), buffer.size()).status;
    });
    EXPECT_EQ(status, net::ReadStatus::Cancelled);
    char byte = 0;
    // The stop is permanent for this transfer: later reads report Cancelled at once.
    EXPECT_EQ(transfer->Read(&byte, 1).status, net::ReadStatus::Cancelled);
    // The session's token is stopped, so a new open on it also gives nothing.
    EXPECT_EQ(session->OpenUrl(server.Url("/track.mp3")), nullptr);
}

TEST_F(CurlStreamedDownloadTest, StopEndsABlockedOpen) {
    loopback::ScriptedServer server(loopback::Answer{loopback::WaitRelease()});
    auto session = Open();
    // The server accepts and never answers, so OpenUrl blocks while waiting for the header.
    const bool opened = StopWhileBlocked(stop_, server, lastWait_, [&] {
        return session->OpenUrl(server.Url("/track.mp3")) != nullptr;
    });
    EXPECT_FALSE(opened);
}

TEST_F(CurlStreamedDownloadTest, ATrackOnTheIpv6LoopbackArrives) {
    if (!loopback::HasIpv6Loopback()) GTEST_SKIP() << "this machine has no IPv6 loopback (::1)";
    // The binary body checks that nothing is lost or altered over the IPv6 path.
    const std::string body = BinaryBody(20'000);
    loopback::ScriptedServer server(
        [&body](const std::string&) { return loopback::Answer{loopback::Send(Ok(body))}; },
        loopback::Family::V6);
    auto session = Open();
    ASSERT_NE(session, nullptr);
    auto transfer = session->OpenUrl(server.Url("/track.mp3"));
    ASSERT_NE(transfer, nullptr);
    const Drained read = ReadAll(*transfer);
    EXPECT_EQ(read.last, net::ReadStatus::End);
    EXPECT_TRUE(read.body == body) << "got " << read.body.size() << " bytes";
}

}  // namespace
