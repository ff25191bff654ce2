#include "platform/gui/qt/QtGuiFactory.h"

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QtGlobal>

#include "platform/gui/png/PngDecoder.h"
#include "platform/gui/qt/MouseMoveFilter.h"
#include "platform/gui/qt/QtLook.h"
#include "platform/gui/qt/QtMediaControls.h"
#include "platform/gui/qt/QtGui.h"

namespace gui {

std::unique_ptr<Gui> CreateQtGui(int& argc, char** argv,
                                 const std::vector<std::vector<unsigned char>>& iconPngs) {
    return std::make_unique<qt::QtGui>(argc, argv, iconPngs);
}

namespace qt {
namespace {

QIcon ApplicationIcon(const std::vector<std::vector<unsigned char>>& pngs) {
    QIcon icon;
    for (const std::vector<unsigned char>& png : pngs) {
        std::optional<Picture> picture = png::DecodePng(png);
        if (!picture) continue;
        const QImage image(reinterpret_cast<const uchar*>(picture->data()), picture->width(),
                           picture->height(), picture->width() * 4, QImage::Format_RGBA8888);
        icon.addPixmap(QPixmap::fromImage(image.copy()));
    }
    return icon;
}

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
    // Through X shared memory every repaint first waits for the server to
    // finish with the last one: a round trip per display refresh. Our
    // repaints are a few kilobytes, cheaper sent down the socket. A user's
    // own setting stands.
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    return std::make_unique<QApplication>(argc, argv);
}

}  // namespace

QtGui::QtGui(int& argc, char** argv, const std::vector<std::vector<unsigned char>>& iconPngs)
    : application_(StartApplication(argc, argv)) {
    QApplication::setApplicationName(QStringLiteral("Melovia"));
    QGuiApplication::setDesktopFileName(QStringLiteral("melovia"));
    QApplication::setWindowIcon(ApplicationIcon(iconPngs));
    // Fontconfig usually maps it already; this covers setups where it does not.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    ApplyFixedLook();
    mouseMoveFilter_ = std::make_unique<MouseMoveFilter>(*this);
    application_->installEventFilter(mouseMoveFilter_.get());
}

QtGui::~QtGui() {
    if (handShown_) QGuiApplication::restoreOverrideCursor();
    application_->removeEventFilter(mouseMoveFilter_.get());
    timer_.reset();
    windows_.clear();  // deletes every control with its window
}

}  // namespace qt
}  // namespace gui
