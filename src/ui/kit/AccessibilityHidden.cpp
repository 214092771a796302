#include "ui/kit/AccessibilityHidden.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace vantora {

namespace {

constexpr char accessibilityHiddenFlag[] = "vantoraAccessibilityHidden";

class HiddenAccessible : public QAccessibleWidget {
public:
    explicit HiddenAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::NoRole) {}

    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.focusable = false;
        return state;
    }
    // What the decoration is drawn from is hidden with it.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* hiddenAccessibleFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && widget->property(accessibilityHiddenFlag).toBool()) {
        return new HiddenAccessible(widget);
    }
    return nullptr;
}

} // namespace

namespace {

// The answer given before a change of hiding is let go, so the next question gets the new one.
void forgetAnswer(QWidget& widget, bool hidden) {
    QAccessibleInterface* known = QAccessible::queryAccessibleInterface(&widget);
    if (known != nullptr && (dynamic_cast<HiddenAccessible*>(known) != nullptr) != hidden) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
}

} // namespace

void hideFromAccessibility(QWidget& widget) {
    static const bool installed = [] {
        QAccessible::installFactory(&hiddenAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget.setProperty(accessibilityHiddenFlag, true);
    widget.setAccessibleName(QString());
    // A widget that spoke before it was hidden (one that named itself as it was built) keeps
    // the answer it first gave until that answer is let go.
    forgetAnswer(widget, true);
}

void revealToAccessibility(QWidget& widget) {
    if (!isHiddenFromAccessibility(widget)) {
        return;
    }
    widget.setProperty(accessibilityHiddenFlag, false);
    forgetAnswer(widget, false);
}

bool isHiddenFromAccessibility(const QWidget& widget) {
    return widget.property(accessibilityHiddenFlag).toBool();
}

} // namespace vantora
