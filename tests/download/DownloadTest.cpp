// The download dialog and its worker on the scripted layers. The test thread
// plays the GUI thread: the worker's changes run only when it pumps them.
#include "download/Download.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "platform/text/Cp1251.h"
#include "state/Controls.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/FileContents.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WaitFor.h"

using text::operator""_cp1251;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Keeps every position the bar was given, in order.
class BarRecordingGui : public ScriptedGui {
public:
    // Records only the download bar's positions, then lets the scripted layer keep its own state.
    void SetProgressPosition(int control, int position) override {
        if (control == ui::DownloadProgress) positions.push_back(position);
        ScriptedGui::SetProgressPosition(control, position);
    }
    std::vector<int> positions;  // GUI thread only
};

std::string Body(std::size_t size) {
    std::string body(size, '\0');
    // i * 7 wraps every 256 bytes, and i / 251 shifts that pattern every 251 bytes, so a repeated
    // or misplaced block changes the contents.
    for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>(i * 7 + i / 251);
    return body;
}

const std::string kUrl = "http://content/u1/audio/song.mp3";

class DownloadTest : public ::testing::Test, protected BasicTestPlatform<BarRecordingGui> {
protected:
    void SetUp() override {
        shell_ = StartUp(app, platform, FakeSources());
        for (int row = 0; row < 6; ++row)
            gui.ListAppend(ui::TrackList, std::to_string(row) + "     Song " + std::to_string(row) + "\n3:00");
        // Only row 5 has a URL, and it is the current row.
        app.trackUrls.Set(5, kUrl);
        app.currentIndex = 5;
    }
    // Ends any worker still running, so none outlives the fixture's folder or scripted layers.
    void TearDown() override { EndDownload(app); }

    // Presses the button and turns the GUI thread's loop until the worker ends.
    void DownloadAndWait() {
        StartDownload(app, platform);
        PumpUntilDone();
    }
    void PumpUntilDone() {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (DownloadRunning(app) && std::chrono::steady_clock::now() < until) gui.PumpPosted(5ms);
        gui.PumpPosted();
        ASSERT_FALSE(DownloadRunning(app));
    }
    std::vector<std::string> FolderNames() {
        std::vector<std::string> names;
        // Names only, not paths, so the tests compare against bare file names.
        for (const auto& entry : fs::directory_iterator(folder_.path())) names.push_back(entry.path().filename());
        return names;
    }
    std::string title() { return gui.window(ui::DownloadWindow).title; }
    std::string label(int control) { return gui.control(control).text; }

    ScratchFolder folder_{"download-test"};
    CurrentDirectory cwd_{folder_.path()};
    Shell shell_;
};

const std::string kSaved = "Файл успешно сохранён!"_cp1251;
const std::string kAsked = "Скачать файл ?"_cp1251;

TEST_F(DownloadTest, TheDialogShowsTheCurrentRowsTitleAndUrl) {
    app.currentIndex = 5;
    OpenDownloadDialog(app, platform);
    EXPECT_TRUE(gui.window(ui::DownloadWindow).visible);
    EXPECT_EQ(label(ui::DownloadTitle), "Song 5");
    EXPECT_EQ(app.currentUrl, kUrl);
    EXPECT_EQ(title(), kAsked);
}

TEST_F(DownloadTest, AKnownSizeFillsTheBarExactlyAtTheEndThenDropsItAndSaves) {
    const std::string body = Body(100000);
    trackDownload.Serve(kUrl, {body, "100000"});
    DownloadAndWait();

    EXPECT_EQ(FileContents("Song 5.mp3"), body);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"Song 5.mp3"});
    EXPECT_EQ(title(), kSaved);
    // 100000 / 1048576 is 0.0953674, which prints as 0.095367.
    EXPECT_EQ(label(ui::DownloadSizeLabel), std::string("Размер файла :  0.095367    Мбайт"_cp1251));
    EXPECT_EQ(label(ui::DownloadReceivedLabel), std::string("Получено байт :  0.095367    Мбайт"_cp1251));
    EXPECT_EQ(gui.control(ui::DownloadProgress).progressHigh, 100000);
    ASSERT_GE(gui.positions.size(), 3u);
    // The bar reaches the full size just before the end, then is reset to 0 as its last position.
    EXPECT_EQ(gui.positions[gui.positions.size() - 2], 100000);
    EXPECT_EQ(gui.positions.back(), 0);
    // Every position before the reset only grows.
    EXPECT_TRUE(std::is_sorted(gui.positions.begin(), gui.positions.end() - 1));

    // The direct session reads, a second one with an agent asks for the size.
    const auto opened = trackDownload.opened();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], kUrl + " agent=");
    EXPECT_NE(opened[1], kUrl + " agent=");
}

TEST_F(DownloadTest, WithoutALengthTheBarStaysAndTheDownloadStillSucceeds) {
    trackDownload.Serve(kUrl, {Body(9000), std::nullopt});
    DownloadAndWait();
    EXPECT_EQ(label(ui::DownloadSizeLabel), std::string("Размер файла :  0.000000    Мбайт"_cp1251));
    // With no length the bar never moves; the only position is the final reset.
    EXPECT_EQ(gui.positions, std::vector<int>{0});
    EXPECT_EQ(title(), kSaved);
    EXPECT_EQ(FileContents("Song 5.mp3").size(), 9000u);
}

TEST_F(DownloadTest, FailuresKeepTheTitleTheEarlierFileAndLeaveNoScratchFile) {
    const struct {
        const char* name;
        bool served;
        ScriptedStreamedDownload::Resource resource;
    } cases[] = {
        {"not found", false, {}},
        {"cut short", true, {Body(5000), "100000"}},
        {"connection breaks", true, {Body(5000), std::nullopt, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewritten for each case, so each failure starts from the same earlier file.
        std::ofstream("Song 5.mp3") << "earlier good file";
        if (c.served) trackDownload.Serve(kUrl, c.resource);
        // The unserved URL gives the not-found case.
        app.trackUrls.Set(5, c.served ? kUrl : "http://nowhere/missing.mp3");
        DownloadAndWait();
        EXPECT_EQ(title(), kAsked);
        EXPECT_EQ(FileContents("Song 5.mp3"), "earlier good file");
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"Song 5.mp3"});
        // Every failure leaves the bar reset to 0.
        EXPECT_EQ(gui.control(ui::DownloadProgress).progressPosition, 0);
        // The received label must change to a message: no megabyte figure may remain.
        EXPECT_EQ(label(ui::DownloadReceivedLabel).find("Мбайт"_cp1251), std::string::npos)
            << "the user is told in words";
    }
}

TEST_F(DownloadTest, ASecondPressWhileOneRunsWarnsAndLeavesTheFirstAlone) {
    const std::string body = Body(20000);
    // The last flag makes the scripted transfer stop partway until Release, so the download is
    // still running when the second press comes.
    trackDownload.Serve(kUrl, {body, "20000", false, true});
    StartDownload(app, platform);
    // Posted changes must be pumped, or the worker would wait in a hand-off and never reach the
    // hold.
    ASSERT_TRUE(WaitFor([&] { gui.PumpPosted(); return trackDownload.holding(); }, 5s));

    app.currentIndex = 3;  // another row: still refused
    StartDownload(app, platform);
    // Exactly one warning, the busy one, and no second download started.
    EXPECT_EQ(gui.warnings(), std::vector<std::string>{"|" + std::string("Программа занята!"_cp1251)});
    EXPECT_TRUE(DownloadRunning(app));

    trackDownload.Release();
    PumpUntilDone();
    EXPECT_EQ(FileContents("Song 5.mp3"), body);
    EXPECT_EQ(title(), kSaved);
}

TEST_F(DownloadTest, TheSameRowTwiceReplacesTheFile) {
    trackDownload.Serve(kUrl, {"first version", std::nullopt});
    DownloadAndWait();
    trackDownload.Serve(kUrl, {"second", std::nullopt});
    DownloadAndWait();
    EXPECT_EQ(FileContents("Song 5.mp3"), "second");
    // The replacement leaves no scratch file beside the song.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"Song 5.mp3"});
}

TEST_F(DownloadTest, AHostileTitleStaysInTheFolder) {
    gui.ListClear(ui::TrackList);
    for (int row = 0; row < 5; ++row) gui.ListAppend(ui::TrackList, "row\n1:00");
    gui.ListAppend(ui::TrackList, "5     ../../escape\n3:00");
    trackDownload.Serve(kUrl, {"bytes", std::nullopt});
    DownloadAndWait();
    // Each slash becomes an underscore, so the dots stay in a plain file name.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{".._.._escape.mp3"});
    // Two levels above the scratch folder is where "../../escape" would have landed.
    EXPECT_FALSE(fs::exists(folder_.path().parent_path().parent_path() / "escape.mp3"));
}

TEST_F(DownloadTest, AStopEndsAStalledTransferAtOnceAndLeavesNothing) {
    trackDownload.Serve(kUrl, {Body(20000), "40000", false, true});
    StartDownload(app, platform);
    ASSERT_TRUE(WaitFor([&] { gui.PumpPosted(); return trackDownload.holding(); }, 5s));
    const std::string received = label(ui::DownloadReceivedLabel);

    EndDownload(app);  // returns only when the worker has let go of everything
    EXPECT_FALSE(DownloadRunning(app));
    // Neither the song nor any scratch file remains.
    EXPECT_TRUE(FolderNames().empty());
    // Changes posted before the stop must not run once it has returned.
    gui.PumpPosted(20ms);
    EXPECT_EQ(label(ui::DownloadReceivedLabel), received) << "no change after the stop";
    EXPECT_EQ(title(), kAsked);
}

TEST_F(DownloadTest, AStopReleasesAWorkerWaitingForTheBusyGuiThread) {
    trackDownload.Serve(kUrl, {Body(20000), "20000"});
    StartDownload(app, platform);
    // The GUI thread does not turn its loop: the worker waits in its first hand-off.
    ASSERT_TRUE(WaitFor([&] { return gui.PostedWaiting() > 0; }, 5s));
    EndDownload(app);
    EXPECT_FALSE(DownloadRunning(app));
    gui.PumpPosted();
    // The size label keeps only the text it had before any figure was written.
    EXPECT_EQ(gui.control(ui::DownloadSizeLabel).text, std::string("Размер файла : "_cp1251))
        << "the dropped change never ran";
    EXPECT_TRUE(FolderNames().empty());
}

TEST_F(DownloadTest, ClosingDuringADownloadAHundredTimesLeavesNothingBehind) {
    trackDownload.Serve(kUrl, {Body(200000), "200000"});
    for (int i = 0; i < 100; ++i) {
        StartDownload(app, platform);
        // Zero to three pumps vary how far the worker gets before each stop.
        for (int turns = i % 4; turns > 0; --turns) gui.PumpPosted(1ms);
        EndDownload(app);
        ASSERT_FALSE(DownloadRunning(app)) << i;
    }
    gui.PumpPosted();
    // A run may finish and leave the song; any other name is a scratch file.
    for (const std::string& name : FolderNames()) EXPECT_EQ(name, "Song 5.mp3") << "a scratch file was left";
}

}  // namespace
