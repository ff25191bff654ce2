// The widgets behind the program's windows and controls, each turning its
// toolkit callbacks into queued program events. GUI thread only.
#pragma once

#include <QImage>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>

#include <functional>

#include "platform/gui/Picture.h"
#include "platform/gui/qt/EventQueue.h"

namespace gui::qt {

// A top-level window: fixed client size, colour with a tiled picture over it,
// close requests and file drops reported instead of acted on.
//
// The picture controls placed directly on the window are painted by it, in one
// pass in their creation order, beneath its other controls: a display tick that
// changes ninety small pictures costs one painter and one transfer to the
// display instead of ninety.
class WindowWidget : public QWidget {
public:
    WindowWidget(int number, EventQueue& queue);
    int number() const { return number_; }
    void SetColour(const QColor& colour);
    void SetBackground(const QImage& tile);
    // Called when the window comes back from being minimised.
    void OnRestored(std::function<void()> restored) { restored_ = std::move(restored); }
    // A picture it paints changed within area (window coordinates).
    void RepaintPictureArea(const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void LeaveMaximized();

    int number_;
    EventQueue& queue_;
    QColor colour_;
    QPixmap tile_;
    std::function<void()> restored_;
    // What the next paint must cover, as one rectangle.
    QRect staleArea_;
};

// The mouse events of a picture control or the list as the program's clicks:
// a left press, a right release, and double clicks, the release after a right
// double click not being another click.
class ClickReporter {
public:
    explicit ClickReporter(ControlIdentity identity) : identity_(identity) {}
    void Press(Qt::MouseButton button);
    void Release(Qt::MouseButton button);
    void DoubleClick(Qt::MouseButton button);

private:
    ControlIdentity identity_;
    bool rightDoubleClickPending_ = false;
};

// Shows a copy of a picture with its transparency and takes its size. On a
// window the window paints the copy; elsewhere the widget paints it itself, and
// a copy without a transparent pixel covers the widget, so nothing is painted
// beneath.
class PictureWidget : public QWidget {
public:
    struct Accessibility {
        AccessibleRole role = AccessibleRole::Standard;
        int value = 0, minimum = 0, maximum = 0;
    };

    PictureWidget(ControlIdentity identity, QWidget* parent);
    void SetImage(QImage image);
    // Copies the pixels into the shown image in place; repaints only when they differ.
    void ShowPicture(const Picture& picture);
    const QImage& image() const { return image_; }
    const Accessibility& accessibility() const { return accessibility_; }
    void SetAccessibleRole(AccessibleRole role) { accessibility_.role = role; }
    // Tells assistive technology when the value changes.
    void SetAccessibleValue(int value, int minimum, int maximum);
    void ReportLeftClick() { clicks_.Press(Qt::LeftButton); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Asks for the copy to be painted again; before is where it lay until now.
    void Repaint(const QRect& before, bool opaque);

    ClickReporter clicks_;
    QImage image_;
    Accessibility accessibility_;
    WindowWidget* paintingWindow_;
};

// A tab panel whose tab strip has a fixed height, so a container can cut it
// off exactly above the page.
class TabPanelWidget : public QTabWidget {
public:
    static constexpr int kTabStripHeight = 23;
    explicit TabPanelWidget(QWidget* parent);
};

// The report-view list: two text columns, single selection of a row's cell.
class ListWidget : public QTableWidget {
public:
    ListWidget(ControlIdentity identity, QWidget* parent);
    void SetColours(const QColor& background, const QColor& text, const QColor& grid);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ClickReporter clicks_;
};

// Turns a drop's data into Windows-1251 paths; empty unless it is a list of local files.
std::vector<std::string> DroppedFilePaths(const QMimeData* data);

}  // namespace gui::qt
