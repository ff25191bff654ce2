// Events, the timer, work from other threads and the pointer queries of the Qt layer.
#include <QCursor>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/gui/HandOff.h"
#include "platform/text/Cp1251.h"
#include "tests/platform/gui/QtGuiFixture.h"
#include "tests/support/WaitFor.h"

using gui::ControlKind;
using gui::EventKind;
using gui::EventType;
using gui::HandOff;
using gui::HandOffResult;
using text::operator""_cp1251;

namespace {

using QtEventsTest = QtGuiFixture;
using Types = std::vector<EventType>;

TEST_F(QtEventsTest, ButtonClickIsOneClickEventOfItsControlAndWindow) {
    ASSERT_TRUE(gui.OpenWindow(17, 370, 130, "dialog", false));
    gui.ShowWindow(17, true);
    Create(22, ControlKind::Button, 17, 280, 70, 70, 20, "Go");
    // One click on the button must give exactly one queued event, naming both control 22 and its
    // window 17.
    QTest::mouseClick(Widget(22), Qt::LeftButton);
    const std::vector<gui::Event> events = QueuedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::ControlEvent);
    EXPECT_EQ(events[0].control, 22);
    EXPECT_EQ(events[0].window, 17);
    EXPECT_EQ(events[0].type, EventType::Click);
}

// Window 0 is shown with container 5 holding list 9, which has two columns and three rows, each
// "row i" with 1:00 in its time column.
class QtListEventsTest : public QtGuiFixture {
protected:
    void SetUp() override {
        OpenShownWindow();
        Create(5, ControlKind::Container, 0, 5, 50, 380, 200);
        Create(9, ControlKind::List, 5, 0, 0, 380, 200);
        gui.InsertListColumn(9, 0, "name", 300);
        gui.InsertListColumn(9, 1, "time", 50);
        for (int i = 0; i < 3; ++i) gui.ListAppend(9, "row " + std::to_string(i) + "\n1:00");
        // Drains the events caused by the setup, so each test sees only its own.
        QueuedEvents();
    }
    QWidget* Viewport() { return static_cast<QTableWidget*>(Widget(9))->viewport(); }
    // Centre of a cell in viewport coordinates, where the QTest clicks below are sent.
    QPoint Row(int row, int column = 0) {
        auto* table = static_cast<QTableWidget*>(Widget(9));
        return table->visualItemRect(table->item(row, column)).center();
    }
};

TEST_F(QtListEventsTest, PressSelectsAndDoubleClickFollowsItsFirstClick) {
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Row(1));
    EXPECT_EQ(gui.ListSelection(9), 1);
    // The first click gives LeftClick and the double click adds a single LeftDoubleClick; the
    // selection stays on row 1.
    QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, Row(1));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Row(1));
    EXPECT_EQ(QueuedControlEventTypes(9),
              (Types{EventType::LeftClick, EventType::LeftDoubleClick}));
    EXPECT_EQ(gui.ListSelection(9), 1);

    // The time column belongs to the row as well.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Row(2, 1));
    EXPECT_EQ(gui.ListSelection(9), 2);
    QueuedEvents();
}

TEST_F(QtListEventsTest, RightClicksReportOnReleaseAndOncePerDoubleClick) {
    // Nothing is queued on a right press; the RightClick arrives with the release.
    QTest::mousePress(Viewport(), Qt::RightButton, {}, Row(0));
    EXPECT_EQ(QueuedControlEventTypes(9), Types{});
    QTest::mouseRelease(Viewport(), Qt::RightButton, {}, Row(0));
    EXPECT_EQ(QueuedControlEventTypes(9), Types{EventType::RightClick});

    // A click then a double click give one RightClick and one RightDoubleClick; the double click's
    // release adds no second RightClick.
    QTest::mouseClick(Viewport(), Qt::RightButton, {}, Row(2));
    QTest::mouseDClick(Viewport(), Qt::RightButton, {}, Row(2));
    QTest::mouseRelease(Viewport(), Qt::RightButton, {}, Row(2));
    EXPECT_EQ(QueuedControlEventTypes(9),
              (Types{EventType::RightClick, EventType::RightDoubleClick}));
}

TEST_F(QtListEventsTest, PressBelowTheRowsClearsTheSelection) {
    gui.ListSelect(9, 1);
    // Five pixels above the bottom of a 200-pixel list lies below the three rows, so no row is
    // hit: the selection clears, yet a LeftClick is still reported.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(20, Viewport()->height() - 5));
    EXPECT_EQ(gui.ListSelection(9), -1);
    EXPECT_EQ(QueuedControlEventTypes(9), Types{EventType::LeftClick});
}

TEST_F(QtEventsTest, PictureControlReportsPressesReleasesAndDoubleClicks) {
    OpenShownWindow();
    Create(23, ControlKind::PictureBox, 0, 210, 478, 35, 16);
    QWidget* box = Widget(23);
    const struct {
        const char* name;
        Qt::MouseButton button;
        bool twice;
        Types expected;
    } cases[] = {
        {"left click", Qt::LeftButton, false, {EventType::LeftClick}},
        {"left double click",
         Qt::LeftButton,
         true,
         {EventType::LeftClick, EventType::LeftDoubleClick}},
        {"right click", Qt::RightButton, false, {EventType::RightClick}},
        {"right double click",
         Qt::RightButton,
         true,
         {EventType::RightClick, EventType::RightDoubleClick}},
        {"middle click", Qt::MiddleButton, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mousePress(box, c.button);
        // A left press is reported at once, so the LeftClick is drained here; other buttons are
        // reported only on release.
        if (c.button == Qt::LeftButton) {
            EXPECT_EQ(QueuedControlEventTypes(23), Types{EventType::LeftClick});
        }
        QTest::mouseRelease(box, c.button);
        if (c.twice) {
            QTest::mouseDClick(box, c.button);
            QTest::mouseRelease(box, c.button);
        }
        // The LeftClick drained after the press is put back, so every case compares its whole
        // sequence; a middle click expects nothing.
        Types all = c.button == Qt::LeftButton ? Types{EventType::LeftClick} : Types{};
        for (EventType t : QueuedControlEventTypes(23)) all.push_back(t);
        EXPECT_EQ(all, c.expected);
    }
}

TEST_F(QtEventsTest, CloseRequestIsReportedAndTheWindowStaysOpen) {
    OpenShownWindow(17);
    // close() returns false because the close is refused; the window stays visible and a
    // CloseRequest for window 17 is queued instead.
    EXPECT_FALSE(Widget(17)->close());
    EXPECT_TRUE(Widget(17)->isVisible());
    const std::vector<gui::Event> events = QueuedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::CloseRequest);
    EXPECT_EQ(events[0].window, 17);
}

// Result of one simulated drag and drop: whether the enter was taken as a link, and the events
// queued afterwards.
struct DropOutcome {
    bool enterAccepted = false;
    std::vector<gui::Event> events;
};

class QtDropTest : public QtGuiFixture {
protected:
    // Drags the data over window 0 and drops it there, as the toolkit would.
    DropOutcome DropOnWindow(QMimeData& data, Qt::DropActions actions) {
        DropOutcome outcome;
        QWidget* target = Widget(0);
        const QPoint at = target->rect().center();
        // The enter and the drop are sent straight to window 0's widget at its centre, bypassing
        // the window system.
        QDragEnterEvent enter(at, actions, &data, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        // Acceptance counts only when the proposed action became LinkAction; accepting with any
        // other action counts as refused.
        outcome.enterAccepted = enter.isAccepted() && enter.dropAction() == Qt::LinkAction;
        QDropEvent drop(QPointF(at), actions, &data, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        outcome.events = QueuedEvents();
        return outcome;
    }
};

TEST_F(QtDropTest, ThreeDroppedFilesArriveAsOneEventInOrder) {
    OpenShownWindow();
    gui.AcceptFileDrops(0);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/music/b.mp3")),
                   QUrl::fromLocalFile(QStringLiteral("/music/Песня.mp3")),
                   QUrl::fromLocalFile(QStringLiteral("/music/a.wav"))});
    const DropOutcome outcome = DropOnWindow(files, Qt::CopyAction | Qt::LinkAction);
    EXPECT_TRUE(outcome.enterAccepted);
    ASSERT_EQ(outcome.events.size(), 1u);
    EXPECT_EQ(outcome.events[0].kind, EventKind::FilesDropped);
    EXPECT_EQ(outcome.events[0].window, 0);
    // Paths keep their dropped order and arrive in CP1251, so the Cyrillic name is compared with
    // its _cp1251 bytes.
    EXPECT_EQ(outcome.events[0].paths,
              (std::vector<std::string>{"/music/b.mp3", "/music/Песня.mp3"_cp1251, "/music/a.wav"}));
}

TEST_F(QtDropTest, OnlyLocalFileListsOfferedForLinkingAreTaken) {
    OpenShownWindow();
    gui.AcceptFileDrops(0);
    QMimeData file, remote, mixed, plainText;
    file.setUrls({QUrl::fromLocalFile(QStringLiteral("/music/a.mp3"))});
    remote.setUrls({QUrl(QStringLiteral("http://127.0.0.1/a.mp3"))});
    mixed.setUrls({QUrl::fromLocalFile(QStringLiteral("/music/a.mp3")),
                   QUrl(QStringLiteral("http://127.0.0.1/b"))});
    plainText.setText(QStringLiteral("/music/a.mp3"));
    const struct {
        const char* name;
        QMimeData* data;
        Qt::DropActions actions;
    } refused[] = {{"copy only", &file, Qt::CopyAction | Qt::MoveAction},
                   {"remote URL", &remote, Qt::LinkAction},
                   {"local and remote", &mixed, Qt::LinkAction},
                   {"text", &plainText, Qt::CopyAction | Qt::LinkAction}};
    // A drag must offer LinkAction and carry only local file URLs. Copy-only offers, any remote
    // URL and plain text are each refused on enter, and their drop queues nothing.
    for (const auto& c : refused) {
        const DropOutcome outcome = DropOnWindow(*c.data, c.actions);
        EXPECT_FALSE(outcome.enterAccepted) << c.name;
        EXPECT_TRUE(outcome.events.empty()) << c.name;
    }
}

TEST_F(QtEventsTest, EachMouseMoveOverTheProgramIsOneEvent) {
    OpenShownWindow();
    Create(5, ControlKind::Container, 0, 5, 50, 380, 200);
    Create(23, ControlKind::PictureBox, 5, 10, 10, 35, 16);
    QueuedEvents();
    QWindow* window = Widget(0)->windowHandle();
    int moves = 0;
    // Two of the four points fall on the picture box, at 15..50 by 60..76 in window coordinates;
    // each move must queue one MouseMove, counted after every move.
    for (const QPoint at : {QPoint(1, 1), QPoint(20, 65), QPoint(200, 150), QPoint(21, 66)}) {
        QTest::mouseMove(window, at);
        for (const gui::Event& e : QueuedEvents()) moves += e.kind == EventKind::MouseMove;
    }
    EXPECT_EQ(moves, 4);
    // With the button held the move is still one event.
    QTest::mousePress(Widget(23), Qt::LeftButton);
    QTest::mouseMove(Widget(23), QPoint(3, 3));
    moves = 0;
    for (const gui::Event& e : QueuedEvents()) moves += e.kind == EventKind::MouseMove;
    EXPECT_EQ(moves, 1);
    QTest::mouseRelease(Widget(23), Qt::LeftButton);
}

TEST_F(QtEventsTest, PointerQueriesUseScreenAndClientCoordinates) {
    OpenShownWindow();
    Create(5, ControlKind::Container, 0, 5, 50, 380, 200);
    Create(16, ControlKind::PictureBox, 5, 10, 20, 340, 2);
    const QPoint origin = Widget(0)->mapToGlobal(QPoint(0, 0));
    const gui::Rect seek = gui.ControlScreenRect(16);
    // The picture sits at 10,20 inside container 5, which sits at 5,50, so its screen rectangle
    // starts at the window origin plus 15,70 and spans 340 by 2. ControlX gives 10, its x within
    // its parent.
    EXPECT_EQ(seek.left, origin.x() + 15);
    EXPECT_EQ(seek.top, origin.y() + 70);
    EXPECT_EQ(seek.right, seek.left + 340);
    EXPECT_EQ(seek.bottom, seek.top + 2);
    EXPECT_EQ(gui.ControlX(16), 10);

    QCursor::setPos(origin + QPoint(123, 45));
    EXPECT_EQ(gui.PointerOnScreen().x, origin.x() + 123);
    EXPECT_EQ(gui.PointerClientX(0), 123);
    QCursor::setPos(origin + QPoint(400, 45));
    // PointerClientX is −1 once the pointer leaves this window's client area, here at x 400 or one
    // pixel above the top.
    EXPECT_EQ(gui.PointerClientX(0), -1);
    QCursor::setPos(origin + QPoint(10, -1));
    EXPECT_EQ(gui.PointerClientX(0), -1);
}

// A compositor's frame the toolkit does not know of (XWayland): the window
// system's moves place the window 28 pixels lower than the toolkit thinks, and
// the controls follow the moves, so pointer and control agree.
TEST_F(QtEventsTest, ControlsArePlacedWhereThePointerEventsPutTheirWindow) {
    OpenShownWindow();
    Create(5, ControlKind::Container, 0, 5, 50, 380, 200);
    Create(16, ControlKind::PictureBox, 5, 10, 20, 340, 2);
    const QPoint believed = Widget(0)->mapToGlobal(QPoint(0, 0));
    // The real origin is 28 pixels below where Qt maps it.
    const QPoint actual = believed + QPoint(0, 28);
    const QPointF local(30, 71);  // over the seek bar, in the container
    // The event's global position is built from the real origin plus the container's offset 5,50
    // and the local point, so the layer sees the window 28 pixels lower than mapToGlobal does.
    QMouseEvent move(QEvent::MouseMove, local, local, actual + QPointF(5, 50) + local,
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Widget(5), &move);
    // Once WaitEvent has returned the move, the control's screen rectangle follows the origin that
    // the event implied.
    EXPECT_EQ(gui.WaitEvent().kind, EventKind::MouseMove);

    const gui::Rect seek = gui.ControlScreenRect(16);
    EXPECT_EQ(seek.left, actual.x() + 15);
    EXPECT_EQ(seek.top, actual.y() + 70);
    EXPECT_EQ(seek.bottom, seek.top + 2);
    // The pointer's screen position, as the window system reports it, lies on the bar.
    QCursor::setPos(actual + QPoint(40, 71));
    // At the real origin plus 40,71 the client x is 40, measured from the corrected origin rather
    // than the one Qt believed.
    EXPECT_EQ(gui.PointerClientX(0), 40);
}

TEST_F(QtEventsTest, HandPointerLastsWhileEachMoveAsksForIt) {
    OpenShownWindow();
    QWindow* window = Widget(0)->windowHandle();
    QTest::mouseMove(window, QPoint(10, 10));
    ASSERT_EQ(gui.WaitEvent().kind, EventKind::MouseMove);
    // Asked for just after a move, the hand is installed as an application override cursor.
    gui.SetHandPointer();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);

    QTest::mouseMove(window, QPoint(11, 10));
    ASSERT_EQ(gui.WaitEvent().kind, EventKind::MouseMove);
    gui.SetHandPointer();  // still over the control
    QTest::mouseMove(window, QPoint(100, 100));
    ASSERT_EQ(gui.WaitEvent().kind, EventKind::MouseMove);
    // The hand asked for at the previous move outlasts this move's wait.
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    // No hand asked at that move: the next wait gives the widget's pointer back.
    QTest::mouseMove(window, QPoint(101, 100));
    gui.WaitEvent();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(QtEventsTest, LeftButtonHeldFollowsTheButton) {
    OpenShownWindow();
    Create(11, ControlKind::PictureBox, 0, 260, 477, 15, 16);
    EXPECT_FALSE(gui.LeftButtonHeld());
    QTest::mousePress(Widget(11), Qt::LeftButton);
    // LeftButtonHeld follows the button's current state: true only between the press and the
    // release.
    EXPECT_TRUE(gui.LeftButtonHeld());
    QTest::mouseRelease(Widget(11), Qt::LeftButton);
    EXPECT_FALSE(gui.LeftButtonHeld());
}

TEST_F(QtEventsTest, TimerRunsItsHandlerAndTurnsTheLoop) {
    CountTicks();
    for (int turn = 0; turn < 3; ++turn) EXPECT_EQ(gui.WaitEvent().kind, EventKind::Other);
    // Each of the three turns returned as Other, and at least three ticks ran meanwhile, so the
    // timer's ticks turn the loop.
    EXPECT_GE(ticks_, 3);
}

TEST_F(QtEventsTest, AWorkersChangesRunOnTheGuiThreadInOrderBeforeEachCallReturns) {
    OpenShownWindow();
    Create(18, ControlKind::Label, 0, 10, 10, 340, 15);
    gui.StartTimer(5, [] {});
    const HandOff handOff(gui);
    const std::thread::id guiThread = std::this_thread::get_id();
    std::atomic<bool> done{false};
    bool ranOnGuiThread = true;
    int applied = 0;
    std::vector<int> appliedWhenReturned;
    std::jthread worker([&](std::stop_token stop) {
        for (int i = 1; i <= 3; ++i) {
            handOff.RunOnGuiThread(
                [&, i] {
                    ranOnGuiThread = ranOnGuiThread && std::this_thread::get_id() == guiThread;
                    // Each change writes the label on the GUI thread; the final text ends in 3,
                    // the last of the three.
                    gui.SetControlText(18, std::string("Получено байт : "_cp1251) + std::to_string(i));
                    applied = i;
                },
                stop);
            // Read after each return: 1, 2, 3 shows that every change had finished before its call
            // came back.
            appliedWhenReturned.push_back(applied);
        }
        done = true;
    });
    // The loop turns (the timer ticks every 5 ms) until the worker is done.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done && std::chrono::steady_clock::now() < until) gui.WaitEvent();
    ASSERT_TRUE(done);
    worker.join();
    EXPECT_TRUE(ranOnGuiThread);
    EXPECT_EQ(appliedWhenReturned, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(gui.ControlText(18), std::string("Получено байт : 3"_cp1251));

    // From the GUI thread itself the change runs at once.
    handOff.RunOnGuiThread([&] { gui.SetControlText(18, "here"); }, {});
    EXPECT_EQ(gui.ControlText(18), "here");
}

TEST_F(QtEventsTest, AStopReleasesAWorkerWaitingForTheGuiThreadAndItsChangeNeverRuns) {
    OpenShownWindow();
    Create(18, ControlKind::Label, 0, 10, 10, 340, 15);
    const HandOff handOff(gui);
    std::atomic<bool> posted{false};
    HandOffResult result = HandOffResult::Applied;
    // The GUI thread does not turn its loop, as when it is busy closing.
    std::jthread worker([&](std::stop_token stop) {
        // Set just before the call; whether the stop lands during the wait or before it, the call
        // returns Cancelled, as a token that is already stopped does.
        posted = true;
        result = handOff.RunOnGuiThread([&] { gui.SetControlText(18, "late"); }, stop);
    });
    ASSERT_TRUE(WaitFor([&] { return posted.load(); }, std::chrono::seconds(2)));
    worker.request_stop();
    worker.join();  // returns because the stop woke the wait
    EXPECT_EQ(result, HandOffResult::Cancelled);
    // Only now does the loop turn, driven by a timer. Two turns give the dropped change a chance
    // to run, and the label must still not read "late".
    gui.StartTimer(5, [] {});
    gui.WaitEvent();
    gui.WaitEvent();
    EXPECT_NE(gui.ControlText(18), "late");
}

}  // namespace
