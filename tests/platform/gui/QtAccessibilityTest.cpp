// What a screen reader finds in the program's windows, read through the
// toolkit's accessibility interface after the real start-up.
#include <QAccessible>
#include <QApplication>

#include "playback/DisplayRefresh.h"
#include "tests/platform/gui/QtStartUpFixture.h"

namespace {

class QtAccessibilityTest : public QtStartUpFixture {
protected:
    // Null when Qt offers no interface for the widget, which the first test asserts against before
    // use.
    QAccessibleInterface* Accessible(int number) {
        return QAccessible::queryAccessibleInterface(Widget(number));
    }
    // A stream elapsed seconds into a track of total seconds, as the refresh reads it.
    void Playing(int elapsed, int total) {
        // The URL only opens a scripted stream; its position and length are then set directly in
        // bytes.
        app_.stream = audio_.StreamCreateUrl("http://127.0.0.1/track.mp3");
        ScriptedAudio::Stream& stream = audio_.stream(app_.stream);
        // Seconds become bytes at the stream's own rate, so 83 seconds is 83 times bytesPerSecond,
        // and the refresh reads 83 back.
        stream.position = static_cast<std::int64_t>(elapsed * stream.bytesPerSecond);
        stream.length = static_cast<std::int64_t>(total * stream.bytesPerSecond);
    }
};

TEST_F(QtAccessibilityTest, EveryControlHasARussianNameAndARole) {
    const struct {
        int control;
        QAccessible::Role role;
        QString name;
    } expected[] = {
        {ui::SearchBox, QAccessible::EditableText, QStringLiteral("Поисковый запрос")},
        {ui::SearchButton, QAccessible::Button, QStringLiteral("Поиск")},
        {ui::LocalButton, QAccessible::Button, QStringLiteral("Локал")},
        {ui::RadioButton, QAccessible::Button, QStringLiteral("Радио")},
        {ui::TrackList, QAccessible::Table, QStringLiteral("Список")},
        {ui::PlayPauseButton, QAccessible::Button, QStringLiteral("Пауза")},
        {ui::SeekBar, QAccessible::Slider, QStringLiteral("Позиция")},
        {ui::VolumeSlider, QAccessible::Slider, QStringLiteral("Громкость")},
        {ui::TimeDisplay, QAccessible::StaticText, QStringLiteral("0:00")},
        {ui::DownloadSizeLabel, QAccessible::StaticText, QStringLiteral("Размер файла : ")},
        {ui::DownloadReceivedLabel, QAccessible::StaticText, QStringLiteral("Получено байт : ")},
        {ui::DownloadProgress, QAccessible::ProgressBar, QStringLiteral("Ход загрузки")},
        {ui::DownloadButton, QAccessible::Button, QStringLiteral("Скачать")},
    };
    for (const auto& e : expected) {
        QAccessibleInterface* accessible = Accessible(e.control);
        ASSERT_NE(accessible, nullptr) << "control " << e.control;
        EXPECT_EQ(accessible->role(), e.role) << "control " << e.control;
        EXPECT_EQ(accessible->text(QAccessible::Name), e.name) << "control " << e.control;
        // Only controls whose window is the main window must be visible after start-up; controls
        // of other windows may still be hidden.
        if (Widget(e.control)->window() == Widget(ui::MainWindow)) {
            EXPECT_FALSE(accessible->state().invisible) << "control " << e.control;
        }
    }
    // The tooltips describe the buttons.
    EXPECT_EQ(Accessible(ui::LocalButton)->text(QAccessible::Description),
              QStringLiteral("Открыть MP3"));
    // The download's title label speaks what the download puts in it.
    gui.SetControlText(ui::DownloadTitle, "track.mp3");
    // The label's accessible name follows its text, so SetControlText changes what a screen reader
    // speaks.
    EXPECT_EQ(Accessible(ui::DownloadTitle)->text(QAccessible::Name), QStringLiteral("track.mp3"));

    // Every spectrum bar is reported as invisible and has no name, so a screen reader skips them
    // all.
    for (int i = 0; i < ui::SpectrumBarCount; ++i) {
        QAccessibleInterface* bar = Accessible(ui::SpectrumBars + i);
        EXPECT_TRUE(bar->state().invisible) << "bar " << i;
        EXPECT_TRUE(bar->text(QAccessible::Name).isEmpty()) << "bar " << i;
    }
}

TEST_F(QtAccessibilityTest, TheRefreshKeepsTimeSlidersAndPlayPauseCurrent) {
    // 83 of 200 seconds: the time display reads 1:23, since 83 = 60 + 23, and the seek bar reports
    // 83 within 0..200.
    Playing(83, 200);
    app_.volumeLevel = 101;
    RefreshDisplay(app_, platform_);
    EXPECT_EQ(Accessible(ui::TimeDisplay)->text(QAccessible::Name), QStringLiteral("1:23"));
    const struct {
        int control;
        int value, minimum, maximum;
    } sliders[] = {{ui::SeekBar, 83, 0, 200}, {ui::VolumeSlider, 101, 0, 101}};
    for (const auto& s : sliders) {
        QAccessibleValueInterface* value = Accessible(s.control)->valueInterface();
        ASSERT_NE(value, nullptr) << "control " << s.control;
        EXPECT_EQ(value->currentValue().toInt(), s.value) << "control " << s.control;
        EXPECT_EQ(value->minimumValue().toInt(), s.minimum) << "control " << s.control;
        EXPECT_EQ(value->maximumValue().toInt(), s.maximum) << "control " << s.control;
    }
    // Each name is checked after a refresh: Пауза while playing, Воспроизведение once paused is 1,
    // and Пауза again when it returns to 0.
    EXPECT_EQ(Accessible(ui::PlayPauseButton)->text(QAccessible::Name), QStringLiteral("Пауза"));

    app_.paused = 1;
    RefreshDisplay(app_, platform_);
    EXPECT_EQ(Accessible(ui::PlayPauseButton)->text(QAccessible::Name),
              QStringLiteral("Воспроизведение"));
    app_.paused = 0;
    RefreshDisplay(app_, platform_);
    EXPECT_EQ(Accessible(ui::PlayPauseButton)->text(QAccessible::Name), QStringLiteral("Пауза"));
}

TEST_F(QtAccessibilityTest, PressingThePictureButtonIsALeftClick) {
    // Drains whatever start-up queued, so only the events of the press are compared below.
    QueuedEvents();
    QAccessibleActionInterface* actions = Accessible(ui::PlayPauseButton)->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The accessible press must arrive as exactly one LeftClick control event, the same as a mouse
    // press on the button.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(QueuedControlEventTypes(ui::PlayPauseButton),
              std::vector<gui::EventType>{gui::EventType::LeftClick});
}

TEST_F(QtAccessibilityTest, ARowReadsWithBothColumns) {
    gui.ListAppend(ui::TrackList, "0. Title\n3:45");
    gui.ListAppend(ui::TrackList, "Jazz");  // a genre has no second column
    QAccessibleTableInterface* table = Accessible(ui::TrackList)->tableInterface();
    ASSERT_NE(table, nullptr);
    // The first cell's name joins both columns with a comma and a space; the second cell keeps
    // only its own text.
    EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("0. Title, 3:45"));
    EXPECT_EQ(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("3:45"));
    // A row with no line feed has a first-column name only.
    EXPECT_EQ(table->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("Jazz"));
    // What the program reads back stays the first column alone.
    EXPECT_EQ(gui.ListRowText(ui::TrackList, 0), "0. Title");
}

TEST_F(QtAccessibilityTest, TabWalksTheSearchRowThenTheList) {
    QWidget* main = Widget(ui::MainWindow);
    // The window must be active before key presses reach its focus widget; qWaitForWindowActive
    // waits until the window system confirms it.
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    // Nothing shows focus until the first Tab, as before the search row took part.
    EXPECT_EQ(QApplication::focusWidget(), main);
    const int order[] = {ui::SearchBox,   ui::SearchButton, ui::LocalButton,
                         ui::RadioButton, ui::TrackList,    ui::SearchBox};
    for (const int control : order) {
        // Each Tab is sent to whatever has focus now; after the list, focus wraps back to the
        // search box and closes the cycle.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Widget(control)) << "control " << control;
    }
    // Backtab from the search box goes back to the list, the last control in the cycle.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Widget(ui::TrackList));
}

}  // namespace
