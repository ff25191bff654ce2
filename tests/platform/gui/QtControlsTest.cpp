// Windows, controls, the list and pictures of the Qt layer.
#include <QFontInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>

#include <cmath>

#include "platform/gui/qt/QtLook.h"
#include "platform/text/Cp1251.h"
#include "tests/platform/gui/QtGuiFixture.h"

using gui::ControlKind;
using gui::EventType;
using text::operator""_cp1251;

namespace {

using QtControlsTest = QtGuiFixture;

TEST_F(QtControlsTest, WindowHasItsClientSizeFixedAndStartsHidden) {
    // Window 17 has a 370 by 130 client area and a CP1251 title, and is opened hidden.
    ASSERT_TRUE(gui.OpenWindow(17, 370, 130, "Скачать файл ?"_cp1251, false));
    QWidget* window = Widget(17);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(370, 130));
    // Equal minimum and maximum sizes fix the client size, so the window cannot be resized.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Скачать файл ?"));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    // Centred together with room for a title bar above it.
    EXPECT_EQ(window->geometry().center() - QPoint(0, 16),
              window->screen()->availableGeometry().center());
    // Window and control numbers share one space.
    EXPECT_FALSE(gui.OpenWindow(17, 100, 100, "again", false));
    Create(17, ControlKind::Button, 17, 0, 0, 10, 10);
    EXPECT_EQ(Widget(17), window);
}

TEST(WindowPlacementTest, TheTitleBarStaysOnTheScreen) {
    const struct {
        const char* what;
        QSize client;
        QRect available;
        QPoint expected;
    } cases[] = {
        {"fits: centred with its title bar", {400, 550}, {0, 0, 1280, 768}, {440, 93 + 32}},
        {"fits below a panel", {400, 550}, {0, 32, 1280, 736}, {440, 32 + 77 + 32}},
        // 1366 x 768 at 150 %: the title bar at the top edge, the rest runs off below.
        {"taller than the screen", {400, 550}, {0, 0, 910, 512}, {255, 32}},
        {"wider than the screen", {400, 550}, {10, 0, 300, 700}, {10, 59 + 32}},
    };
    // ClientTopLeft centres the client plus its bar where they fit and otherwise pins them to the
    // available area's left or top edge. For example, a 400 by 550 client with a 32-pixel bar on a
    // 1280 by 768 area gives x = (1280 − 400) / 2 = 440 and y = (768 − 582) / 2 + 32 = 125. At 512
    // high the 582 do not fit, so the bar starts at the top and the client at 32.
    for (const auto& c : cases)
        EXPECT_EQ(gui::qt::ClientTopLeft(c.client, c.available, 32), c.expected) << c.what;
}

TEST_F(QtControlsTest, WindowsCarryTheApplicationIconInItsFourSizes) {
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    // All four square sizes, from 16 to 256, must be offered by the application icon.
    for (const int side : {16, 32, 48, 256}) EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
}

TEST_F(QtControlsTest, ControlsTakeTheirGeometryAndTexts) {
    OpenShownWindow();
    // The panel sits at y −23 inside the container and is 63 high, so it ends at 40, the
    // container's bottom edge, while its top 23 pixels lie above it.
    Create(4, ControlKind::Container, 0, -2, 5, 420, 40);
    Create(2, ControlKind::TabPanel, 4, 0, -23, 420, 63);
    Create(3, ControlKind::TabPage, 2, 0, 0, 420, 63);
    Create(7, ControlKind::TextInput, 3, 15, 8, 190, 20, "Depeche Mode Remix");
    Create(8, ControlKind::Button, 3, 215, 8, 50, 20, "Поиск"_cp1251);
    Create(18, ControlKind::Label, 0, 10, 10, 340, 15, "Размер файла : "_cp1251);
    EXPECT_EQ(Widget(7)->geometry(), QRect(15, 8, 190, 20));
    EXPECT_EQ(Widget(8)->geometry(), QRect(215, 8, 50, 20));
    // ControlText hands back the same CP1251 bytes it was given, while the Qt widget holds the
    // decoded Unicode text checked below.
    EXPECT_EQ(gui.ControlText(8), std::string("Поиск"_cp1251));
    EXPECT_EQ(gui.ControlText(18), std::string("Размер файла : "_cp1251));
    gui.SetControlText(7, "Песня"_cp1251);
    EXPECT_EQ(gui.ControlText(7), std::string("Песня"_cp1251));
    EXPECT_EQ(static_cast<QLineEdit*>(Widget(7))->text(), QStringLiteral("Песня"));

    // The container cuts the tab strip off; the page starts at its top edge.
    auto* panel = static_cast<QTabWidget*>(Widget(2));
    // The tab bar's origin, mapped into the container, and its size give the strip's rectangle in
    // container coordinates.
    const QRect strip(panel->tabBar()->mapTo(Widget(4), QPoint(0, 0)), panel->tabBar()->size());
    EXPECT_LE(strip.bottom(), 0);
    EXPECT_EQ(Widget(3)->mapTo(Widget(4), QPoint(0, 0)).y(), 0);
    EXPECT_EQ(panel->tabText(0), QString());

    // Text colour first, background second: Text becomes 137,127,98 and Base becomes 51,51,51.
    gui.SetTextColours(7, {137, 127, 98}, {51, 51, 51});
    EXPECT_EQ(Widget(7)->palette().color(QPalette::Text), QColor(137, 127, 98));
    EXPECT_EQ(Widget(7)->palette().color(QPalette::Base), QColor(51, 51, 51));
}

TEST_F(QtControlsTest, EnterInTheTextInputGivesNoEvent) {
    OpenShownWindow();
    Create(7, ControlKind::TextInput, 0, 15, 8, 190, 20, "query");
    Create(8, ControlKind::Button, 0, 215, 8, 50, 20, "Go");
    Widget(7)->setFocus();
    // Both Return and the keypad Enter are pressed; neither may queue a control event, even with a
    // button in the same window.
    QTest::keyClick(Widget(7), Qt::Key_Return);
    QTest::keyClick(Widget(7), Qt::Key_Enter);
    for (const gui::Event& e : QueuedEvents()) EXPECT_NE(e.kind, gui::EventKind::ControlEvent);
}

TEST_F(QtControlsTest, PictureControlTakesTheSizeOfEachPictureSetIntoIt) {
    OpenShownWindow();
    // Created 70 by 20; setting the 35 by 16 picture 5 keeps the position 210,478 and takes the
    // picture's size.
    Create(23, ControlKind::PictureBox, 0, 210, 478, 70, 20);
    EXPECT_EQ(Widget(23)->size(), QSize(70, 20));
    gui.CreatePicture(5, 35, 16);
    gui.SetControlPicture(23, 5);
    EXPECT_EQ(Widget(23)->geometry(), QRect(210, 478, 35, 16));
    gui.CreatePicture(6, 117, 16);
    gui.SetControlPicture(23, 6);
    EXPECT_EQ(Widget(23)->size(), QSize(117, 16));

    // The control shows the picture as it was when set, until it is set again.
    gui.PictureBuffer(6).FillRectangle(0, 0, 117, 16, {200, 10, 10});
    // The widget holds a snapshot: filling picture 6 red after it was set leaves the shown pixel
    // black, a new picture's colour, until it is set again.
    const QImage shown = static_cast<gui::qt::PictureWidget*>(Widget(23))->image();
    EXPECT_EQ(shown.pixelColor(3, 3), QColor(0, 0, 0));
    gui.SetControlPicture(23, 6);
    EXPECT_EQ(static_cast<gui::qt::PictureWidget*>(Widget(23))->image().pixelColor(3, 3),
              QColor(200, 10, 10));
}

// A window paints the pictures placed on it over its own background, later ones
// over earlier ones; elsewhere a picture without transparent pixels covers its
// control, so nothing is painted beneath. A picture not drawn on since it was
// shown is not converted again.
TEST_F(QtControlsTest, PicturesShowTheirPixelsAndTheirTransparencyOverWhatLiesBeneath) {
    OpenShownWindow();
    gui.SetWindowColour(0, {16, 16, 16});
    // Created at zero size, each box takes its picture's size, so 24 covers x 11..12 and overlaps
    // 23, which covers 10..12.
    Create(23, ControlKind::PictureBox, 0, 10, 10, 0, 0);
    Create(24, ControlKind::PictureBox, 0, 11, 10, 0, 0);  // over 23's right half
    auto* widget = static_cast<gui::qt::PictureWidget*>(Widget(23));
    gui.CreatePicture(5, 3, 3);
    gui.PictureBuffer(5).FillRectangle(0, 0, 3, 3, {1, 2, 3});
    gui.SetControlPicture(23, 5);
    // cacheKey identifies the QImage data; setting the unchanged picture again keeps the same key,
    // so no new image was made.
    const qint64 shownKey = widget->image().cacheKey();
    gui.SetControlPicture(23, 5);
    EXPECT_EQ(widget->image().cacheKey(), shownKey);
    gui.CreatePicture(6, 2, 1);
    gui.PictureBuffer(6).Set(0, 0, {200, 0, 0, 255});
    // This pixel has alpha 128 and lands on window pixel 12,10, over picture 5.
    gui.PictureBuffer(6).Set(1, 0, {255, 0, 0, 128});
    gui.SetControlPicture(24, 6);
    // What the window shows once its pending paint has run, not a fresh rendering.
    const auto shot = [this] {
        QCoreApplication::processEvents();
        return Widget(0)->screen()->grabWindow(Widget(0)->winId()).toImage();
    };
    // At 11,10 the opaque red of 24 covers 23; at 11,11, below 24's single row, 23 shows again.
    EXPECT_EQ(shot().pixelColor(10, 10), QColor(1, 2, 3));
    EXPECT_EQ(shot().pixelColor(11, 10), QColor(200, 0, 0));
    EXPECT_EQ(shot().pixelColor(11, 11), QColor(1, 2, 3));
    const QColor blended = shot().pixelColor(12, 10);  // half red over the picture beneath
    // With alpha 128 of 255, red comes out near 255·0.5 + 1·0.5 ≈ 128 and blue near 3·0.5 ≈ 1.5,
    // hence the tolerance of 1.
    EXPECT_NEAR(blended.red(), 128, 1);
    EXPECT_NEAR(blended.blue(), 1, 1);

    // Changed and handed over again, the window shows the new pixels.
    gui.PictureBuffer(5).Set(0, 0, {9, 9, 9, 255});
    gui.SetControlPicture(23, 5);
    EXPECT_EQ(shot().pixelColor(10, 10), QColor(9, 9, 9));

    // A picture inside a container paints itself.
    Create(30, ControlKind::Container, 0, 100, 100, 50, 50);
    Create(31, ControlKind::PictureBox, 30, 0, 0, 0, 0);
    auto* inside = static_cast<gui::qt::PictureWidget*>(Widget(31));
    gui.SetControlPicture(31, 5);
    // The fully opaque picture 5 sets WA_OpaquePaintEvent, so Qt paints nothing beneath it.
    // Picture 6 has a half-transparent pixel, so the attribute is cleared.
    EXPECT_TRUE(inside->testAttribute(Qt::WA_OpaquePaintEvent));
    gui.SetControlPicture(31, 6);
    EXPECT_FALSE(inside->testAttribute(Qt::WA_OpaquePaintEvent));
    // The stored image keeps the unblended RGBA, while the screen at 100,100 shows the opaque red
    // pixel.
    EXPECT_EQ(inside->image().pixelColor(1, 0), QColor(255, 0, 0, 128));
    EXPECT_EQ(shot().pixelColor(100, 100), QColor(200, 0, 0));
}

// One picture serves many controls: each keeps what was drawn for it.
TEST_F(QtControlsTest, ControlsSharingAPictureKeepTheirOwnPixels) {
    OpenShownWindow();
    Create(100, ControlKind::PictureBox, 0, 10, 10, 0, 0);
    Create(101, ControlKind::PictureBox, 0, 12, 10, 0, 0);
    gui.CreatePicture(15, 1, 2);
    // Each round draws one colour and sets it on 100, then draws another and sets it on 101; each
    // control must keep the snapshot taken when it was set.
    for (int tick = 0; tick < 2; ++tick) {
        gui.PictureBuffer(15).FillRectangle(0, 0, 1, 2, {10, 10, 10});
        gui.SetControlPicture(100, 15);
        gui.PictureBuffer(15).FillRectangle(0, 0, 1, 2, {20, 20, 20});
        gui.SetControlPicture(101, 15);
    }
    EXPECT_EQ(static_cast<gui::qt::PictureWidget*>(Widget(100))->image().pixelColor(0, 1),
              QColor(10, 10, 10));
    EXPECT_EQ(static_cast<gui::qt::PictureWidget*>(Widget(101))->image().pixelColor(0, 1),
              QColor(20, 20, 20));
}

// A minimised window is not redrawn; it comes back with what was handed over last.
TEST_F(QtControlsTest, MinimisedWindowShowsTheLastPictureHandedOverWhenItComesBack) {
    OpenShownWindow();
    Create(23, ControlKind::PictureBox, 0, 10, 10, 0, 0);
    const auto shown = [this] {
        return static_cast<gui::qt::PictureWidget*>(Widget(23))->image().pixelColor(0, 1);
    };
    gui.CreatePicture(15, 1, 2);
    gui.SetControlPicture(23, 15);
    // While the window is minimised a set does not replace the shown image. On restore the control
    // shows 10 grey, the last picture handed over, not the 20 drawn afterwards.
    Widget(0)->showMinimized();
    gui.PictureBuffer(15).FillRectangle(0, 0, 1, 2, {10, 10, 10});
    gui.SetControlPicture(23, 15);
    EXPECT_EQ(shown(), QColor(0, 0, 0));
    gui.PictureBuffer(15).FillRectangle(0, 0, 1, 2, {20, 20, 20});  // not handed over

    Widget(0)->showNormal();
    EXPECT_EQ(shown(), QColor(10, 10, 10));
    gui.SetControlPicture(23, 15);
    EXPECT_EQ(shown(), QColor(20, 20, 20));
}

TEST_F(QtControlsTest, ListRowsSplitAtTheFirstLineFeed) {
    OpenShownWindow();
    Create(9, ControlKind::List, 0, 0, 0, 380, 300);
    // Both columns are inserted at index 0, so the later Результат поиска column comes first and
    // Время second, as the widths 300 and 50 confirm.
    gui.InsertListColumn(9, 0, "  Время"_cp1251, 50);
    gui.InsertListColumn(9, 0, "      Результат поиска"_cp1251, 300);
    auto* table = static_cast<QTableWidget*>(Widget(9));
    ASSERT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("      Результат поиска"));
    EXPECT_EQ(table->columnWidth(0), 300);
    EXPECT_EQ(table->columnWidth(1), 50);

    // Only the first line feed splits a row: later feeds stay in the second column, a missing feed
    // leaves it empty, and a leading feed empties the first.
    const struct {
        std::string row, column0, column1;
    } rows[] = {
        {"0. Title\n3:45", "0. Title", "3:45"},
        {"no feed", "no feed", ""},
        {"\nonly time", "", "only time"},
        {"a\nb\nc", "a", "b\nc"},
        {"Северный ветер - Дорога домой\n4:46"_cp1251, "Северный ветер - Дорога домой"_cp1251,
         "4:46"},
    };
    for (const auto& r : rows) gui.ListAppend(9, r.row);
    ASSERT_EQ(gui.ListRowCount(9), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(gui.ListRowText(9, i), rows[i].column0);
        // Qt's text is turned back from UTF-8 into CP1251 before it is compared with the expected
        // bytes.
        EXPECT_EQ(text::Cp1251FromUtf8(table->item(i, 1)->text().toStdString()), rows[i].column1);
    }
    // Rows past the end or before the start read back as empty strings.
    EXPECT_EQ(gui.ListRowText(9, 5), "");
    EXPECT_EQ(gui.ListRowText(9, -1), "");
}

TEST_F(QtControlsTest, ListSelectionOfAMissingRowLeavesNoneSelected) {
    OpenShownWindow();
    Create(9, ControlKind::List, 0, 0, 0, 380, 100);
    gui.InsertListColumn(9, 0, "name", 300);
    EXPECT_EQ(gui.ListSelection(9), -1);
    for (int i = 0; i < 40; ++i) gui.ListAppend(9, "row " + std::to_string(i));
    auto* table = static_cast<QTableWidget*>(Widget(9));

    // Row 35 of 40 in a 100-pixel-high list lies off screen at first; selecting it also scrolls it
    // into view.
    gui.ListSelect(9, 35);
    EXPECT_EQ(gui.ListSelection(9), 35);
    EXPECT_TRUE(table->viewport()->rect().intersects(table->visualItemRect(table->item(35, 0))));
    gui.ListSelect(9, 2);
    EXPECT_EQ(gui.ListSelection(9), 2);
    EXPECT_EQ(table->selectedItems().size(), 1);
    // Each missing index is tried right after a valid selection, so the check shows that it clears
    // the selection rather than leaving row 2 selected.
    for (const int missing : {40, 1000, -1}) {
        gui.ListSelect(9, 2);
        gui.ListSelect(9, missing);
        EXPECT_EQ(gui.ListSelection(9), -1) << missing;
    }
    gui.ListSelect(9, 3);
    // Clearing the rows also clears the selection that row 3 held.
    gui.ListClear(9);
    EXPECT_EQ(gui.ListRowCount(9), 0);
    EXPECT_EQ(gui.ListSelection(9), -1);
}

TEST_F(QtControlsTest, LoadPictureDecodesPngAndRefusesOtherData) {
    const std::vector<unsigned char> notPng = {'G', 'I', 'F', '8', '9', 'a'};
    // LoadPicture rejects data that is not PNG and leaves picture 12 empty.
    EXPECT_FALSE(gui.LoadPicture(12, notPng));
    EXPECT_TRUE(gui.PictureBuffer(12).empty());
    gui.CreatePicture(11, 3, 2);
    // A new picture starts opaque black: pixel 2,1 of the 3 by 2 picture is 0,0,0,255.
    EXPECT_EQ(gui.PictureBuffer(11).At(2, 1), (gui::Rgba{0, 0, 0, 255}));
    // An unknown picture is an empty one, safe to draw on.
    gui.PictureBuffer(99).FillRectangle(0, 0, 10, 10, {1, 2, 3});
    EXPECT_TRUE(gui.PictureBuffer(99).empty());
}

TEST_F(QtControlsTest, ArialTextIsDrawnInItsColourOnItsBackground) {
    gui.CreateFont(27, "Arial", 8);
    gui.CreatePicture(24, 60, 15);
    gui::Picture& picture = gui.PictureBuffer(24);
    picture.FillRectangle(0, 0, 60, 15, {200, 0, 0});
    // Font 27 is Arial at 8 points; 0:00 is drawn at the top-left in grey on near-black.
    gui.DrawText(24, 27, 0, 0, "0:00", {127, 127, 127}, {16, 16, 16});

    int textPixels = 0, backgroundPixels = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 60; ++x) {
            const gui::Rgba p = picture.At(x, y);
            // Every pixel, whatever its colour, must stay fully opaque after the text is drawn.
            EXPECT_EQ(p.a, 255);
            textPixels += p == gui::Rgba{127, 127, 127, 255};
            backgroundPixels += p == gui::Rgba{16, 16, 16, 255};
        }
    // The thresholds only prove that both exact colours appear; pixels of blended shades between
    // them are not counted.
    EXPECT_GT(textPixels, 5);
    EXPECT_GT(backgroundPixels, 20);
    // Only the text's cell is filled: the far right stays as it was.
    EXPECT_EQ(picture.At(59, 7), (gui::Rgba{200, 0, 0, 255}));

    // The font behind "Arial" is Liberation Sans, sized for the screen's resolution.
    QFont arial(QStringLiteral("Arial"));
    // 8 points become pixels at the screen's logical DPI, for example 8 · 96 / 72 ≈ 10.67, rounded
    // to 11.
    const int expectedPixels = static_cast<int>(
        std::lround(8 * QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 72));
    arial.setPixelSize(expectedPixels);
    EXPECT_EQ(QFontInfo(arial).family(), QStringLiteral("Liberation Sans"));
}

TEST_F(QtControlsTest, AProgressBarOfUnknownSizeStaysEmptyAndNeverTurnsBusy) {
    OpenShownWindow();
    Create(19, ControlKind::ProgressBar, 0, 10, 30, 340, 15);
    auto* bar = static_cast<QProgressBar*>(Widget(19));
    // An unknown size is passed as 0..0, followed by position 0; the bar must still show 0 within
    // a range that has a real width.
    gui.SetProgressRange(19, 0, 0);
    gui.SetProgressPosition(19, 0);
    EXPECT_LT(bar->minimum(), bar->maximum()) << "an empty range is Qt's busy animation";
    EXPECT_EQ(bar->value(), 0);

    // Once the size is known, the range and the position are taken as given.
    gui.SetProgressRange(19, 0, 500);
    gui.SetProgressPosition(19, 500);
    EXPECT_EQ(bar->maximum(), 500);
    EXPECT_EQ(bar->value(), 500);
}

}  // namespace
