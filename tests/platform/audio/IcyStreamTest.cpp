// Stations that put what plays now between their audio (ICY metadata): the
// titles reach ChannelGetTags in turn and never the decoder, and a station
// that breaks off inside a block ends its stream.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>

#include "platform/audio/engine/IcyMetadata.h"
#include "platform/audio/engine/UrlDecoder.h"
#include "platform/text/Cp1251.h"
#include "tests/platform/audio/EngineTesting.h"
#include "tests/support/LoopbackServers.h"

namespace audio::testing {
namespace {

using namespace std::chrono_literals;
using text::operator""_cp1251;

// Audio bytes between two blocks; Head announces it as icy-metaint and Interleave cuts at it, so a
// change here moves both.
constexpr std::size_t kMetaInt = 8000;  // half a second of 128 kbit/s

// A metadata block: its length byte, then text padded with NULs to a multiple of 16.
std::string Block(const std::string& text, std::size_t padTo = 0) {
    std::string body = text;
    // Rounds up to whole 16-byte units: an 18-byte text becomes 32 bytes, and an empty text stays
    // at 0 bytes, leaving only a zero length byte, the block that carries nothing new.
    body.resize(std::max(padTo, (text.size() + 15) / 16 * 16), '\0');
    // The length byte counts 16-byte units, so padTo 4080 gives 255, the largest block one byte
    // can announce.
    return static_cast<char>(body.size() / 16) + body;
}

// A response head in the ICY form, always with the long cookie; metadata chooses whether blocks
// are promised.
std::string Head(bool metadata) {
    // An 18 KB cookie, as real servers send: the stream must still open.
    std::string head =
        "ICY 200 OK\r\nicy-name: Loopback\r\ncontent-type: audio/mpeg\r\n"
        "Set-Cookie: session=" +
        std::string(18000, 'c') + "\r\n";
    // Without this header the body is plain audio, which is how /plain and /cutplain serve the
    // reference bytes in the second test.
    if (metadata) head += "icy-metaint: " + std::to_string(kMetaInt) + "\r\n";
    return head + "\r\n";
}

// The audio in kMetaInt pieces, each followed by its block (an empty one past
// the list); the last, shorter piece by nothing.
std::vector<std::string> Interleave(const std::string& audio,
                                    const std::vector<std::string>& blocks) {
    std::vector<std::string> pieces;
    // For 20000 bytes of audio and two blocks: 8000 bytes plus the first block, 8000 plus the
    // second, then 4000 bytes bare.
    for (std::size_t at = 0, i = 0; at < audio.size(); at += kMetaInt, ++i) {
        std::string piece = audio.substr(at, kMetaInt);
        // Only a full interval is followed by a block; past the list a single zero byte stands for
        // an empty one.
        if (piece.size() == kMetaInt) piece += i < blocks.size() ? blocks[i] : std::string(1, '\0');
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// Each path answers its first request only; every later one (a reconnect) is
// refused, so a stream that ends stays ended.
class Station {
public:
    // A request matches a path only when a space follows it, so /cut never takes the answer meant
    // for /cutplain.
    explicit Station(std::map<std::string, loopback::Answer> answers,
                     loopback::Family family = loopback::Family::V4)
        : answers_(std::move(answers)),
          server_(
              [this](const std::string& request) {
                  // The lock keeps the find-and-empty below in one piece if requests arrive
                  // together.
                  std::lock_guard lock(mutex_);
                  for (auto& [path, answer] : answers_)
                      if (request.starts_with("GET " + path + " ") && !answer.empty())
                          return std::exchange(answer, {});
                  return loopback::Answer{loopback::Send("HTTP/1.0 404 Not Found\r\n\r\n")};
              },
              family) {}
    std::string Url(const std::string& path) const { return server_.Url(path); }
    std::vector<std::string> Requests() const { return server_.Requests(); }

private:
    std::mutex mutex_;
    std::map<std::string, loopback::Answer> answers_;  // guarded by mutex_
    loopback::ScriptedServer server_;                  // last: stops before the answers go
};

// Every sample a URL decodes to, read as fast as it comes.
std::vector<std::int16_t> DecodeAll(const std::string& url, DecodeResult& last) {
    std::string error;
    auto decoder = OpenUrlDecoder(url, 44100, 5000ms, ReconnectPolicy{},
                                  std::make_shared<NetworkGuard>(), error);
    // Checked rather than asserted, as the function must return a value; a failed open gives no
    // samples.
    EXPECT_NE(decoder, nullptr) << url << ": " << error;
    std::vector<std::int16_t> samples;
    if (!decoder) return samples;
    PcmChunk chunk;
    // Stops at the first result other than Data and leaves it in last, so callers can check that
    // it was End.
    while ((last = decoder->Read(chunk)) == DecodeResult::Data)
        samples.insert(samples.end(), chunk.samples.begin(), chunk.samples.end());
    return samples;
}

class IcyStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (Audio().empty()) GTEST_SKIP() << "libmp3lame encoder missing";
    }
    // Bare MP3 frames, 3.5 s of them.
    static const std::string& Audio() {
        // Encoded once for every test of the fixture; SetUp skips when this comes back empty.
        static const std::string bytes = SineMp3({.seconds = 3.5}, 128000, true);
        return bytes;
    }
};

TEST_F(IcyStreamTest, TitlesFollowTheStationInTurn) {
    // Sent as Windows-1251 bytes, while the expected title below is UTF-8, so the engine has to
    // convert.
    const std::string cyrillic = "StreamTitle='Кино - Группа крови';"_cp1251;
    // Block("") is a lone length byte of 0, and the Cyrillic block is padded to the 4080-byte
    // maximum.
    const std::vector<std::string> blocks = {
        Block("StreamTitle='First Artist - First Song';StreamUrl='';"),
        Block(""),  // nothing new: the title stays
        Block(cyrillic, 4080),
        Block("StreamTitle='Sigur Rós - Hoppípolla';"),
        Block("StreamTitle='Rock 'n' Roll Band - It's Only Rock 'n' Roll';"),
    };
    const std::vector<std::string> pieces = Interleave(Audio(), blocks);
    // The head goes out with the first piece; each later piece, half a second of audio, follows a
    // 400 ms pause, so the data keeps a little ahead of playback while each title lasts long
    // enough for the polling below to see it.
    loopback::Answer answer{loopback::Send(Head(true) + pieces[0])};
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        answer.push_back(loopback::Pause(400ms));
        answer.push_back(loopback::Send(pieces[i]));
    }
    Station station({{"/live", answer}});
    auto engine = SilentEngine();
    const Handle h = engine->StreamCreateUrl(station.Url("/live"));
    ASSERT_NE(0u, h);
    EXPECT_EQ(engine->ChannelGetTags(h), "") << "nothing read yet";
    ASSERT_TRUE(engine->ChannelPlay(h, false));

    std::vector<std::string> seen;
    // Records a title only when it differs from the last one recorded. It ends once four are seen
    // and the stream has stopped, which it does because the Station refuses the reconnect.
    WaitFor(
        [&] {
            const std::string title = engine->ChannelGetTags(h);
            if (!title.empty() && (seen.empty() || seen.back() != title)) seen.push_back(title);
            return seen.size() >= 4 && engine->ChannelIsActive(h) == Stopped;
        },
        8s);
    // StreamUrl is dropped from the first block, and the quotes inside the last title are kept.
    EXPECT_EQ(seen, (std::vector<std::string>{"First Artist - First Song", "Кино - Группа крови",
                                              "Sigur Rós - Hoppípolla",
                                              "Rock 'n' Roll Band - It's Only Rock 'n' Roll"}));
    const std::vector<std::string> requests = station.Requests();
    ASSERT_FALSE(requests.empty());
    // The first request must ask the station for blocks.
    EXPECT_NE(requests.front().find("Icy-MetaData: 1\r\n"), std::string::npos) << requests.front();
}

TEST_F(IcyStreamTest, BlocksNeverReachTheDecoderAndACutBlockEndsTheStream) {
    // The third block is a 4080-byte filler with no StreamTitle key, and the fourth carries a
    // StreamUrl; none of their bytes may reach the decoder.
    const std::vector<std::string> blocks = {
        Block("StreamTitle='One';"), Block(""), Block(std::string(4070, 'x') + "';", 4080),
        Block("StreamTitle='Two';StreamUrl='http://example.invalid/';")};
    std::string icy = Head(true);
    for (const std::string& piece : Interleave(Audio(), blocks)) icy += piece;
    // The length byte promises 16 bytes; the station closes after 8.
    const std::string cut = Head(true) + Audio().substr(0, kMetaInt) + "\x01StreamTi";
    // /cutplain holds the same first interval as /cut without the metadata, as the reference for
    // what /cut decodes.
    Station station({{"/icy", {loopback::Send(icy)}},
                     {"/plain", {loopback::Send(Head(false) + Audio())}},
                     {"/cut", {loopback::Send(cut)}},
                     {"/cutplain", {loopback::Send(Head(false) + Audio().substr(0, kMetaInt))}}});

    DecodeResult last{};
    const std::vector<std::int16_t> plain = DecodeAll(station.Url("/plain"), last);
    // Three seconds of two-channel samples at 44100, so most of the 3.5 s decoded.
    ASSERT_GT(plain.size(), 44100u * 2 * 3);
    // Equal samples mean no block byte was fed to the decoder.
    EXPECT_EQ(DecodeAll(station.Url("/icy"), last), plain);
    EXPECT_EQ(last, DecodeResult::End);

    const auto started = std::chrono::steady_clock::now();
    const std::vector<std::int16_t> beforeCut = DecodeAll(station.Url("/cut"), last);
    EXPECT_EQ(last, DecodeResult::End);
    // The bound sits below the 5000 ms timeout given in DecodeAll, so waiting out that timeout for
    // the missing bytes would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_EQ(beforeCut, DecodeAll(station.Url("/cutplain"), last));
}

TEST_F(IcyStreamTest, AStationOverIpv6) {
    if (!loopback::HasIpv6Loopback()) GTEST_SKIP() << "this machine has no IPv6 loopback (::1)";
    const std::vector<std::string> pieces = Interleave(Audio(), {Block("StreamTitle='Over Six';")});
    std::string body = Head(true);
    for (const std::string& piece : pieces) body += piece;
    Station station({{"/six", {loopback::Send(body)}}}, loopback::Family::V6);
    auto engine = SilentEngine();
    const std::string url = station.Url("/six");
    ASSERT_EQ(url.rfind("http://[::1]:", 0), 0u);
    const Handle h = engine->StreamCreateUrl(url);
    ASSERT_TRUE(engine->ChannelPlay(h, false));
    EXPECT_TRUE(WaitFor([&] { return engine->ChannelGetTags(h) == "Over Six"; }, 3s));
    EXPECT_TRUE(WaitFor([&] { return engine->ChannelIsActive(h) == Playing; }, 3s));
    const std::vector<std::string> requests = station.Requests();
    ASSERT_FALSE(requests.empty());
    const std::string host = "Host: [::1]:" + url.substr(13, url.find('/', 13) - 13) + "\r\n";
    EXPECT_NE(requests.front().find(host), std::string::npos) << requests.front();
}

struct TitleCase {
    const char* name;
    std::string block;
    // nullopt when the block has no StreamTitle pair, and an empty string when the title is set to
    // nothing.
    std::optional<std::string> title;
};

TEST(IcyStreamTitle, ReadsTheTitleOfABlock) {
    const std::string longTitle(2000, 'a');
    const std::string cyrillicLong = std::string(600, '\xC0');  // 1,200 bytes once in UTF-8
    const std::vector<TitleCase> cases = {
        {"plain", "StreamTitle='Song';", "Song"},
        {"padding and other keys", std::string("StreamUrl='x';StreamTitle='Song';\0\0\0", 36),
         "Song"},
        {"no title", "StreamUrl='http://x/';", std::nullopt},
        {"empty block", "", std::nullopt},
        {"title cleared", "StreamTitle='';", ""},
        {"quote inside", "StreamTitle='Rock 'n' Roll';", "Rock 'n' Roll"},
        {"no closing semicolon", "StreamTitle='Song'", "Song"},
        {"never closed", "StreamTitle='Song", "Song"},
        {"key not at a pair's start", "XStreamTitle='Song';", std::nullopt},
        {"controls removed, blanks trimmed", "StreamTitle=' A\t-\x01 B\x7F ';", "A- B"},
        {"Windows-1251", "StreamTitle='\xCA\xE8\xED\xEE';", "Кино"},
        {"overlong UTF-8 is not UTF-8", "StreamTitle='\xC0\xAF';", "АЇ"},
        {"C1 controls in UTF-8", "StreamTitle='a\xC2\x85z';", "az"},
        {"cut to 1 KiB", "StreamTitle='" + longTitle + "';", std::string(1024, 'a')},
        {"cut at a character's edge", "StreamTitle='" + cyrillicLong + "';",
         [] {
             // 512 two-byte characters make the 1024 bytes: the cut of the 1200-byte title falls
             // between characters, not inside one.
             std::string s;
             for (int i = 0; i < 512; ++i) s += "А";
             return s;
         }()},
    };
    for (const TitleCase& c : cases) EXPECT_EQ(IcyStreamTitle(c.block), c.title) << c.name;
}

}  // namespace
}  // namespace audio::testing
