/*
 * Checks how a station page becomes list rows and station links: ScanStationPage reads a saved
 * page, taking each name line as a row and each link line as the next slot of stationLinks, and
 * returns how many links it stored, while LoadStationList fetches a page into Spisok.txt in the
 * current directory and then scans it. The helpers build the two marker lines the scan looks for.
 * The cases show that names and links are counted apart, that links stop at the store's capacity
 * while rows go on, and that a shorter page leaves the older links past its own.
 */
#include "radio/StationList.h"

#include "tests/radio/RadioFixture.h"

using text::operator""_cp1251;

namespace {

// A name line is a span of class name holding an anchor whose text is the station name; without
// that anchor the line still adds a row, but a blank one.
std::string NameLine(const std::string& name) {
    return "<span class=\"name\"><a href=\"#\" onclick=\"listen(1);\">" + name + "</a></span>\r\n";
}
// A link line carries the playlist path in a quoted href; with the quotes missing, the line still
// takes a slot but stores an empty link.
std::string LinkLine(const std::string& link) {
    return "<p>[ <a href=\"" + link + "\">PLS</a> ]</p>\r\n";
}
// One station as a name line followed by a link line, e.g. Station(3) lists "Station 3" and stores
// "/s/3.pls".
std::string Station(int i) {
    return NameLine("Station " + std::to_string(i)) + LinkLine("/s/" + std::to_string(i) + ".pls");
}

struct PageCase {
    const char* name;
    std::string page;
    std::vector<std::string> rows;
    std::vector<std::string> links;  // the first entries of stationLinks
};

using StationList = RadioFixture;

class StationPage : public RadioFixture, public ::testing::WithParamInterface<PageCase> {};

TEST_P(StationPage, GivesRowsAndLinksInPageOrder) {
    const PageCase& c = GetParam();
    WriteFile("page.txt", c.page);

    const int stored = ScanStationPage(app, gui, "page.txt");

    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(stored, static_cast<int>(c.links.size()));
    for (std::size_t i = 0; i < c.links.size(); ++i)
        EXPECT_EQ(app.stationLinks[int(i)], c.links[i]) << i;
    // The slot after the last expected link must be empty, so the scan stored nothing beyond the
    // count it returned.
    EXPECT_EQ(app.stationLinks[int(c.links.size())], "");
}

INSTANTIATE_TEST_SUITE_P(
    Pages, StationPage,
    ::testing::Values(
        PageCase{"NoMarkers", "<html><body>\r\n<p>nothing here</p>\r\n</body></html>", {}, {}},
        PageCase{"NameThenLink",
                 "<div>\r\n" + Station(1) + Station(2) + "</div>",
                 {"Station 1", "Station 2"},
                 {"/s/1.pls", "/s/2.pls"}},
        PageCase{"BothMarkersOnOneLine",
                 "<span class=\"name\"><a onclick=\"x(1);\">Одна</a></span>"
                 "<p>[ <a href=\"/one.pls\">PLS</a> ]</p>"_cp1251,
                 {"Одна"_cp1251},
                 {"/one.pls"}},
        // The link marker stops short of the quote: such a line still takes a slot.
        PageCase{"LinkLineWithoutQuoteTakesAnEmptySlot",
                 NameLine("A") + "<p>[ <a href=/bare.pls>PLS</a> ]</p>\n" + Station(2),
                 {"A", "Station 2"},
                 {"", "/s/2.pls"}},
        PageCase{"NameLineWithoutNameStartGivesABlankRow",
                 "<span class=\"name\">Plain</span>\n" + LinkLine("/p.pls"),
                 {""},
                 {"/p.pls"}},
        // Names and links are counted apart; nothing pairs them but position.
        PageCase{"MoreNamesThanLinks",
                 NameLine("A") + NameLine("B") + LinkLine("/b.pls"),
                 {"A", "B"},
                 {"/b.pls"}}),
    [](const auto& info) { return std::string(info.param.name); });

// 100 stations: all 100 rows are listed, but links fill only slots 0 to 90, so the scan returns 91
// and slot 91 stays empty.
TEST_F(StationList, RowsPastTheLinkCapacityAreListedAndTheirLinksDropped) {
    std::string page;
    for (int i = 0; i < 100; ++i) page += Station(i);
    WriteFile("page.txt", page);

    EXPECT_EQ(ScanStationPage(app, gui, "page.txt"), 91);

    ASSERT_EQ(Rows().size(), 100u);
    EXPECT_EQ(Rows().back(), "Station 99");
    EXPECT_EQ(app.stationLinks[90], "/s/90.pls");
    EXPECT_EQ(app.stationLinks[91], "");
}

// The second load overwrites only slot 0; slots 1 and 2 still hold the first page's links, so
// stationLinks is not cleared between genres.
TEST_F(StationList, ASecondGenreWithFewerLinksLeavesTheLaterEntriesOfTheFirst) {
    radioDirectory.Serve(DirectoryUrl("/first"), Station(0) + Station(1) + Station(2));
    radioDirectory.Serve(DirectoryUrl("/second"), NameLine("Only") + LinkLine("/only.pls"));

    LoadStationList(app, platform, DirectoryUrl("/first"));
    LoadStationList(app, platform, DirectoryUrl("/second"));

    EXPECT_EQ(Rows(), std::vector<std::string>{"Only"});
    EXPECT_EQ(app.stationLinks[0], "/only.pls");
    EXPECT_EQ(app.stationLinks[1], "/s/1.pls");
    EXPECT_EQ(app.stationLinks[2], "/s/2.pls");
    // The page is kept in the current directory.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder_ / "Spisok.txt"));
}

TEST_F(StationList, AFailedFetchEmptiesTheListAndLeavesTheOldPageUnread) {
    gui.ListAppend(ui::TrackList, "Jazz");
    // Had this page been scanned, slot 0 would hold "/s/7.pls"; the empty slot shows that the
    // failed fetch skips the scan.
    WriteFile("Spisok.txt", Station(7));  // an earlier genre's page

    LoadStationList(app, platform, DirectoryUrl("/not-served"));

    EXPECT_EQ(radioDirectory.requests(), std::vector<std::string>{DirectoryUrl("/not-served")});
    EXPECT_EQ(Rows(), std::vector<std::string>{});
    EXPECT_EQ(app.stationLinks[0], "");
}

}  // namespace
