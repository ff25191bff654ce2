// Pictures are our own buffers; the toolkit only draws text into them and
// shows copies of them in picture controls.
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>

#include <cmath>

#include "platform/gui/png/PngDecoder.h"
#include "platform/gui/qt/QtGui.h"
#include "platform/gui/qt/QtText.h"

namespace gui::qt {
namespace {

// A view of the buffer, not a copy: painting on it draws into the picture.
QImage ImageOver(Picture& picture) {
    return QImage(reinterpret_cast<uchar*>(picture.data()), picture.width(), picture.height(),
                  picture.width() * 4, QImage::Format_RGBA8888);
}

// Paints a text's cell and the text as an opaque text call does: (at) is the
// cell's top-left.
void PaintText(QPainter& painter, const QFont& font, QPoint at, const QString& text,
               const QColor& colour, const QColor& background) {
    painter.setFont(font);
    const QFontMetrics metrics(font);
    painter.fillRect(at.x(), at.y(), metrics.horizontalAdvance(text), metrics.height(), background);
    painter.setPen(colour);
    painter.drawText(at.x(), at.y() + metrics.ascent(), text);
}

}  // namespace

void QtGui::CreatePicture(int picture, int width, int height) {
    pictures_[picture] = Picture(std::max(width, 0), std::max(height, 0));
}

bool QtGui::LoadPicture(int picture, const std::vector<unsigned char>& png) {
    std::optional<Picture> decoded = png::DecodePng(png);
    pictures_[picture] = decoded ? std::move(*decoded) : Picture();
    return decoded.has_value();
}

Picture& QtGui::PictureBuffer(int picture) {
    return pictures_[picture];
}

void QtGui::CreateFont(int font, const std::string& family, int points) {
    QFont qfont(ToQt(family));
    // The character height in pixels for the screen's vertical resolution, as
    // the program's layout was measured with.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
    qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(points * dpi / 72.0))));
    qfont.setWeight(QFont::Normal);
    qfont.setItalic(false);
    qfont.setUnderline(false);
    qfont.setStrikeOut(false);
    // Small display text stays crisp and exactly in its colour, as a plain
    // text call on a bitmap draws it.
    qfont.setStyleStrategy(QFont::NoAntialias);
    qfont.setHintingPreference(QFont::PreferFullHinting);
    fonts_[font] = qfont;
}

void QtGui::DrawText(int picture, int font, int x, int y, const std::string& text, Rgb colour,
                     Rgb background) {
    const auto found = pictures_.find(picture);
    if (found == pictures_.end() || found->second.empty()) return;
    const auto fontFound = fonts_.find(font);
    TextRun run{fontFound == fonts_.end() ? QGuiApplication::font() : fontFound->second,
                {x, y}, ToQt(text), ToQt(colour), ToQt(background)};
    PictureTexts& texts = pictureTexts_[picture];
    if (texts.changesAfter != found->second.changes()) texts.runs.clear();  // drawn over since
    {
        QImage image = ImageOver(found->second);
        QPainter painter(&image);
        PaintText(painter, run.font, run.at, run.text, run.colour, run.background);
    }
    texts.runs.push_back(std::move(run));
    texts.changesAfter = found->second.changes();
}

void QtGui::ShowOn(PictureWidget& widget, int picture, const Picture& pixels) {
    const qreal ratio = widget.devicePixelRatioF();
    const auto texts = pictureTexts_.find(picture);
    if (ratio <= 1.0 || texts == pictureTexts_.end() ||
        texts->second.changesAfter != pixels.changes() || texts->second.runs.empty()) {
        widget.ShowPicture(pixels);
        return;
    }
    // The pixels scaled without smoothing, as the screen would scale them, and
    // the texts drawn again over them at the screen's density.
    const QImage source(reinterpret_cast<const uchar*>(pixels.data()), pixels.width(),
                        pixels.height(), pixels.width() * 4, QImage::Format_RGBA8888);
    QImage sharp = source.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                       .scaled(static_cast<int>(std::ceil(pixels.width() * ratio)),
                               static_cast<int>(std::ceil(pixels.height() * ratio)),
                               Qt::IgnoreAspectRatio, Qt::FastTransformation);
    sharp.setDevicePixelRatio(ratio);
    {
        QPainter painter(&sharp);
        for (const TextRun& run : texts->second.runs)
            PaintText(painter, run.font, run.at, run.text, run.colour, run.background);
    }
    widget.SetImage(std::move(sharp));
}

void QtGui::SetControlPicture(int control, int picture) {
    const auto found = pictures_.find(picture);
    if (found == pictures_.end()) return;
    // The display hands every picture over each tick; one not drawn on since costs nothing.
    const auto shown = shownPictures_.find(control);
    if (shown != shownPictures_.end() && shown->second.picture == picture &&
        shown->second.changes == found->second.changes())
        return;
    auto* widget = ControlAs<PictureWidget>(control);
    if (widget == nullptr) return;
    // Nothing is converted or repainted for a window nobody can see; the
    // last picture handed over is shown when it comes back.
    const auto window = controlWindow_.find(control);
    const WindowWidget* top = window == controlWindow_.end() ? nullptr : Window(window->second);
    if (top != nullptr && top->isMinimized()) {
        heldPictures_[control] = found->second;
        if (shown != shownPictures_.end()) shownPictures_.erase(shown);
        return;
    }
    if (!heldPictures_.empty()) heldPictures_.erase(control);
    shownPictures_[control] = {picture, found->second.changes()};
    ShowOn(*widget, picture, found->second);
}

void QtGui::ShowHeldPictures(int window) {
    for (auto held = heldPictures_.begin(); held != heldPictures_.end();) {
        const auto windowOf = controlWindow_.find(held->first);
        auto* widget = ControlAs<PictureWidget>(held->first);
        if (windowOf == controlWindow_.end() || windowOf->second != window || widget == nullptr) {
            ++held;
            continue;
        }
        widget->ShowPicture(held->second);
        held = heldPictures_.erase(held);
    }
}

}  // namespace gui::qt
