/*
 * Checks StartSearch and SearchOnline on the scripted layers. The query typed into the search box
 * goes unchanged into the search service request. The fetched page is saved as audio.txt in the
 * temporary folder and scanned into the track list. The source and radio flags are reset while the
 * playing track stays as it was. A failed fetch empties the list without reading an older saved
 * page.
 */
#include "search/Search.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/text/Cp1251.h"
#include "state/Controls.h"
#include "state/WebAddresses.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestPlatform.h"

using text::operator""_cp1251;

namespace {

const std::string kPage =
    "<img class=playimg onclick=go(1,2,3,'k',5)>\n"
    "<span class=performer><b><a href='#' onclick='find(5);'>Fresh</a></b></span>\n"
    "<div class=duration>1:00</div>\n";

// The query is appended as raw bytes with no escaping, as the spaces, Cyrillic letters and & in
// the first test show.
std::string RequestFor(const std::string& query) {
    return CompiledInWebAddresses().searchServiceBaseUrl + "/gsearch.php?section=audio&q=" + query + "&name=1";
}

// Gives the test its own temporary folder, so the scratch page of other tests
// (or of a running player) is never seen.
class SearchTest : public ::testing::Test, protected TestPlatform {
protected:

    std::size_t RowCount() { return gui.control(ui::TrackList).rows.size(); }

    ScratchFolder scratch_{"search-test"};
    const std::filesystem::path folder_ = scratch_.path();
    ScopedEnv tmpdir_{"TMPDIR", folder_.string()};
};

TEST_F(SearchTest, QueryGoesIntoTheRequestAsTypedAndFlagsTurnToSearchResults) {
    // Leading, doubled and trailing spaces, Windows-1251 letters and & all survive into the
    // request and into app.searchQuery.
    const std::string query = " Depeche  Mode Ремикс& "_cp1251;
    gui.SetControlText(ui::SearchBox, query);
    searchPage.Serve(RequestFor(query), kPage);
    app.sourceKind = 1;
    app.radioMode = 1;
    app.radioLevel = 1;
    app.currentIndex = 4;
    app.trackStarted = 1;
    app.stream = 9;

    StartSearch(app, platform);

    ASSERT_EQ(searchPage.requests().size(), 1u);
    EXPECT_EQ(searchPage.requests()[0], RequestFor(query));
    EXPECT_EQ(app.searchQuery, query);
    EXPECT_EQ(RowCount(), 1u);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder_ / "audio.txt"));
    EXPECT_EQ(app.sourceKind, 0);
    EXPECT_EQ(app.radioMode, 0);
    EXPECT_EQ(app.radioLevel, 0);
    // The playing track is not disturbed.
    EXPECT_EQ(app.currentIndex, 4);
    EXPECT_EQ(app.trackStarted, 1);
    EXPECT_EQ(app.stream, 9u);
}

// A blank search box gives an empty q value, and the request is still sent.
TEST_F(SearchTest, EmptyQueryStillSendsARequest) {
    StartSearch(app, platform);
    ASSERT_EQ(searchPage.requests().size(), 1u);
    EXPECT_EQ(searchPage.requests()[0], RequestFor(""));
}

TEST_F(SearchTest, FailedDownloadEmptiesTheListAndLeavesTheOldPageUnread) {
    gui.ListAppend(ui::TrackList, "old row\n1:00");
    // A scan of this earlier page would add a row and fill slot 0; the empty list and empty slots
    // show that the failed download skips it.
    std::ofstream(folder_ / "audio.txt") << kPage;  // an earlier search's page

    SearchOnline(app, platform, RequestFor("nothing served"));

    EXPECT_EQ(RowCount(), 0u);
    EXPECT_EQ(app.trackUrls[0], "");
    EXPECT_EQ(app.trackTitles[0], "");
}

}  // namespace
