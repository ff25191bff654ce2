#include "platform/net/socket/HttpResponseParser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using net::HttpOutcome;
using net::HttpParserLimits;
using net::HttpResponseParser;

// Small bounds so the bound cases stay short enough to split at every byte.
constexpr HttpParserLimits kSmall{.headerSection = 160, .headerLine = 48, .body = 24};

struct Case {
    const char* name;
    std::string answer;
    HttpOutcome outcome;  // after the last byte and then the end of the connection
    std::string body;
};

const std::string kLongLine = "X-Long: " + std::string(60, 'a') + "\r\n";

const std::vector<Case> kCases = {
    {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", HttpOutcome::kComplete,
     "hello"},
    {"length ignores bytes past it", "HTTP/1.1 200 OK\r\ncontent-length: 3\r\n\r\nabcdef",
     HttpOutcome::kComplete, "abc"},
    {"zero length", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", HttpOutcome::kComplete, ""},
    {"chunked with extensions, trailers and upper hex",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
     "4;name=value\r\nWiki\r\nA \r\npedia in\r\n\r\n0\r\nX-Trailer: 1\r\n\r\n",
     HttpOutcome::kComplete, "Wikipedia in\r\n"},
    {"chunked lower hex",
     "HTTP/1.1 200 OK\r\nTRANSFER-ENCODING: Chunked\r\n\r\nb\r\nhello world\r\n0\r\n\r\n",
     HttpOutcome::kComplete, "hello world"},
    {"until close", "HTTP/1.0 200 OK\r\nServer: x\r\n\r\nline1\nline2", HttpOutcome::kComplete,
     "line1\nline2"},
    {"302 keeps its own body",
     "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 4\r\n\r\nhere",
     HttpOutcome::kComplete, "here"},
    {"404 rejected", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope",
     HttpOutcome::kRejected, ""},
    {"500 rejected", "HTTP/1.1 500 Internal Server Error\r\n\r\nboom", HttpOutcome::kRejected, ""},
    {"200 only in the reason", "HTTP/1.1 404 Not 200\r\n\r\nnope", HttpOutcome::kRejected, ""},
    {"2000 is no 200", "HTTP/1.1 2000 OK\r\n\r\nnope", HttpOutcome::kRejected, ""},
    {"garbage status line", "\x01\x02garbage\r\n\r\nbody", HttpOutcome::kRejected, ""},
    {"cut in the status line", "HTTP/1.1 20", HttpOutcome::kFailed, ""},
    {"cut in the header", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", HttpOutcome::kFailed, ""},
    {"cut before the length", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf",
     HttpOutcome::kCut, "half"},
    {"cut mid-chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n9\r\ndef",
     HttpOutcome::kCut, "abcdef"},
    {"unparsable chunk size",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\nzz\r\ncd\r\n0\r\n\r\n",
     HttpOutcome::kCut, "ab"},
    {"chunk longer than announced",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabcd\r\n0\r\n\r\n",
     HttpOutcome::kCut, "ab"},
    {"enormous length, short body",
     "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999999\r\n\r\nshort",
     HttpOutcome::kCut, "short"},
    {"enormous chunk size, short body",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFFFFFFFFF\r\nshort",
     HttpOutcome::kCut, "short"},
    {"length and chunked: chunked wins",
     "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nTransfer-Encoding: "
     "chunked\r\n\r\n5\r\nabcde\r\n0\r\n\r\n",
     HttpOutcome::kComplete, "abcde"},
    {"ICY", "ICY 200 OK\r\nicy-name: x\r\n\r\nstream", HttpOutcome::kComplete, "stream"},
    {"LF only", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", HttpOutcome::kComplete, "ok"},
    {"LF-only chunks", "HTTP/1.1 200 OK\nTransfer-Encoding: chunked\n\n2\nok\n0\n\n",
     HttpOutcome::kComplete, "ok"},
    {"folded header",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding:\r\n\tchunked\r\n\r\n1\r\nx\r\n0\r\n\r\n",
     HttpOutcome::kComplete, "x"},
    {"blank-valued header", "HTTP/1.1 200 OK\r\nX-Empty:   \r\nContent-Length: 1\r\n\r\nz",
     HttpOutcome::kComplete, "z"},
    {"blank length is no length", "HTTP/1.1 200 OK\r\nContent-Length: \r\n\r\nall of it",
     HttpOutcome::kComplete, "all of it"},
    {"header line too long", "HTTP/1.1 200 OK\r\n" + kLongLine + "\r\nbody", HttpOutcome::kFailed,
     ""},
    // 48 bytes before the CR: the bound exactly, wherever a read ends.
    {"header line at the bound", "HTTP/1.1 200 OK\r\nX-Edge: " + std::string(40, 'e') + "\r\n\r\nok",
     HttpOutcome::kComplete, "ok"},
    {"header line one past the bound",
     "HTTP/1.1 200 OK\r\nX-Edge: " + std::string(41, 'e') + "\r\n\r\nok", HttpOutcome::kFailed, ""},
    {"chunk size line at the bound",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2;" + std::string(46, 'x') +
         "\r\nok\r\n0\r\n\r\n",
     HttpOutcome::kComplete, "ok"},
    {"chunk size line one past the bound",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2;" + std::string(47, 'x') +
         "\r\nok\r\n0\r\n\r\n",
     HttpOutcome::kCut, ""},
    {"a lone CR at the bound is counted once more follows",
     "HTTP/1.1 200 OK\r\nX-Edge: " + std::string(40, 'e') + "\rz\r\n\r\nok", HttpOutcome::kFailed,
     ""},
    {"header section too long",
     "HTTP/1.1 200 OK\r\n" + std::string(5, '\0') +
         "A: 1234567890123456789012345678901234\r\nB: 1234567890123456789012345678901234\r\n"
         "C: 1234567890123456789012345678901234\r\nD: 1234567890123456789012345678901234\r\n\r\nx",
     HttpOutcome::kFailed, ""},
    {"body over the bound stops there", "HTTP/1.1 200 OK\r\n\r\n" + std::string(40, 'b'),
     HttpOutcome::kCut, std::string(24, 'b')},
    {"chunks over the bound stop there",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n14\r\n" + std::string(20, 'c') +
         "\r\n14\r\n" + std::string(20, 'd') + "\r\n0\r\n\r\n",
     HttpOutcome::kCut, std::string(20, 'c') + std::string(4, 'd')},
};

}  // namespace

namespace net {
void PrintTo(HttpOutcome outcome, std::ostream* out) {
    constexpr const char* kNames[] = {"pending", "complete", "cut", "rejected", "failed"};
    *out << kNames[static_cast<int>(outcome)];
}
}  // namespace net

namespace {

struct Result {
    HttpOutcome outcome;
    std::string body;
};

Result Parse(const std::vector<std::string_view>& pieces) {
    std::string body;
    HttpResponseParser parser(
        [&body](std::string_view bytes) {
            body.append(bytes);
            return true;
        },
        kSmall);
    for (const auto piece : pieces) parser.Feed(piece);
    parser.Finish();
    return {parser.outcome(), body};
}

TEST(HttpResponseParserTest, EveryCaseWholeAndSplitAtEveryByte) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string_view answer(c.answer);
        const Result whole = Parse({answer});
        EXPECT_EQ(whole.outcome, c.outcome);
        EXPECT_EQ(whole.body, c.body);
        for (std::size_t at = 0; at <= answer.size(); ++at) {
            const Result split = Parse({answer.substr(0, at), answer.substr(at)});
            ASSERT_EQ(split.outcome, c.outcome) << "split at " << at;
            ASSERT_EQ(split.body, c.body) << "split at " << at;
        }
        std::vector<std::string_view> bytes;
        for (std::size_t i = 0; i < answer.size(); ++i) bytes.push_back(answer.substr(i, 1));
        const Result bytewise = Parse(bytes);
        EXPECT_EQ(bytewise.outcome, c.outcome) << "byte by byte";
        EXPECT_EQ(bytewise.body, c.body) << "byte by byte";
    }
}

TEST(HttpResponseParserTest, DefaultBoundsOfTheHeader) {
    const auto outcome = [](const std::string& answer) {
        HttpResponseParser parser([](std::string_view) { return true; });
        parser.Feed(answer);
        parser.Finish();
        return parser.outcome();
    };
    const auto header = [](std::size_t bytes) {  // one line of that many bytes
        return "X-Big: " + std::string(bytes - 7, 'a') + "\r\n";
    };
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    // A long cookie or Link header, as real servers send.
    EXPECT_EQ(outcome(ok + header(18 * 1000) + "\r\n"), HttpOutcome::kComplete);
    EXPECT_EQ(outcome(ok + header(100 * 1024) + "\r\n"), HttpOutcome::kComplete);
    EXPECT_EQ(outcome(ok + header(100 * 1024 + 1) + "\r\n"), HttpOutcome::kFailed);

    // Two lines at the bound fit the section; a third passes it.
    std::string many = ok;
    for (int i = 0; i < 2; ++i) many += header(100 * 1024);
    EXPECT_EQ(outcome(many + "\r\n"), HttpOutcome::kComplete);
    EXPECT_EQ(outcome(many + header(100 * 1024) + "\r\n"), HttpOutcome::kFailed);

    // A header that never ends fails as soon as it passes the bound.
    HttpResponseParser endless([](std::string_view) { return true; });
    endless.Feed("HTTP/1.1 200 OK\r\n");
    for (int i = 0; i < 100 && !endless.done(); ++i) endless.Feed("X: y\r\n");
    EXPECT_FALSE(endless.done());
    for (int i = 0; i < 60000 && !endless.done(); ++i) endless.Feed("X: y\r\n");
    EXPECT_EQ(endless.outcome(), HttpOutcome::kFailed);
}

TEST(HttpResponseParserTest, RejectedAnswerHandsOutNothingAndRefusedWriteFails) {
    int writes = 0;
    HttpResponseParser rejected([&writes](std::string_view) { return ++writes, true; });
    rejected.Feed("HTTP/1.1 403 Forbidden\r\nContent-Length: 3\r\n\r\nabc");
    EXPECT_EQ(rejected.outcome(), HttpOutcome::kRejected);
    EXPECT_EQ(writes, 0);

    HttpResponseParser refused([](std::string_view) { return false; });
    refused.Feed("HTTP/1.1 200 OK\r\n\r\nabc");
    EXPECT_EQ(refused.outcome(), HttpOutcome::kFailed);
    EXPECT_FALSE(refused.succeeded());
}

TEST(HttpResponseParserTest, OnlyACloseDelimitedBodyEndsWhenTheConnectionGoesQuiet) {
    HttpResponseParser untilClose([](std::string_view) { return true; });
    untilClose.Feed("HTTP/1.1 200 OK\r\n");
    EXPECT_TRUE(untilClose.InHeader());
    untilClose.Feed("\r\nabc");
    EXPECT_TRUE(untilClose.InBodyUntilClose());

    HttpResponseParser withLength([](std::string_view) { return true; });
    withLength.Feed("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc");
    EXPECT_FALSE(withLength.InBodyUntilClose());
    EXPECT_FALSE(withLength.InHeader());
}

}  // namespace
