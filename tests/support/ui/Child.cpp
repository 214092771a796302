/*
 * Composes the message of a failed child look-up from the type, the name if one was asked for, and
 * the parent, then throws it.
 */
#include "support/ui/Child.h"

#include <stdexcept>

namespace vantora::test {

void missingChild(const QObject* parent, const char* type, const QString& name) {
    QString what = QStringLiteral("no %1").arg(QString::fromLatin1(type));
    if (!name.isEmpty()) {
        what += QStringLiteral(" named \"%1\"").arg(name);
    }
    // A null parent has no class to ask for, so it gets its own wording.
    if (parent == nullptr) {
        what += QStringLiteral(" under a null parent");
    } else {
        what += QStringLiteral(" under %1").arg(QString::fromLatin1(parent->metaObject()->className()));
        if (!parent->objectName().isEmpty()) {
            what += QStringLiteral(" \"%1\"").arg(parent->objectName());
        }
    }
    throw std::runtime_error(what.toStdString());
}

} // namespace vantora::test
