/*
 * Checks the two steps that start a station: ReadPlaylistUrl fetches a playlist and gives the
 * first address in it, and PlayStation uses that address to replace the playing stream and titles
 * the main window from the selected row. The playlist cases cover a bare address list, where the
 * first line wins, a PLS file's File1 entry, an M3U's first address after its # lines, a leading
 * byte order mark, a NUL that ends the text, and a first line that is not an address, which comes
 * back exactly as it is.
 */
#include "radio/StationPlayback.h"

#include <optional>

#include "tests/radio/RadioFixture.h"

using text::operator""_cp1251;

namespace {

using Log = std::vector<std::string>;
const std::string kPlaylistUrl = "http://directory/station/1.pls";

struct PlaylistFileCase {
    const char* name;
    std::optional<std::string> served;  // none: the fetch fails
    std::string expected;
};

class PlaylistFile : public RadioFixture, public ::testing::WithParamInterface<PlaylistFileCase> {};

TEST_P(PlaylistFile, GivesTheAddressOfTheFetchedPlaylistOnly) {
    const PlaylistFileCase& c = GetParam();
    // A stale Temp.pls: the failed-fetch case still gives an empty address, so this older file is
    // never read.
    WriteFile("Temp.pls", "http://older-station/stream\r\n");  // left by an earlier station
    if (c.served) radioDirectory.Serve(kPlaylistUrl, *c.served);

    // Every case makes exactly one request, including the empty and the failing ones.
    EXPECT_EQ(ReadPlaylistUrl(radioDirectory, kPlaylistUrl), c.expected);
    EXPECT_EQ(radioDirectory.requests(), Log{kPlaylistUrl});
}

INSTANTIATE_TEST_SUITE_P(
    Playlists, PlaylistFile,
    ::testing::Values(
        PlaylistFileCase{"FailedFetchLeavesTheOlderFileUnread", std::nullopt, ""},
        PlaylistFileCase{"EmptyFile", "", ""},
        PlaylistFileCase{"BareAddress", "http://h:8000/live\r\nhttp://h:8000/backup\r\n",
                         "http://h:8000/live"},
        PlaylistFileCase{"BareAddressWithoutLineEnd", "http://h/live", "http://h/live"},
        PlaylistFileCase{"BareAddressAfterAByteOrderMark", "\xEF\xBB\xBFhttp://h/live\r\n",
                         "http://h/live"},
        PlaylistFileCase{"Pls",
                         "[playlist]\r\nNumberOfEntries=1\r\nFile1=http://h/pls\r\nTitle1=X\r\n"
                         "Length1=-1\r\nVersion=2\r\n",
                         "http://h/pls"},
        PlaylistFileCase{"M3u", "#EXTM3U\r\n#EXTINF:-1,X\r\nhttp://h/m3u\r\n", "http://h/m3u"},
        PlaylistFileCase{"GarbageFirstLine", "<html>oops</html>\nhttp://h/s\n",
                         "<html>oops</html>"},
        PlaylistFileCase{"EndsAtNul", std::string("http://h/a\0junk", 15), "http://h/a"}),
    [](const auto& info) { return std::string(info.param.name); });

class StationPlayback : public RadioFixture {
protected:
    const std::string& title() { return gui.window(ui::MainWindow).title; }
};

TEST_F(StationPlayback, ReplacesTheStreamAndTitlesItWithoutArmingTheAdvance) {
    radioDirectory.Serve(kPlaylistUrl, "#EXTM3U\r\n#EXTINF:-1,Name\r\nhttp://h/live\r\n");
    app.stream = audio.StreamCreateUrl("http://search-result");
    app.volumeGain = 0.25f;
    app.trackStarted = 0;
    app.sourceKind = 1;
    gui.ListAppend(ui::TrackList, "Радио «Туман»"_cp1251);
    gui.ListAppend(ui::TrackList, "123456789012345678901234567890");
    gui.ListSelect(ui::TrackList, 1);
    audio.ClearLog();

    PlayStation(app, platform, kPlaylistUrl);

    // The old stream 1 is freed before the new one is made, so the new handle is 2; the last call
    // passes volumeGain 0.25 for that handle.
    EXPECT_EQ(audio.log(), (Log{"StreamFree 1", "StreamCreateUrl http://h/live", "ChannelPlay 2",
                                "ChannelSetAttribute 2 2 0.25"}));
    EXPECT_EQ(app.stream, 2u);
    // The selected 30-digit row is cut to its first 20 bytes, then "..." is added.
    EXPECT_EQ(title(), "12345678901234567890...");
    EXPECT_EQ(app.workText, title());
    // trackStarted stays 0 and sourceKind stays 1, so starting a station leaves both as they were.
    EXPECT_EQ(app.trackStarted, 0);
    EXPECT_EQ(app.sourceKind, 1);

    // A short name is kept whole.
    gui.ListSelect(ui::TrackList, 0);
    PlayStation(app, platform, kPlaylistUrl);
    // In Windows-1251 each of these 13 characters is one byte, under the 20-byte cut, so the whole
    // name is kept.
    EXPECT_EQ(title(), std::string("Радио «Туман»..."_cp1251));
}

TEST_F(StationPlayback, AFailedFetchTriesTheEmptyAddressAndStillSetsTheTitle) {
    WriteFile("Temp.pls", "http://older-station/stream\r\n");
    app.stream = audio.StreamCreateUrl("http://playing");
    gui.ListAppend(ui::TrackList, "Jazz FM");
    gui.ListSelect(ui::TrackList, 0);
    audio.ClearLog();

    PlayStation(app, platform, kPlaylistUrl);

    // The failed fetch gives an empty address, which yields handle 0; PlayStation still plays and
    // sets the volume on handle 0, using 0.5 because this test leaves the gain unset.
    EXPECT_EQ(audio.log(), (Log{"StreamFree 1", "StreamCreateUrl ", "ChannelPlay 0",
                                "ChannelSetAttribute 0 2 0.5"}));
    EXPECT_EQ(app.stream, 0u);
    EXPECT_EQ(title(), "Jazz FM...");
}

TEST_F(StationPlayback, NoSelectedRowGivesTheBareEllipsis) {
    gui.ListAppend(ui::TrackList, "Jazz FM");
    // A row exists but none is selected, so the title is the ellipsis alone.
    PlayStation(app, platform, kPlaylistUrl);
    EXPECT_EQ(title(), "...");
}

}  // namespace
