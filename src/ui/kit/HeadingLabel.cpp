#include "ui/kit/HeadingLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "ui/kit/Palette.h"

namespace vantora {
namespace {

class HeadingAccessible : public QAccessibleWidget {
public:
    explicit HeadingAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Heading) {}

    QString text(QAccessible::Text kind) const override {
        // A heading that says more than it shows (a count beside it) is named so; any other
        // reads its text.
        if (kind == QAccessible::Name) {
            const QString named = widget()->accessibleName();
            return named.isEmpty() ? static_cast<const QLabel*>(widget())->text() : named;
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* headingFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("vantora::HeadingLabel") && object && object->isWidgetType()) {
        return new HeadingAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace

HeadingLabel::HeadingLabel(const QString& text, TextStyle style, QWidget* parent)
    : KitLabel(text, style, Palette::textPrimary(), parent) {
    static const bool installed = [] {
        QAccessible::installFactory(&headingFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace vantora
