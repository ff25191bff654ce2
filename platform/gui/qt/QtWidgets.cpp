#include "platform/gui/qt/QtWidgets.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QTabBar>
#include <QUrl>

#include "platform/text/Cp1251.h"

namespace gui::qt {

std::vector<std::string> DroppedFilePaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) return {};
        paths.push_back(text::Cp1251FromUtf8(url.toLocalFile().toStdString()));
    }
    return paths;
}

namespace {

bool IsOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 255) return false;
    return true;
}

// Only file lists, and only when the source offers to link them.
bool AcceptableDrop(const QDropEvent* event) {
    return (event->possibleActions() & Qt::LinkAction) &&
           !DroppedFilePaths(event->mimeData()).empty();
}

void AnswerDrag(QDropEvent* event) {
    if (AcceptableDrop(event)) {
        event->setDropAction(Qt::LinkAction);
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace

WindowWidget::WindowWidget(int number, EventQueue& queue) : number_(number), queue_(queue) {
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // paintEvent covers every pixel it is asked for; Qt's own fill beneath would be wasted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void WindowWidget::SetColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void WindowWidget::SetBackground(const QImage& tile) {
    tile_ = QPixmap::fromImage(tile);
    update();
}

void WindowWidget::RepaintPictureArea(const QRect& area) {
    if (staleArea_.contains(area)) return;  // already asked for
    // One rectangle around all of them: Qt would paint and send each part apart.
    staleArea_ = staleArea_.united(area);
    update(staleArea_);
}

void WindowWidget::paintEvent(QPaintEvent* event) {
    if (event->region().contains(staleArea_)) staleArea_ = QRect();
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, colour_.isValid() ? colour_ : palette().color(QPalette::Window));
    // Tiled from the client area's top-left corner, whatever part is repainted.
    if (!tile_.isNull()) painter.drawTiledPixmap(area, tile_, area.topLeft());
    // Children in creation order: a later picture lies over an earlier one.
    for (QObject* child : children()) {
        const auto* picture = dynamic_cast<const PictureWidget*>(child);
        if (picture == nullptr || picture->isHidden() || picture->image().isNull() ||
            !picture->geometry().intersects(area))
            continue;
        painter.drawImage(picture->pos(), picture->image());
    }
}

void WindowWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    if (isMaximized()) LeaveMaximized();
    if (isMinimized() || !restored_) return;
    if (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) restored_();
}

// Qt's own title bar on Wayland offers maximize even on a fixed-size window,
// and a compositor may maximize one anyway. By then the maximized state is
// acknowledged, and the next frame at our fixed size would break the
// protocol (the compositor disconnects us): the window is taken down before
// that frame and shown again in its normal state.
void WindowWidget::LeaveMaximized() {
    setWindowState(windowState() & ~Qt::WindowMaximized);
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
    hide();
    show();
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    Event request;
    request.kind = EventKind::CloseRequest;
    request.window = number_;
    queue_.Push(std::move(request));
}

void WindowWidget::dragEnterEvent(QDragEnterEvent* event) {
    AnswerDrag(event);
}
void WindowWidget::dragMoveEvent(QDragMoveEvent* event) {
    AnswerDrag(event);
}

void WindowWidget::dropEvent(QDropEvent* event) {
    if (!AcceptableDrop(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::LinkAction);
    event->accept();
    Event drop;
    drop.kind = EventKind::FilesDropped;
    drop.window = number_;
    drop.paths = DroppedFilePaths(event->mimeData());
    queue_.Push(std::move(drop));
}

PictureWidget::PictureWidget(ControlIdentity identity, QWidget* parent)
    : QWidget(parent), clicks_(identity), paintingWindow_(dynamic_cast<WindowWidget*>(parent)) {
    // Qt would still hand each one a paint event of its own, for nothing.
    if (paintingWindow_ != nullptr) setUpdatesEnabled(false);
}

void PictureWidget::Repaint(const QRect& before, bool opaque) {
    if (paintingWindow_ != nullptr) {
        paintingWindow_->RepaintPictureArea(before.united(geometry()));
        return;
    }
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    update();
}

void PictureWidget::SetImage(QImage image) {
    // The display sets every picture anew each tick; most do not change, and
    // repainting them all would keep the window system busy for nothing.
    if (image == image_) return;
    image_ = std::move(image);
    const QRect before = geometry();
    // An image for a high-density screen keeps the control's size in window pixels.
    const QSize shown = image_.deviceIndependentSize().toSize();
    if (size() != shown) resize(shown);
    Repaint(before, paintingWindow_ == nullptr && (!image_.hasAlphaChannel() || IsOpaque(image_)));
}

void PictureWidget::ShowPicture(const Picture& picture) {
    // Transparent pixels need premultiplying; the toolkit's own conversion keeps them exact.
    if (!picture.Opaque()) {
        SetImage(QImage(reinterpret_cast<const uchar*>(picture.data()), picture.width(),
                        picture.height(), picture.width() * 4, QImage::Format_RGBA8888)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied));
        return;
    }
    const int width = picture.width(), height = picture.height();
    const Rgba* source = picture.data();
    const auto pixel = [](Rgba p) { return qRgb(p.r, p.g, p.b); };
    bool differs = image_.format() != QImage::Format_ARGB32_Premultiplied ||
                   image_.size() != QSize(width, height);
    if (differs) {
        image_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    } else {
        for (int y = 0; y < height && !differs; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
            for (int x = 0; x < width && !differs; ++x)
                differs = line[x] != pixel(source[y * width + x]);
        }
        if (!differs) return;
    }
    // Writing detaches only when someone still holds the previous copy.
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = pixel(source[y * width + x]);
    }
    const QRect before = geometry();
    if (size() != image_.size()) resize(image_.size());
    Repaint(before, true);
}

void PictureWidget::SetAccessibleValue(int value, int minimum, int maximum) {
    const bool changed = value != accessibility_.value;
    accessibility_.value = value;
    accessibility_.minimum = minimum;
    accessibility_.maximum = maximum;
    if (!changed) return;
    QAccessibleValueChangeEvent event(this, value);
    QAccessible::updateAccessibility(&event);
}

void PictureWidget::paintEvent(QPaintEvent*) {
    if (paintingWindow_ != nullptr || image_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

void PictureWidget::mousePressEvent(QMouseEvent* event) {
    event->accept();
    clicks_.Press(event->button());
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    clicks_.Release(event->button());
}

void PictureWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    clicks_.DoubleClick(event->button());
}

void ClickReporter::Press(Qt::MouseButton button) {
    if (button == Qt::LeftButton) identity_.Report(EventType::LeftClick);
}

void ClickReporter::Release(Qt::MouseButton button) {
    if (button != Qt::RightButton) return;
    if (rightDoubleClickPending_) {
        rightDoubleClickPending_ = false;
        return;
    }
    identity_.Report(EventType::RightClick);
}

void ClickReporter::DoubleClick(Qt::MouseButton button) {
    if (button == Qt::LeftButton) {
        identity_.Report(EventType::LeftDoubleClick);
    } else if (button == Qt::RightButton) {
        rightDoubleClickPending_ = true;
        identity_.Report(EventType::RightDoubleClick);
    }
}

namespace {

class FixedHeightTabBar : public QTabBar {
public:
    explicit FixedHeightTabBar(int height) : height_(height) {}

protected:
    QSize tabSizeHint(int index) const override {
        return {std::max(QTabBar::tabSizeHint(index).width(), 40), height_};
    }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

private:
    int height_;
};

}  // namespace

TabPanelWidget::TabPanelWidget(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new FixedHeightTabBar(kTabStripHeight));
    // The strip is cut off: Tab goes from the window straight to the search row.
    setFocusPolicy(Qt::NoFocus);
    tabBar()->setFocusPolicy(Qt::NoFocus);
}

}  // namespace gui::qt
