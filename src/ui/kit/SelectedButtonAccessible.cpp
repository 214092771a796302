/*
 * Makes a button report a selected state to assistive technology. A dynamic property on the button
 * holds the state and also marks it for the factory, which makes the special interface only for
 * buttons that carry it. setAccessibleSelected installs the factory, writes the property and
 * announces later changes.
 */
#include "ui/kit/SelectedButtonAccessible.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace vantora {

namespace {

constexpr char accessibleSelectedFlag[] = "vantoraAccessibleSelected";

class SelectedButtonAccessible : public QAccessibleWidget {
public:
    explicit SelectedButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        // An explicit accessible name wins; the button's own text is only the fallback.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return button()->text();
        }
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = widget()->property(accessibleSelectedFlag).toBool();
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* selectedButtonFactory(const QString&, QObject* object) {
    auto* button = qobject_cast<QAbstractButton*>(object);
    // Tests that the property exists, not that it is true: an unselected button holds false and is
    // still selectable.
    if (button != nullptr && button->property(accessibleSelectedFlag).isValid()) {
        return new SelectedButtonAccessible(button);
    }
    // Null leaves the object to the other factories.
    return nullptr;
}

} // namespace

void setAccessibleSelected(QAbstractButton& button, bool selected) {
    // A static initialiser runs once, so the factory is installed on the first call only.
    static const bool installed = [] {
        QAccessible::installFactory(&selectedButtonFactory);
        return true;
    }();
    Q_UNUSED(installed);
    const QVariant was = button.property(accessibleSelectedFlag);
    // Set before the query below, because the factory recognises the button by this property.
    button.setProperty(accessibleSelectedFlag, selected);
    if (!was.isValid()) {
        // A button asked about before it joined its choices (one that named itself as it was
        // built) lets its first answer go, so the next question hears a selectable button.
        QAccessibleInterface* known = QAccessible::queryAccessibleInterface(&button);
        if (known != nullptr && dynamic_cast<SelectedButtonAccessible*>(known) == nullptr) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
        }
    }
    // The first call announces nothing; after that, true to false sends an event and true to true
    // does not.
    if (was.isValid() && was.toBool() != selected) {
        QAccessible::State changed;
        // Marks which state changed, not its new value, so it is true for a deselection too.
        changed.selected = true;
        QAccessibleStateChangeEvent event(&button, changed);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace vantora
