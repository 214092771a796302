/*
 * Describes a pop-up button to assistive technology by reading it live: the factory wraps a
 * PopUpButton when Qt asks about one, and the value, expanded state and menu actions then come
 * from the button itself, so nothing is stored here. install() has to run before Qt first asks
 * about a button.
 */
#include "ui/kit/PopUpButtonAccessible.h"

#include "ui/kit/PopUpButton.h"

namespace vantora {

namespace {

QAccessibleInterface* popUpButtonAccessibleFactory(const QString&, QObject* object) {
    if (auto* button = qobject_cast<PopUpButton*>(object)) {
        return new PopUpButtonAccessible(*button);
    }
    // Null makes Qt go on to its other factories, so other widgets keep their own descriptions.
    return nullptr;
}

} // namespace

PopUpButtonAccessible::PopUpButtonAccessible(PopUpButton& button)
    : QAccessibleWidget(&button, QAccessible::ComboBox) {}

void PopUpButtonAccessible::install() {
    static const bool installed = [] {
        QAccessible::installFactory(&popUpButtonAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

PopUpButton& PopUpButtonAccessible::button() const {
    return *static_cast<PopUpButton*>(widget());
}

QString PopUpButtonAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value) {
        return button().currentText();
    }
    return QAccessibleWidget::text(kind);
}

QAccessible::State PopUpButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    // The button holds its menu in a QPointer, so this turns false by itself once the menu is
    // destroyed.
    state.expanded = button().menu() != nullptr;
    state.hasPopup = true;
    return state;
}

QStringList PopUpButtonAccessible::actionNames() const {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void PopUpButtonAccessible::doAction(const QString& action) {
    if (action == showMenuAction() || action == pressAction()) {
        button().openMenu();
        return;
    }
    QAccessibleWidget::doAction(action);
}

} // namespace vantora
