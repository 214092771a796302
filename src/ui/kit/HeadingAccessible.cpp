#include "ui/kit/HeadingAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "ui/kit/KitLabel.h"

namespace vantora {
namespace {

class HeadingAccessible : public QAccessibleWidget {
public:
    explicit HeadingAccessible(KitLabel* label)
        : QAccessibleWidget(label, QAccessible::Heading) {}

    QString text(QAccessible::Text kind) const override {
        // A heading that says more than it shows (a count beside it) is named so; any other
        // reads the whole of its text, even where it shows only its first lines.
        if (kind == QAccessible::Name) {
            const QString named = widget()->accessibleName();
            return named.isEmpty() ? static_cast<const KitLabel*>(widget())->wholeText() : named;
        }
        return QAccessibleWidget::text(kind);
    }
};

// Asked for each class a label is, most derived first: every kind of kit label comes here.
QAccessibleInterface* headingFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("vantora::KitLabel")) {
        return nullptr;
    }
    auto* label = qobject_cast<KitLabel*>(object);
    return label != nullptr && label->isHeading() ? new HeadingAccessible(label) : nullptr;
}

} // namespace

void followHeadingMark(KitLabel& label) {
    static const bool installed = [] {
        QAccessible::installFactory(&headingFactory);
        return true;
    }();
    Q_UNUSED(installed);
    QAccessibleInterface* known = QAccessible::queryAccessibleInterface(&label);
    if (known != nullptr && (known->role() == QAccessible::Heading) != label.isHeading()) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
}

} // namespace vantora
