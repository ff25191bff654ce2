// The player's own look: a fixed window of fixed pictures cannot take its
// style, palette or text sizes from the desktop, or its texts stop fitting.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

class QStyle;

namespace gui::qt {

// The style every control is drawn in, whatever the desktop's theme or
// QT_STYLE_OVERRIDE ask for. The caller owns it.
QStyle* CreateFixedStyle();

// Makes the fixed style, its palette and the control font the application's.
void ApplyFixedLook();

// The font of buttons, the search box, the list and labels: a fixed pixel
// size, so a larger desktop font cannot clip the texts. Arial's metrics,
// narrow enough for the list's header and the buttons' labels.
QFont ControlFont();

// Where a window's client area goes on a screen's available area: centred
// with its title bar when it fits, and never with the title bar above the
// top edge or the left edge off the screen when it does not.
QPoint ClientTopLeft(QSize client, const QRect& available, int titleBarHeight);

}  // namespace gui::qt
