/*
 * Gives the whole application one fixed look: the Fusion style, that style's own standard palette
 * and a 12-pixel sans-serif control font. It also works out where a window's client area goes on a
 * screen. ApplyFixedLook installs the style first, because the palette it sets next is read from
 * that style.
 */
#include "platform/gui/qt/QtLook.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>

namespace gui::qt {

QStyle* CreateFixedStyle() {
    return QStyleFactory::create(QStringLiteral("Fusion"));
}

QFont ControlFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

void ApplyFixedLook() {
    QApplication::setStyle(CreateFixedStyle());
    // Setting them for the application also drops the per-class palettes and
    // fonts a platform theme hands out.
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setFont(ControlFont());
}

QPoint ClientTopLeft(QSize client, const QRect& available, int titleBarHeight) {
    const int outerHeight = client.height() + titleBarHeight;
    // Example: client 400x300, available (0,0,1920,1040), title bar 30: x = 760, outer top =
    // (1040-330)/2 = 355, client top 385.
    const int x = available.left() + std::max(0, (available.width() - client.width()) / 2);
    const int outerTop = available.top() + std::max(0, (available.height() - outerHeight) / 2);
    return {x, outerTop + titleBarHeight};
}

}  // namespace gui::qt
