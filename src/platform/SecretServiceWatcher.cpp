/*
 * Passes on the session bus's news that the Secret Service's name was registered, as the
 * appeared() signal. A service already registered at construction gives no signal.
 */
#include "platform/SecretServiceWatcher.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>

namespace vantora {

SecretServiceWatcher::SecretServiceWatcher(QObject* parent)
    : QObject(parent) {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    // Parented to this object, which deletes it; without a bus the pointer stays null.
    m_watcher = new QDBusServiceWatcher(QStringLiteral("org.freedesktop.secrets"), bus,
                                        QDBusServiceWatcher::WatchForRegistration, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this,
            &SecretServiceWatcher::appeared);
}

SecretServiceWatcher::~SecretServiceWatcher() = default;

} // namespace vantora
