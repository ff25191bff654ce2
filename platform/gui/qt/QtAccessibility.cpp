#include "platform/gui/qt/QtAccessibility.h"

#include <QAccessibleWidget>

#include "platform/gui/qt/QtGui.h"
#include "platform/gui/qt/QtText.h"

namespace gui::qt {
namespace {

QAccessible::Role ToQt(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Button:
            return QAccessible::Button;
        case AccessibleRole::Slider:
            return QAccessible::Slider;
        case AccessibleRole::StaticText:
            return QAccessible::StaticText;
        case AccessibleRole::Decoration:
            return QAccessible::Graphic;
        case AccessibleRole::Standard:
            break;
    }
    return QAccessible::Client;  // what a plain widget reports
}

// Reads the widget at every question: the program changes role, name and value
// after the interface has been cached.
class PictureInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit PictureInterface(PictureWidget* widget) : QAccessibleWidget(widget) {}

    QAccessible::Role role() const override { return ToQt(Picture()->accessibility().role); }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Screen readers pass over what is not shown.
        if (Picture()->accessibility().role == AccessibleRole::Decoration) state.invisible = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface &&
            Picture()->accessibility().role == AccessibleRole::Slider)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QStringList actionNames() const override {
        if (Picture()->accessibility().role == AccessibleRole::Button)
            return {QAccessibleActionInterface::pressAction()};
        return QAccessibleWidget::actionNames();
    }

    // Pressing it from a screen reader is a left click, as with the mouse.
    void doAction(const QString& action) override {
        if (Picture()->accessibility().role == AccessibleRole::Button &&
            action == QAccessibleActionInterface::pressAction())
            Picture()->ReportLeftClick();
        else
            QAccessibleWidget::doAction(action);
    }

    // The program moves sliders itself; a screen reader only reads them.
    QVariant currentValue() const override { return Picture()->accessibility().value; }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return Picture()->accessibility().maximum; }
    QVariant minimumValue() const override { return Picture()->accessibility().minimum; }
    QVariant minimumStepSize() const override { return 1; }

private:
    PictureWidget* Picture() const { return static_cast<PictureWidget*>(widget()); }
};

// Our widgets have no meta-object of their own, so every plain widget comes
// here and only picture controls are answered.
QAccessibleInterface* PictureInterfaceFactory(const QString&, QObject* object) {
    if (auto* picture = dynamic_cast<PictureWidget*>(object)) return new PictureInterface(picture);
    return nullptr;
}

}  // namespace

PictureAccessibility::PictureAccessibility() {
    QAccessible::installFactory(PictureInterfaceFactory);
}

PictureAccessibility::~PictureAccessibility() {
    QAccessible::removeFactory(PictureInterfaceFactory);
}

void QtGui::SetAccessibleRole(int control, AccessibleRole role) {
    if (auto* picture = ControlAs<PictureWidget>(control)) picture->SetAccessibleRole(role);
}

void QtGui::SetAccessibleName(int control, const std::string& name) {
    QWidget* widget = WidgetOf(control);
    const QString text = ToQt(name);
    // Setting the same name again would announce it again.
    if (widget != nullptr && widget->accessibleName() != text) widget->setAccessibleName(text);
}

void QtGui::SetAccessibleValue(int control, int value, int minimum, int maximum) {
    if (auto* picture = ControlAs<PictureWidget>(control))
        picture->SetAccessibleValue(value, minimum, maximum);
}

}  // namespace gui::qt
