/*
 * Marks chosen widgets with a dynamic property and installs an accessibility factory that gives
 * marked widgets the Window role.
 */
#include "ui/kit/WindowAccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace vantora {

namespace {

constexpr char accessibleWindowFlag[] = "vantoraAccessibleWindow";

QAccessibleInterface* windowAccessibleFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && widget->property(accessibleWindowFlag).toBool()) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    // A null answer leaves the object to Qt's other factories, so unmarked widgets keep their
    // usual interface.
    return nullptr;
}

} // namespace

void setAccessibleWindow(QWidget& window) {
    // The static initialiser runs once, so the factory is installed a single time however many
    // windows are marked.
    static const bool installed = [] {
        QAccessible::installFactory(&windowAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // The mark has to be set before the query below, because the factory reads it when an
    // interface is made.
    window.setProperty(accessibleWindowFlag, true);
    // A window asked about before it was marked lets its first answer go.
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(&window);
        known != nullptr && known->role() != QAccessible::Window) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
}

} // namespace vantora
