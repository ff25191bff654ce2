/*
 * Runs the demo service as a child process and checks it over HTTP against the program's own page
 * scanners. Each test starts a fresh service in the fixture and talks to it through an httplib
 * client on its port. Pages are saved to a scratch folder and scanned with ScanResultPage or
 * ScanStationPage into a fresh AppState and ScriptedGui. Tracks are walked frame by frame to prove
 * they are whole MP3 files whose length matches the listed duration, and stations are followed
 * through their playlists to streams. The last tests check SIGTERM handling and a second service
 * that cannot take the port.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/text/Cp1251.h"
#include "radio/PlaylistEntry.h"
#include "radio/StationList.h"
#include "search/ResultPageScan.h"
#include "state/Controls.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedGui.h"
#include "tools/demo-service/DemoServiceProcess.h"

using text::operator""_cp1251;

namespace {

// Length is the frame's whole size in bytes, header included; it is meaningful only when valid is
// true.
struct FrameHeader {
    bool valid = false;
    std::size_t length = 0;
};

// MPEG-1 Layer III frame header at data[at].
FrameHeader ReadFrame(const std::string& data, std::size_t at) {
    static constexpr int kKbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static constexpr int kRates[4] = {44100, 48000, 32000, 0};
    if (at + 4 > data.size()) return {};
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(data[at + i]); };
    // The mask ignores the lowest bit of the second byte, so frames with and without a CRC both
    // pass.
    if (b(0) != 0xFF || (b(1) & 0xFE) != 0xFA) return {};  // sync, MPEG-1, Layer III
    const int kbps = kKbps[b(2) >> 4], rate = kRates[(b(2) >> 2) & 3];
    if (kbps == 0 || rate == 0) return {};
    // At 128 kbps and 44100 Hz: 144 * 128000 / 44100 gives 417 in integer division, plus 1 when
    // the padding bit is set.
    return {true, static_cast<std::size_t>(144 * kbps * 1000 / rate + ((b(2) >> 1) & 1))};
}

// Walks the frames from the start; the count of whole frames, 0 when one is broken.
std::size_t CountFrames(const std::string& mp3) {
    std::size_t at = 0, frames = 0;
    while (at < mp3.size()) {
        const FrameHeader frame = ReadFrame(mp3, at);
        // One broken header fails the whole file rather than giving a partial count.
        if (!frame.valid) return 0;
        at += frame.length;
        ++frames;
    }
    // A last frame running past the end leaves at beyond the size, which also counts as broken.
    return at == mp3.size() ? frames : 0;
}

class DemoServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A service that failed to start or to report its port stops the test here.
        ASSERT_TRUE(service_.running());
        // A sanitizer build makes a track slowly; its first byte may take a while.
        client_.set_read_timeout(std::chrono::seconds(30));
    }

    DemoServiceProcess service_;
    httplib::Client client_{"127.0.0.1", service_.port()};
    ScratchFolder scratch_{"demo-service"};
    const std::filesystem::path folder_ = scratch_.path();
};

TEST_F(DemoServiceTest, ResultPageScansIntoTitledRowsWhoseTracksAreWholeMp3Files) {
    const auto page = client_.Get("/gsearch.php?section=audio&q=Depeche%20Mode%20Remix&name=1");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200);
    const std::string path = (folder_ / "audio.txt").string();
    std::ofstream(path, std::ios::binary) << page->body;

    AppState app;
    ScriptedGui gui;
    const ScanCounts counts = ScanResultPage(app, gui, path);
    ASSERT_GE(counts.rows, 20);
    // Every row must have yielded both a URL and a title.
    EXPECT_EQ(counts.urls, counts.rows);
    EXPECT_EQ(counts.titles, counts.rows);
    bool cyrillic = false;
    for (int i = 0; i < counts.rows; ++i) {
        const std::string& title = app.trackTitles[i];
        EXPECT_EQ(title.find_first_of("<>&~"), std::string::npos) << title;
        cyrillic = cyrillic || title == std::string("Белые ночи - «Тихая гавань»"_cp1251);
    }
    EXPECT_TRUE(cyrillic);
    // Matches come first; a matching last word is marked and cleaned to a space.
    EXPECT_NE(app.trackTitles[0].find("  Remix"), std::string::npos) << app.trackTitles[0];

    // The stream URL's path part, as the content server sees it.
    const std::string& url = app.trackUrls[0];
    // Everything from "/u" on, so the same path can be asked of the local service whatever host
    // the URL names.
    const std::string trackPath = url.substr(url.find("/u"));
    // A range request must answer 206 with exactly the first 1024 bytes, starting on a frame
    // header.
    httplib::Headers range = {{"Range", "bytes=0-1023"}};
    const auto head = client_.Get(trackPath.c_str(), range);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 206);
    EXPECT_EQ(head->body.size(), 1024u);
    EXPECT_TRUE(ReadFrame(head->body, 0).valid);

    const auto whole = client_.Get(trackPath.c_str());
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->get_header_value("Content-Type"), "audio/mpeg");
    EXPECT_EQ(whole->body.substr(0, 1024), head->body);
    // Each frame holds 1152 samples at 44100 Hz: 1000 frames give about 26.12 seconds.
    const double seconds = CountFrames(whole->body) * 1152 / 44100.0;
    const std::string duration = gui.control(ui::TrackList).rows[0].column1;  // m:ss
    // "3:07" gives 3 * 60 + 7 = 187 seconds.
    const int listed = std::stoi(duration) * 60 + std::stoi(duration.substr(duration.find(':') + 1));
    EXPECT_NEAR(seconds, listed, 0.5);

    EXPECT_EQ(client_.Get("/u1/audio/nothing.mp3")->status, 404);
}

TEST_F(DemoServiceTest, GenrePageLeadsToAPlaylistAndAPacedStation) {
    const auto genre = client_.Get("/by_genre/Jazz");
    ASSERT_TRUE(genre);
    const auto link = genre->body.find("<p>[ <a href=\"");
    ASSERT_NE(link, std::string::npos);
    EXPECT_NE(genre->body.find("<span class=\"name\"><a href=\"#\" onclick=\"listen("), std::string::npos);
    const std::string playlistPath =
        genre->body.substr(link + 14, genre->body.find('"', link + 14) - link - 14);

    const auto playlist = client_.Get(playlistPath.c_str());
    ASSERT_TRUE(playlist);
    const std::string first = playlist->body.substr(0, playlist->body.find_first_of("\r\n"));
    // rfind at position 0 tests that the line starts with the service's stream address.
    ASSERT_EQ(first.rfind(service_.baseUrl() + "/stream/", 0), 0u) << first;

    std::string received, icyName;
    const auto stream = client_.Get(
        first.substr(service_.baseUrl().size()).c_str(),
        [&](const httplib::Response& res) {
            icyName = res.get_header_value("icy-name");
            return true;
        },
        [&](const char* data, std::size_t size) {
            received.append(data, size);
            // Returning false ends the transfer once 20000 bytes have come, so an endless station
            // stream still ends the test.
            return received.size() < 20000;  // a little more than the head start
        });
    EXPECT_FALSE(icyName.empty());
    EXPECT_GE(received.size(), 20000u);
    EXPECT_TRUE(ReadFrame(received, 0).valid);
}

// Splits on CRLF; a trailing CRLF adds no empty line, and a last line without one is still kept.
std::vector<std::string> CrLfLines(const std::string& body) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < body.size();) {
        const std::size_t end = body.find("\r\n", at);
        lines.push_back(body.substr(at, end - at));
        at = end == std::string::npos ? body.size() : end + 2;
    }
    return lines;
}

TEST_F(DemoServiceTest, AGenreOffersABareAddressAPlsAndAnM3uPlaylist) {
    const auto genre = client_.Get("/by_genre/Ambient");
    ASSERT_TRUE(genre);
    const std::string path = (folder_ / "Spisok.txt").string();
    std::ofstream(path, std::ios::binary) << genre->body;
    AppState app;
    ScriptedGui gui;
    ASSERT_EQ(ScanStationPage(app, gui, path), 3);
    EXPECT_EQ(gui.ListRowCount(ui::TrackList), 3);

    struct Expected {
        std::string link, head, type;
    };
    // Ambient's stations are numbers 0 to 2, one of each playlist style; station 0's link ends in
    // .pls but serves the bare address.
    const Expected expected[] = {
        {"/station/0.pls", service_.baseUrl() + "/stream/0\r\n", "audio/x-scpls"},
        {"/station/1.pls",
         "[playlist]\r\nNumberOfEntries=1\r\nFile1=" + service_.baseUrl() + "/stream/1\r\nTitle1=",
         "audio/x-scpls"},
        {"/station/2.m3u", "#EXTM3U\r\n#EXTINF:-1,", "audio/x-mpegurl"},
    };
    for (int i = 0; i < 3; ++i) {
        const Expected& e = expected[i];
        ASSERT_EQ(app.stationLinks[i], e.link);
        const auto playlist = client_.Get(e.link.c_str());
        ASSERT_TRUE(playlist);
        ASSERT_EQ(playlist->status, 200) << e.link;
        EXPECT_EQ(playlist->get_header_value("Content-Type"), e.type);
        EXPECT_EQ(playlist->body.substr(0, e.head.size()), e.head);
        EXPECT_EQ(StreamAddressOf(CrLfLines(playlist->body)),
                  service_.baseUrl() + "/stream/" + std::to_string(i));
    }
    // Only the address the page links to is served.
    EXPECT_EQ(client_.Get("/station/2.pls")->status, 404);
    EXPECT_EQ(client_.Get("/station/99.pls")->status, 404);
}

TEST_F(DemoServiceTest, StopsOnSigtermWithStatusZero) {
    // Stop returns true only when the service exited with status zero in time.
    EXPECT_TRUE(service_.Stop());
    EXPECT_FALSE(service_.running());
}

TEST_F(DemoServiceTest, ASecondServiceOnATakenPortEndsAloneAndTheFirstGoesOn) {
    // Its end is reaped with a failed status; forgetting the pid then must not
    // turn the last resort of the destructor into a signal for every process.
    {
        // The second service must fail to bind and be reaped when it goes out of scope; the first
        // must still answer afterwards.
        const DemoServiceProcess second(service_.port());
        EXPECT_FALSE(second.running());
    }
    EXPECT_TRUE(service_.running());
    const auto page = client_.Get("/by_genre/Jazz");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
}

}  // namespace
