#include "platform/AppPaths.h"

#include <QStandardPaths>

namespace vantora {

QString AppPaths::applicationSupport() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Vantora");
}

QString AppPaths::cache() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Vantora");
}

QString AppPaths::inApplicationSupport(const QString& relativePath) {
    return applicationSupport() + QLatin1Char('/') + relativePath;
}

} // namespace vantora
