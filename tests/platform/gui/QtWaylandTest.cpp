// The player on a Wayland compositor of the test's own (WaylandSession.sh):
// native, a maximize request leaves it running at its fixed size, and on a
// compositor with a pointer the volume drag and the hand follow the pointer.
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <cstdlib>

#include "app/EventLoop.h"
#include "tests/platform/gui/QtStartUpFixture.h"

namespace {

using QtWaylandTest = QtStartUpFixture;

// Waits for the compositor's answer and the frames after it; a protocol
// error ends the process, which fails the test.
bool SettlesAs(QWidget* window, QSize size) {
    const bool settled = QTest::qWaitFor(
        [&] { return !window->isMaximized() && window->isVisible() && window->size() == size; },
        5000);
    QTest::qWait(300);
    return settled && QTest::qWaitForWindowExposed(window) && window->size() == size;
}

TEST_F(QtWaylandTest, RunsNativelyAndKeepsItsFixedWindowsWhenMaximized) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
    gui.ShowWindow(ui::DownloadWindow, true);
    for (const int number : {ui::MainWindow, ui::DownloadWindow}) {
        QWidget* window = Widget(number);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const QSize size = window->size();
        window->showMaximized();  // as Qt's title bar button does
        EXPECT_TRUE(SettlesAs(window, size)) << "window " << number;
        // A compositor may make it full screen; a smaller window is allowed there.
        window->windowHandle()->showFullScreen();
        QTest::qWait(300);
        window->showNormal();
        EXPECT_TRUE(SettlesAs(window, size)) << "window " << number;
    }
    EXPECT_EQ(Widget(ui::MainWindow)->size(), QSize(400, 550));
    EXPECT_EQ(Widget(ui::DownloadWindow)->size(), QSize(370, 130));
}

// Moves the compositor's pointer through its X display; bounded.
void Xdotool(const QStringList& arguments) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(5000)) xdotool.kill();
    xdotool.waitForFinished(1000);
}

void MoveTo(QPoint at) {
    Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

TEST_F(QtWaylandTest, VolumeDragAndHandFollowThePointer) {
    if (std::getenv("MELOVIA_TEST_X_DISPLAY") == nullptr)
        GTEST_SKIP() << "this compositor has no pointer";
    FirstRefresh();
    // The kiosk shell centres the window on its 1000 x 700 output, which
    // lies at the X screen's origin.
    const QPoint slider = QPoint(300, 75) + InMainWindow(ui::VolumeSlider).topLeft();
    bool handOverKnob = false;
    QWidget* main = Widget(ui::MainWindow);
    QTimer::singleShot(100, main, [&] { MoveTo(slider + QPoint(5, 8)); });
    QTimer::singleShot(600, main, [&] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        handOverKnob = cursor != nullptr && cursor->shape() == Qt::PointingHandCursor;
        Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    });
    QTimer::singleShot(900, main, [&] { MoveTo(slider + QPoint(55, 8)); });
    QTimer::singleShot(1400, main, [&] {
        Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        MoveTo(slider + QPoint(90, 8));  // on without the button: the level stays
    });
    QTimer::singleShot(1900, main, [main] { main->close(); });
    EXPECT_EQ(RunEventLoop(app_, platform_), 0);
    EXPECT_TRUE(handOverKnob);
    EXPECT_EQ(app_.volumeLevel, 55 - 8);
}

}  // namespace
