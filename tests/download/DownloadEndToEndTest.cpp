// A download as the user makes one: the real toolkit layer offscreen, the
// search and the track download over curl, the demo service on loopback.
#include <QTableWidget>

#include <filesystem>
#include <fstream>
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
#include "tests/support/FileContents.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedAudio.h"
#include "tests/support/ScriptedGetToFile.h"
#include "tools/demo-service/DemoServiceProcess.h"

using text::operator""_cp1251;
namespace fs = std::filesystem;

namespace {

class DownloadEndToEnd : public QtGuiFixture {
protected:
    // One turn of the program's loop, as RunEventLoop makes it.
    void Turn() {
        const gui::Event event = gui.WaitEvent();
        Dispatch(app_, platform_, event, actions_);
    }
    void ClickRow(int row, Qt::MouseButton button) {
        auto* list = static_cast<QTableWidget*>(Widget(ui::TrackList));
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
    Platform platform_{gui, audio_, *web_, http_, *internet_};
    AppState app_;
    const Actions actions_ = RealActions();
};

TEST_F(DownloadEndToEnd, RightClickThenTheButtonSavesTheServedTrack) {
    // The compiled-in addresses name the demo port, so the service must run there.
    DemoServiceProcess service(MELOVIA_DEMO_PORT);
    if (!service.running()) GTEST_SKIP() << "port " << MELOVIA_DEMO_PORT << " is taken";
    StartUpSources sources;
    sources.pictures = {resources::BackgroundImagePng(), resources::KnobImagePng(),
                        resources::VolumeTrackImagePng(), resources::PlayPauseImagePng()};
    const Shell shell = StartUp(app_, platform_, sources);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Widget(ui::MainWindow)));

    gui.SetControlText(ui::SearchBox, "Depeche Mode Remix");
    StartSearch(app_, platform_);
    ASSERT_GE(gui.ListRowCount(ui::TrackList), 3);

    ClickRow(2, Qt::LeftButton);
    ClickRow(2, Qt::RightButton);
    while (!gui.WidgetOf(ui::DownloadWindow)->isVisible()) Turn();
    const std::string title = StripRowNumber(gui.ListRowText(ui::TrackList, 2));
    EXPECT_EQ(gui.ControlText(ui::DownloadTitle), title);

    QTest::mouseClick(static_cast<QWidget*>(Widget(ui::DownloadButton)), Qt::LeftButton);
    while (!app_.downloadThread.thread.joinable()) Turn();  // the click reaches StartDownload
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (DownloadRunning(app_) && std::chrono::steady_clock::now() < until) Turn();
    ASSERT_FALSE(DownloadRunning(app_));

    EXPECT_EQ(Widget(ui::DownloadWindow)->windowTitle(), QStringLiteral("Файл успешно сохранён!"));
    ASSERT_NE(0, web_->HttpGetToFile(app_.trackUrls[2], "served.mp3"));
    const std::string saved = FileContents(text::PathFromCp1251(title + ".mp3"));
    EXPECT_GT(saved.size(), 10000u);
    EXPECT_EQ(saved, FileContents("served.mp3"));
}

}  // namespace
