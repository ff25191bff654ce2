/*
 * Checks how PlayResult and PlayLocalFile replace the playing stream and title the window. Both
 * free the old stream, open the new one, play it and apply app.volumeGain in that order, then set
 * trackStarted and sourceKind; the scripted audio log records each call with its handle.
 * PlayResult opens a stored search URL by row index, PlayLocalFile the chosen folder joined to the
 * selected row.
 */
#include "playback/TrackStart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/Controls.h"
#include "tests/support/TestPlatform.h"

namespace {

using Log = std::vector<std::string>;

class TrackStart : public ::testing::Test, protected TestPlatform {
protected:
    void AddRows(const std::vector<std::string>& rows) {
        for (const std::string& row : rows) gui.ListAppend(ui::TrackList, row);
    }
    const std::string& title() { return gui.window(ui::MainWindow).title; }
};

TEST_F(TrackStart, PlayResultReplacesTheStreamInOrderAndSetsItsTitle) {
    app.stream = audio.StreamCreateUrl("http://old");
    app.trackUrls.Set(1, "http://one");
    app.volumeGain = 0.25f;
    AddRows({"zero\n3:00", "abcde\n1:05"});
    audio.ClearLog();

    PlayResult(app, platform, 1);

    EXPECT_EQ(audio.log(), (Log{"StreamFree 1", "StreamCreateUrl http://one", "ChannelPlay 2",
                                "ChannelSetAttribute 2 2 0.25"}));
    // Scripted handles count up from 1 in creation order, so the old stream is 1 and the new one
    // 2.
    EXPECT_EQ(app.stream, 2u);
    EXPECT_FALSE(audio.exists(1));
    // The title is the row's text before its line break plus "...", and workText gets the same
    // string.
    EXPECT_EQ(title(), "abcde...");
    EXPECT_EQ(app.workText, "abcde...");
    EXPECT_EQ(app.trackStarted, 1);
    EXPECT_EQ(app.sourceKind, 0);
}

TEST_F(TrackStart, PlayResultTitlesKeepTwentyCharacters) {
    AddRows({"12345678901234567890ABCDE"});
    PlayResult(app, platform, 0);
    EXPECT_EQ(title(), "12345678901234567890...");
}

TEST_F(TrackStart, PlayResultPastTheLastRow) {
    // One past the rows, an older search's URL may still be stored there.
    app.trackUrls.Set(2, "http://older-search");
    AddRows({"a", "b"});
    PlayResult(app, platform, 2);
    EXPECT_EQ(audio.log()[1], "StreamCreateUrl http://older-search");
    // Row 2 does not exist, so its text is empty and the title is "..." alone.
    EXPECT_EQ(title(), "...");

    // Past the 111 stored URLs the URL is empty: nothing opens, the flags are set all the same.
    app.sourceKind = 1;
    // Index 111 is one past the last stored URL; the gain still goes to handle 0 at the default
    // 0.5.
    PlayResult(app, platform, 111);
    EXPECT_EQ(app.stream, 0u);
    EXPECT_EQ(audio.log().back(), "ChannelSetAttribute 0 2 0.5");
    EXPECT_EQ(title(), "...");
    EXPECT_EQ(app.sourceKind, 0);
    EXPECT_EQ(app.trackStarted, 1);
}

TEST_F(TrackStart, PlayLocalFilePlaysTheSelectedRowOfTheChosenFolder) {
    const std::string name30 = "abcdefghijklmnopqrstuvwx30.mp3";
    const std::string name25 = "abcdefghijklmnopqrstu.mp3";
    AddRows({name25, name30});
    app.folderPath = "/music/old/chosen.mp3";
    app.stream = audio.StreamCreateUrl("http://radio");
    audio.ClearLog();

    gui.ListSelect(ui::TrackList, 0);
    PlayLocalFile(app, platform);
    // The folder part of folderPath, up to its last separator, is joined with the selected row.
    EXPECT_EQ(audio.log(), (Log{"StreamFree 1", "StreamCreateFile /music/old/" + name25, "ChannelPlay 2",
                                "ChannelSetAttribute 2 2 0.5"}));
    EXPECT_EQ(title(), name25 + "...");
    EXPECT_EQ(app.workText, name25);
    EXPECT_EQ(app.trackStarted, 1);
    EXPECT_EQ(app.sourceKind, 1);

    gui.ListSelect(ui::TrackList, 1);
    PlayLocalFile(app, platform);
    // Local titles keep 25 characters where PlayResult keeps 20.
    EXPECT_EQ(title(), name30.substr(0, 25) + "...");
    EXPECT_EQ(app.workText, name30);  // the whole row, uncut
}

TEST_F(TrackStart, PlayLocalFileTakesThePathPartUpToEitherSeparator) {
    struct Case {
        std::string folderPath, opened;
    };
    // The last separator of either kind ends the folder part, a name with none gives an empty
    // folder, and of several dropped lines only the first counts.
    const Case cases[] = {
        {"C:\\music\\a.mp3", "C:\\music\\row.mp3"},
        {"/home/u\\x/a.mp3", "/home/u\\x/row.mp3"},
        {"/home/u/x\\a.mp3", "/home/u/x\\row.mp3"},
        {"a.mp3", "row.mp3"},
        {"/first/a.mp3\n/second/b.mp3", "/first/row.mp3"},  // a drop of two files
    };
    AddRows({"row.mp3"});
    gui.ListSelect(ui::TrackList, 0);
    for (const Case& c : cases) {
        app.folderPath = c.folderPath;
        PlayLocalFile(app, platform);
        EXPECT_EQ(audio.stream(app.stream).source, c.opened) << c.folderPath;
    }
}

TEST_F(TrackStart, PlayLocalFileWithoutSelectionTriesTheFolderAlone) {
    // Opening fails for any path ending in '/'.
    audio.SetOpens([](const std::string& path) { return path.back() != '/'; });
    AddRows({"a.mp3"});
    app.folderPath = "/music/x.ogg";
    PlayLocalFile(app, platform);
    // With no row selected the row text is empty, so only the folder is tried; trackStarted is set
    // regardless.
    EXPECT_EQ(audio.log()[1], "StreamCreateFile /music/");
    EXPECT_EQ(app.stream, 0u);
    EXPECT_EQ(title(), "...");
    EXPECT_EQ(app.workText, "");
    EXPECT_EQ(app.trackStarted, 1);
}

}  // namespace
