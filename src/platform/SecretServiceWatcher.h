#pragma once

#include <QObject>

class QDBusServiceWatcher;

namespace vantora {

// Tells when the keyring's service (the Secret Service on the session bus) comes up, as it does
// when the program was started before the desktop's keyring daemon. Without a session bus it
// never tells; the sign-in checks still ask the keyring again on their own.
class SecretServiceWatcher : public QObject {
    Q_OBJECT

public:
    explicit SecretServiceWatcher(QObject* parent = nullptr);
    ~SecretServiceWatcher() override;

signals:
    void appeared();

private:
    QDBusServiceWatcher* m_watcher = nullptr;
};

} // namespace vantora
