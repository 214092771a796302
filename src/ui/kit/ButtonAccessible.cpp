/*
 * Makes flagged buttons read as selectable choices or menu openers to assistive technology. The
 * flags live as dynamic properties on the button itself, and both the factory and the accessible
 * interface read them from there. Each setter writes its property first and then drops any
 * interface Qt has cached, so that the next query goes through the factory with the flag in place.
 */
#include "ui/kit/ButtonAccessible.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace vantora {

namespace {

constexpr char accessibleSelectedFlag[] = "vantoraAccessibleSelected";
constexpr char accessibleOpensMenuFlag[] = "vantoraAccessibleOpensMenu";

// A button as a choice among others, or as the opener of a menu, as its flags say.
class ButtonAccessible : public QAccessibleWidget {
public:
    // The role is fixed when the interface is built, so a button flagged as a menu opener
    // afterwards needs a new interface to change its role.
    explicit ButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, opensMenu(button) ? QAccessible::ButtonMenu : QAccessible::Button) {}

    static bool opensMenu(const QAbstractButton* button) {
        return button->property(accessibleOpensMenuFlag).toBool();
    }

    QString text(QAccessible::Text kind) const override {
        // An explicitly set accessible name wins; the button's own text stands in only when there
        // is none.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return button()->text();
        }
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const QVariant selected = widget()->property(accessibleSelectedFlag);
        // An invalid property means the button was never part of a choice. One set to false is
        // still selectable, only not selected.
        if (selected.isValid()) {
            state.selectable = true;
            state.selected = selected.toBool();
        }
        state.hasPopup = opensMenu(button());
        return state;
    }
    QStringList actionNames() const override {
        QStringList names{pressAction()};
        if (opensMenu(button())) {
            // The menu action goes first in the list, ahead of the plain press.
            names.prepend(showMenuAction());
        }
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        // Both actions end in the same click. A show-menu request on a button without the menu
        // flag goes to the base class instead.
        if (action == pressAction() || (action == showMenuAction() && opensMenu(button()))) {
            button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* buttonFactory(const QString&, QObject* object) {
    auto* button = qobject_cast<QAbstractButton*>(object);
    // Returning null for unflagged buttons and other objects leaves them to Qt's other factories.
    if (button != nullptr && (button->property(accessibleSelectedFlag).isValid() ||
                              ButtonAccessible::opensMenu(button))) {
        return new ButtonAccessible(button);
    }
    return nullptr;
}

// A button asked about before it was flagged (one that named itself as it was built) lets its
// first answer go, so the next question hears what the flag says.
void forgetEarlierAnswer(QAbstractButton& button) {
    // The static's initialiser runs once, so the factory is installed a single time, when the
    // first button is flagged.
    static const bool installed = [] {
        QAccessible::installFactory(&buttonFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // The query itself builds an interface when none is cached. Deleting by its id clears the
    // cache entry in either case.
    QAccessibleInterface* known = QAccessible::queryAccessibleInterface(&button);
    if (known != nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
}

} // namespace

void setAccessibleSelected(QAbstractButton& button, bool selected) {
    // The old value must be read before the write: an invalid one marks the first call, which
    // replaces the interface and sends no event.
    const QVariant was = button.property(accessibleSelectedFlag);
    button.setProperty(accessibleSelectedFlag, selected);
    if (!was.isValid()) {
        forgetEarlierAnswer(button);
    }
    if (was.isValid() && was.toBool() != selected) {
        QAccessible::State changed;
        // The event's state says which bits changed, not their new values, so this is true for a
        // deselection as well. The listener reads the new value from state().
        changed.selected = true;
        QAccessibleStateChangeEvent event(&button, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void setAccessibleOpensMenu(QAbstractButton& button) {
    // Without this return, repeated calls would throw away a good interface each time.
    if (ButtonAccessible::opensMenu(&button)) {
        return;
    }
    button.setProperty(accessibleOpensMenuFlag, true);
    forgetEarlierAnswer(button);
}

} // namespace vantora
