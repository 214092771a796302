/*
 * Writes view names to a debug channel; metaObject() is virtual, so a plain QObject reference
 * still yields the view's own class.
 */
#include "platform/RefreshLog.h"

#include <QObject>

namespace vantora {

Q_LOGGING_CATEGORY(refreshLog, "vantora.ui.refresh", QtWarningMsg)

void logRefresh(const QObject& view) {
    qCDebug(refreshLog).noquote() << view.metaObject()->className();
}

void logRefresh(const QObject& view, const QString& part) {
    qCDebug(refreshLog).noquote() << view.metaObject()->className() << part;
}

} // namespace vantora
