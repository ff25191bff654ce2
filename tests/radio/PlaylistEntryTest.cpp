/*
 * Checks which stream address StreamAddressOf takes from a playlist's lines. A UTF-8 byte order
 * mark is dropped from the first line before anything else. A "[playlist]" header, in any case and
 * with blanks around it, marks a PLS file whose File1 entry gives the address wherever it stands;
 * an "#EXTM3U" header marks an M3U whose first line that is neither blank nor a '#' comment gives
 * it, trimmed. Any other first line is returned untouched, so no lines or an empty first line give
 * "".
 */
#include "radio/PlaylistEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// name only labels each generated test.
struct PlaylistCase {
    const char* name;
    std::vector<std::string> lines;
    std::string expected;
};

class PlaylistRule : public ::testing::TestWithParam<PlaylistCase> {};

TEST_P(PlaylistRule, GivesTheStreamAddressToPlay) {
    EXPECT_EQ(StreamAddressOf(GetParam().lines), GetParam().expected);
}

// File10 does not count as File1, and a PLS or M3U without an entry gives "".
INSTANTIATE_TEST_SUITE_P(
    Playlists, PlaylistRule,
    ::testing::Values(
        PlaylistCase{"NoLines", {}, ""},
        PlaylistCase{"BareAddressAlone", {"http://h:8000/live"}, "http://h:8000/live"},
        // The first line is taken as it stands, whatever follows.
        PlaylistCase{"BareAddressFirst", {"http://a/1", "http://b/2"}, "http://a/1"},
        PlaylistCase{"BareLineUntrimmed", {" http://a/1 "}, " http://a/1 "},
        // Only the byte order mark a Windows tool put in front goes.
        PlaylistCase{"BareAddressAfterAByteOrderMark", {"\xEF\xBB\xBFhttp://h/s"}, "http://h/s"},
        PlaylistCase{"GarbageFirstLineHandedOnUnchanged", {"<html>", "http://a/1"}, "<html>"},
        PlaylistCase{"EmptyFirstLine", {"", "http://a/1"}, ""},
        PlaylistCase{"Pls",
                     {"[playlist]", "NumberOfEntries=1", "File1=http://h/s", "Title1=Name",
                      "Length1=-1", "Version=2"},
                     "http://h/s"},
        PlaylistCase{"PlsFirstEntryNotFirstLine",
                     {"[playlist]", "Title1=A", "File2=http://h/two", "File1=http://h/one"},
                     "http://h/one"},
        PlaylistCase{"PlsKeysInAnyCaseAndBlanks",
                     {"\xEF\xBB\xBF[Playlist] ", "file1 = http://h/s "},
                     "http://h/s"},
        PlaylistCase{"PlsFile10IsNotFile1", {"[playlist]", "File10=http://h/ten"}, ""},
        PlaylistCase{"PlsWithoutEntry", {"[playlist]", "NumberOfEntries=0"}, ""},
        PlaylistCase{
            "M3u", {"#EXTM3U", "#EXTINF:-1,Station", "http://h/s", "http://h/other"}, "http://h/s"},
        PlaylistCase{"M3uSkipsBlankLines",
                     {"#EXTM3U", "", "   ", "#EXTINF:-1,X", "  http://h/s"},
                     "http://h/s"},
        PlaylistCase{"M3uOnlyComments", {"#EXTM3U", "#EXTINF:-1,X"}, ""},
        // A plain M3U has no header: its first line is the address.
        PlaylistCase{"PlainM3u", {"http://h/s", "#comment"}, "http://h/s"},
        PlaylistCase{"M3uAfterAByteOrderMark", {"\xEF\xBB\xBF#EXTM3U", "http://h/s"}, "http://h/s"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
