// The radio through the real dispatch and actions, on the scripted layers:
// genres, a genre's stations, stations playing, and the way back.
#include "app/Actions.h"
#include "app/Dispatch.h"
#include "playback/Transport.h"
#include "radio/Radio.h"
#include "tests/radio/RadioFixture.h"

namespace {

using gui::EventType;
using Texts = std::vector<std::string>;

// The genre file lists Ambient before Jazz, and only Jazz has a served page, so row 0 is a genre
// that cannot be fetched and row 1 one with stations; the Jazz page holds one station behind a PLS
// file and one behind an M3U file that is a bare address.
class RadioFlow : public RadioFixture {
protected:
    void SetUp() override {
        WriteGenreFile("Ambient\r\nJazz\r\n");
        radioDirectory.Serve(DirectoryUrl("/by_genre/Jazz"),
                   "<span class=\"name\"><a href=\"#\" onclick=\"listen(0);\">Blue Room "
                   "Jazz</a></span>\r\n"
                   "<p>[ <a href=\"/station/0.pls\">PLS</a> ]</p>\r\n"
                   "<span class=\"name\"><a href=\"#\" onclick=\"listen(1);\">Late Night Swing, "
                   "all night long</a></span>\r\n"
                   "<p>[ <a href=\"/station/1.m3u\">M3U</a> ]</p>\r\n");
        radioDirectory.Serve(DirectoryUrl("/station/0.pls"),
                   "[playlist]\r\nNumberOfEntries=1\r\nFile1=http://radio/blue\r\nTitle1=Blue\r\n");
        radioDirectory.Serve(DirectoryUrl("/station/1.m3u"), "http://radio/swing\r\n");
    }

    // Sends one control event through the real dispatch table; any result other than Continue
    // fails the test, though an ASSERT inside a helper ends only the helper, not the calling test
    // body.
    void Event(int control, EventType type) {
        gui::Event event;
        event.kind = gui::EventKind::ControlEvent;
        event.control = control;
        event.type = type;
        ASSERT_EQ(Dispatch(app, platform, event, actions_), AfterDispatch::Continue);
    }
    // The list selects the row under the pointer before it reports the clicks.
    void DoubleClickRow(int row) {
        gui.ListSelect(ui::TrackList, row);
        Event(ui::TrackList, EventType::LeftClick);
        Event(ui::TrackList, EventType::LeftDoubleClick);
    }
    const std::string& title() { return gui.window(ui::MainWindow).title; }

    const Actions actions_ = RealActions();
};

TEST_F(RadioFlow, GenresLeadToStationsThatPlayUntilRadioBringsTheGenresBack) {
    // Checked later as the new station stream's volume, so the gain held in app state is what a
    // freshly created stream gets.
    app.volumeGain = 0.75f;
    // Set as if a search track had played; the empty audio log after AutoAdvance below shows that
    // a stopped station stream still starts nothing.
    app.trackStarted = 1;  // a search result played before

    Event(ui::RadioButton, EventType::Click);
    EXPECT_EQ(Rows(), (Texts{"Ambient", "Jazz"}));
    EXPECT_EQ(app.radioMode, 1);
    EXPECT_EQ(app.radioLevel, 0);

    DoubleClickRow(1);
    EXPECT_EQ(app.genreName, "Jazz");
    EXPECT_EQ(app.currentUrl, DirectoryUrl("/by_genre/Jazz"));
    EXPECT_EQ(Rows(), (Texts{"Blue Room Jazz", "Late Night Swing, all night long"}));
    EXPECT_EQ(app.radioLevel, 1);

    DoubleClickRow(0);
    EXPECT_EQ(app.currentUrl, DirectoryUrl("/station/0.pls"));
    EXPECT_EQ(audio.stream(app.stream).source, "http://radio/blue");
    EXPECT_EQ(audio.stream(app.stream).volume, 0.75f);
    // The title is the row text cut to 20 bytes plus "...": "Blue Room Jazz" has 14 bytes and
    // stays whole, while the second station's 32-byte name ends at "al".
    EXPECT_EQ(title(), "Blue Room Jazz...");

    DoubleClickRow(1);
    EXPECT_EQ(audio.stream(app.stream).source, "http://radio/swing");
    EXPECT_EQ(title(), "Late Night Swing, al...");
    EXPECT_EQ(Rows().size(), 2u);  // the stations stay for the next choice
    EXPECT_EQ(app.radioLevel, 1);

    // The end of a station's stream starts no list row.
    audio.stream(app.stream).activity = audio::Stopped;
    // Cleared so the check below sees only the calls AutoAdvance itself makes.
    audio.ClearLog();
    AutoAdvance(app, platform, actions_);
    EXPECT_EQ(audio.log(), Texts{});

    Event(ui::RadioButton, EventType::Click);
    EXPECT_EQ(Rows(), (Texts{"Ambient", "Jazz"}));
    EXPECT_EQ(app.radioMode, 1);
    EXPECT_EQ(app.radioLevel, 0);
}

TEST_F(RadioFlow, ADoubleClickWithoutASelectedRowDoesNothing) {
    Event(ui::RadioButton, EventType::Click);
    DoubleClickRow(1);
    // Counted once the genre is open, so any request made by the unselected double click would
    // show as an extra entry.
    const std::size_t requests = radioDirectory.requests().size();

    gui.ListSelect(ui::TrackList, -1);
    Event(ui::TrackList, EventType::LeftDoubleClick);

    EXPECT_EQ(radioDirectory.requests().size(), requests);
    // No audio call at all: opening the genre plays nothing, and the double click with no selected
    // row starts no station.
    EXPECT_EQ(audio.log(), Texts{});
    EXPECT_EQ(title(), "");
}

TEST_F(RadioFlow, AGenreThatCannotBeFetchedShowsNoStationsButLeavesTheGenres) {
    Event(ui::RadioButton, EventType::Click);
    DoubleClickRow(0);  // Ambient is not served

    EXPECT_EQ(radioDirectory.requests(), Texts{DirectoryUrl("/by_genre/Ambient")});
    EXPECT_EQ(Rows(), Texts{});
    EXPECT_EQ(app.radioLevel, 1);
}

// Slot 91 lies past the one link that is set, so its entry is empty and the fetch goes to the bare
// directory base; that gives no stream, leaving the handle at 0.
TEST_F(RadioFlow, AStationRowPastTheStoredLinksFetchesTheDirectoryItself) {
    app.stationLinks.Set(90, "/station/0.pls");
    app.currentIndex = 91;

    OpenStation(app, platform);

    EXPECT_EQ(radioDirectory.requests(), Texts{DirectoryUrl("")});
    EXPECT_EQ(app.stream, 0u);
}

}  // namespace
