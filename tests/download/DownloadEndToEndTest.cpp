// A download as the user makes one: the real toolkit layer offscreen, the
// search and the track download over curl, the demo service on loopback.
#include <QTableWidget>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/Actions.h"
#include "app/Dispatch.h"
#include "app/StartUp.h"
#include "download/Download.h"
#include "download/DownloadText.h"
#include "platform/net/curl/CurlGetToFile.h"
#include "platform/net/curl/CurlStreamedDownload.h"
#include "platform/text/Cp1251.h"
#include "resources/StoredPictures.h"
#include "search/Search.h"
#include "state/Controls.h"
#include "tests/platform/gui/QtGuiFixture.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/DemoServiceAddresses.h"
#include "tests/support/FileContents.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedAudio.h"
#include "tests/support/ScriptedGetToFile.h"
#include "tools/demo-service/DemoServiceProcess.h"

using text::operator""_cp1251;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Joins the real toolkit layer, real curl downloads and a scripted audio device into one Platform.
// Members are built in declaration order, so the scratch folder exists before TMPDIR and the
// working directory point at it. web_ and internet_ come before platform_, which holds them, and
// so are destroyed after it.
class DownloadEndToEnd : public QtGuiFixture {
protected:
    // One turn of the program's loop, as RunEventLoop makes it.
    void Turn() {
        const gui::Event event = gui.WaitEvent();
        // Dispatches the event with the real actions, so clicks reach the same handlers the
        // program uses.
        Dispatch(app_, platform_, event, actions_);
    }
    // Turns the loop until done holds, for limit at the most.
    bool TurnUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        // done is checked before the clock, so a condition that already holds returns true without
        // a turn.
        while (!done()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            Turn();
        }
        return true;
    }
    void ClickRow(int row, Qt::MouseButton button) {
        auto* list = static_cast<QTableWidget*>(Widget(ui::TrackList));
        // Clicks the centre of the row's first cell in the viewport, where the table takes mouse
        // input.
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), button, {}, cell.center());
    }

    ScratchFolder folder_{"download-e2e"};
    ScopedEnv tmpdir_{"TMPDIR", folder_.path().string()};
    CurrentDirectory cwd_{folder_.path()};
    ScriptedAudio audio_;
    std::unique_ptr<net::GetToFile> web_ = net::CreateCurlGetToFile();
    std::unique_ptr<net::StreamedDownload> internet_ = net::CreateCurlStreamedDownload();
    ScriptedGetToFile http_;  // no radio here
    // http_ is scripted and serves nothing; only web_ and internet_ reach the demo service.
    Platform platform_{gui, audio_, *web_, http_, *internet_};
    AppState app_;
    const Actions actions_ = RealActions();
};

TEST_F(DownloadEndToEnd, RightClickThenTheButtonSavesTheServedTrack) {
    // A service of its own on a free port; the program is handed its addresses.
    DemoServiceProcess service;
    ASSERT_TRUE(service.running());
    // Points the program at this run's port, so parallel runs don't share a service.
    app_.webAddresses = DemoServiceAddresses(service.port());
    StartUpSources sources;
    sources.pictures = {resources::BackgroundImagePng(), resources::KnobImagePng(),
                        resources::VolumeTrackImagePng(), resources::PlayPauseImagePng()};
    const Shell shell = StartUp(app_, platform_, sources);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Widget(ui::MainWindow)));

    gui.SetControlText(ui::SearchBox, "Depeche Mode Remix");
    StartSearch(app_, platform_);
    // Row 2 must exist for the clicks below.
    ASSERT_GE(gui.ListRowCount(ui::TrackList), 3);

    // Both clicks go to row 2; the dialog is then expected to carry row 2's title without its
    // leading number.
    ClickRow(2, Qt::LeftButton);
    ClickRow(2, Qt::RightButton);
    ASSERT_TRUE(TurnUntil([&] { return gui.WidgetOf(ui::DownloadWindow)->isVisible(); }, 10s));
    const std::string title = StripRowNumber(gui.ListRowText(ui::TrackList, 2));
    EXPECT_EQ(gui.ControlText(ui::DownloadTitle), title);

    QTest::mouseClick(static_cast<QWidget*>(Widget(ui::DownloadButton)), Qt::LeftButton);
    // The click reaches StartDownload.
    ASSERT_TRUE(TurnUntil([&] { return app_.downloadThread.thread.joinable(); }, 10s));
    ASSERT_TRUE(TurnUntil([&] { return !DownloadRunning(app_); }, 30s));

    EXPECT_EQ(Widget(ui::DownloadWindow)->windowTitle(), QStringLiteral("Файл успешно сохранён!"));
    // A separate curl fetch of the same URL gives the reference bytes; a zero result fails the
    // test here.
    ASSERT_NE(0, web_->HttpGetToFile(app_.trackUrls[2], "served.mp3"));
    // The title is CP1251 text, so the file name goes through the same conversion before it is
    // opened.
    const std::string saved = FileContents(text::PathFromCp1251(title + ".mp3"));
    // The size floor stops two empty or tiny files from passing as equal.
    EXPECT_GT(saved.size(), 10000u);
    EXPECT_EQ(saved, FileContents("served.mp3"));
}

}  // namespace
