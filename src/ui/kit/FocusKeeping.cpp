#include "ui/kit/FocusKeeping.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace vantora {

namespace {

// The name a control is read by: its own, or for a button without one, its title.
QString readName(const QWidget& widget) {
    if (!widget.accessibleName().isEmpty()) {
        return widget.accessibleName();
    }
    const auto* button = qobject_cast<const QAbstractButton*>(&widget);
    return button != nullptr ? button->text() : QString();
}

// The control the keeper hands the focus back to; a part rebuilt shows its new controls at a
// later turn of the event loop, so a search that finds none tries once more after them.
void handFocusBack(const QPointer<QWidget>& keeper, const QByteArray& kind, const QString& name,
                   const QString& objectName, int tries) {
    QTimer::singleShot(0, keeper, [keeper, kind, name, objectName, tries] {
        if (keeper.isNull() || QApplication::focusWidget() != keeper) {
            return;
        }
        for (QWidget* widget : keeper->findChildren<QWidget*>()) {
            if (widget->metaObject()->className() == kind && readName(*widget) == name &&
                widget->objectName() == objectName && widget->isVisible() &&
                widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) != 0) {
                widget->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
        if (tries > 1) {
            handFocusBack(keeper, kind, name, objectName, tries - 1);
        }
    });
}

} // namespace

void keepFocusThroughRebuild(QWidget& leaving, QWidget& keeper) {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || (focused != &leaving && !leaving.isAncestorOf(focused)) ||
        &keeper == &leaving || leaving.isAncestorOf(&keeper)) {
        return;
    }
    const QByteArray kind = focused->metaObject()->className();
    const QString name = readName(*focused);
    const QString objectName = focused->objectName();
    keeper.setFocus(Qt::OtherFocusReason);
    handFocusBack(QPointer<QWidget>(&keeper), kind, name, objectName, 2);
}

} // namespace vantora
