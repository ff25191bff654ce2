/*
 * Exercises listing a local folder into the track list and opening a file from it, through
 * LoadFolderList, OpenLocalFileFromDrop and OpenLocalFile. Each test gets a fresh scratch folder
 * of eight files and one folder, named through std::filesystem in UTF-8, while the program holds
 * paths as Windows-1251 text. app.folderPath carries the chosen path or the dropped lines in, and
 * the tests read back the rows, the selection, the stream opened and the window title.
 */
#include "playback/LocalFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text/Cp1251.h"
#include "state/Controls.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestPlatform.h"

namespace {

namespace fs = std::filesystem;
using text::operator""_cp1251;

// The Windows-1251 bytes of the Cyrillic name, the form rows and paths take for it inside the
// program.
const std::string kSongCp1251 = "Песня.mp3"_cp1251;
using Rows = std::vector<std::string>;

// A folder of empty files made for one test and removed after it.
class MusicFolder : public ScratchFolder {
public:
    MusicFolder() : ScratchFolder("local-folder") {}
    // The folder as the program holds it, ending with a separator.
    std::string text() const { return text::Cp1251FromPath(path()) + "/"; }
    // Writes a one-byte file under the UTF-8 name.
    void AddFile(const std::string& utf8Name) const { std::ofstream(path() / utf8Name).put('\0'); }
    void AddFolder(const std::string& utf8Name) const { fs::create_directory(path() / utf8Name); }
};

// Returns a sorted copy, since the order of a directory listing is not fixed.
Rows Sorted(Rows rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
}

class LocalFolder : public ::testing::Test, protected TestPlatform {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        // Only names ending in .mp3, .wav or .mid in any letter case are listed, plus the folder
        // Old.mp3; bare "mp3" and "mid" stay out.
        for (const char* name : {"Song.MP3", "a.wav", "b.Mid", ".mp3", "notes.txt", "mp3", "mid", "x.ogg"})
            folder.AddFile(name);
        folder.AddFolder("Old.mp3");
    }
    Rows rows() { return gui.ListRows(ui::TrackList); }
    std::string selectedRow() { return gui.ListRowText(ui::TrackList, gui.ListSelection(ui::TrackList)); }
    std::string opened() { return audio.lastCreated() == 0 ? "" : audio.stream(audio.lastCreated()).source; }

    MusicFolder folder;
};

TEST_F(LocalFolder, ListsEntriesEndingInAPlayableExtensionKeepingTheirCase) {
    gui.ListAppend(ui::TrackList, "left over\n1:00");
    app.folderPath = folder.text() + "Song.MP3";
    LoadFolderList(app, platform);
    // The left-over row is gone, so the list is cleared first, and no row carries a second column.
    EXPECT_EQ(Sorted(rows()), Sorted({"Song.MP3", "a.wav", "b.Mid", ".mp3", "Old.mp3"}));
    for (const auto& row : gui.control(ui::TrackList).rows) EXPECT_EQ(row.column1, "");
}

TEST_F(LocalFolder, NamesThatCannotLeadBackToTheirFileAreLeftOut) {
    folder.AddFile("Песня.mp3");        // Cyrillic: Windows-1251 holds it
    folder.AddFile("?.mp3");            // a real question mark
    folder.AddFile("日本.mp3");         // would read "??.mp3" and open nothing
    folder.AddFile("\xE6\x97\xA5.mp3");  // would read "?.mp3" and open the other file
    folder.AddFile("bad\xFF.mp3");      // not UTF-8 at all
    folder.AddFile("two\nlines.mp3");   // would split into two columns
    app.folderPath = folder.text() + "?.mp3";
    LoadFolderList(app, platform);
    EXPECT_EQ(Sorted(rows()), Sorted({"Song.MP3", "a.wav", "b.Mid", ".mp3", "Old.mp3", kSongCp1251,
                                      "?.mp3"}));
}

TEST_F(LocalFolder, SelectsTheRowOfTheChosenFileByteForByte) {
    struct Case {
        std::string filePart, selected;  // "" for none
    };
    const Case cases[] = {
        {"Song.MP3", "Song.MP3"},
        {"song.mp3", ""},        // letter case counts
        {"x.ogg", ""},           // not listed
        {"", ""},                // a path part alone
        {"Old.mp3", "Old.mp3"},  // a dropped folder listed like a file
        {"missing.mp3", ""},     // the dialog accepts names that do not exist
    };
    for (const Case& c : cases) {
        app.folderPath = folder.text() + c.filePart;
        LoadFolderList(app, platform);
        EXPECT_EQ(selectedRow(), c.selected) << c.filePart;
        EXPECT_EQ(gui.ListSelection(ui::TrackList) == -1, c.selected.empty()) << c.filePart;
        // workText keeps the part after the folder even when no row matches; a selection of -1
        // means no row.
        EXPECT_EQ(app.workText, c.filePart);
    }
}

TEST_F(LocalFolder, AFolderThatCannotBeReadLeavesTheListEmpty) {
    gui.ListAppend(ui::TrackList, "left over");
    gui.ListSelect(ui::TrackList, 0);
    app.folderPath = folder.text() + "no such folder/Song.MP3";
    // The left-over row and its selection are cleared although nothing could be read.
    LoadFolderList(app, platform);
    EXPECT_EQ(rows(), Rows{});
    EXPECT_EQ(gui.ListSelection(ui::TrackList), -1);
}

TEST_F(LocalFolder, TheChosenFileIsFoundBeyondTheThousandthRow) {
    for (int i = 0; i < 1100; ++i) folder.AddFile("track" + std::to_string(i) + ".mp3");
    app.folderPath = folder.text() + "a.wav";
    LoadFolderList(app, platform);
    const Rows listed = rows();
    // 1100 new tracks plus the five playable entries from SetUp; row 1050 is read from the list
    // itself because the listing order is not fixed.
    ASSERT_EQ(listed.size(), 1100u + 5u);
    const std::string chosen = listed[1050];

    app.folderPath = folder.text() + chosen;
    OpenLocalFileFromDrop(app, platform);
    EXPECT_EQ(gui.ListSelection(ui::TrackList), 1050);
    EXPECT_EQ(opened(), folder.text() + chosen);
}

TEST_F(LocalFolder, ACyrillicFileNameShowsAndPlays) {
    folder.AddFile("Песня.mp3");
    app.folderPath = folder.text() + kSongCp1251;
    OpenLocalFileFromDrop(app, platform);
    EXPECT_EQ(selectedRow(), kSongCp1251);
    // The opened path is Windows-1251 text; converted back it names the same file on disk as the
    // UTF-8 name.
    EXPECT_TRUE(fs::is_regular_file(text::PathFromCp1251(opened()))) << opened();
    EXPECT_TRUE(fs::equivalent(text::PathFromCp1251(opened()), folder.path() / "Песня.mp3"));
}

TEST_F(LocalFolder, SeveralDroppedFilesListAndPlayTheFirst) {
    // Dropped paths come one per line; only the first picks the folder and the file to play, while
    // folderPath keeps the whole drop.
    const std::string drop = folder.text() + "b.Mid\n" + folder.text() + "Song.MP3\n" + folder.text() + "a.wav";
    app.folderPath = drop;
    app.radioMode = 1;
    app.radioLevel = 1;
    OpenLocalFileFromDrop(app, platform);
    EXPECT_EQ(rows().size(), 5u);
    EXPECT_EQ(selectedRow(), "b.Mid");
    EXPECT_EQ(opened(), folder.text() + "b.Mid");
    EXPECT_EQ(app.folderPath, drop);
    // Starting a local file clears both radio flags and sets sourceKind to 1.
    EXPECT_EQ(app.radioMode, 0);
    EXPECT_EQ(app.radioLevel, 0);
    EXPECT_EQ(app.sourceKind, 1);
}

TEST_F(LocalFolder, TheChooserListsTheFolderAndPlaysTheChosenFile) {
    gui.SetFileDialogAnswer(folder.text() + "Song.MP3");
    app.radioMode = 1;
    app.radioLevel = 1;
    OpenLocalFile(app, platform);
    // The chooser offers a single all-files filter.
    EXPECT_EQ(gui.fileDialogFilters(), Rows{"*.*|*.*"});
    EXPECT_EQ(app.folderPath, folder.text() + "Song.MP3");
    EXPECT_EQ(selectedRow(), "Song.MP3");
    EXPECT_EQ(opened(), folder.text() + "Song.MP3");
    EXPECT_EQ(gui.window(ui::MainWindow).title, "Song.MP3...");
    EXPECT_EQ(app.radioMode, 0);
    EXPECT_EQ(app.radioLevel, 0);
    EXPECT_EQ(app.trackStarted, 1);
    EXPECT_EQ(app.sourceKind, 1);
}

TEST_F(LocalFolder, ACancelledChooserListsTheCurrentDirectoryAndStartsNothing) {
    // The working directory is the scratch folder while inside lives, so an empty answer lists it.
    const CurrentDirectory inside(folder.path());
    gui.SetFileDialogAnswer("");
    OpenLocalFile(app, platform);
    EXPECT_EQ(Sorted(rows()), Sorted({"Song.MP3", "a.wav", "b.Mid", ".mp3", "Old.mp3"}));
    EXPECT_EQ(gui.ListSelection(ui::TrackList), -1);
    // With no answer the open is still tried with an empty name, leaving stream 0 and a bare "..."
    // title.
    EXPECT_EQ(audio.log()[1], "StreamCreateFile ");
    EXPECT_EQ(app.stream, 0u);
    EXPECT_EQ(gui.window(ui::MainWindow).title, "...");
}

}  // namespace
