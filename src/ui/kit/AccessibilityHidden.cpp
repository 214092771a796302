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

void hideFromAccessibility(QWidget& widget) {
    static const bool installed = [] {
        QAccessible::installFactory(&hiddenAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget.setProperty(accessibilityHiddenFlag, true);
    widget.setAccessibleName(QString());
}

} // namespace vantora
