#pragma once

#include <memory>

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace vantora {

// Keeps the program to one running copy per user. The first start holds a lock file in the data
// folder and listens on a socket only its user may open; a later start hands its request (the
// words it was started with) to the first and ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(QString folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first: it then holds the lock and listens. A lock left by
    // a copy that died is taken over.
    bool claim();
    // Sends the request to the first copy and waits for it to be taken; false when no copy
    // answered in time.
    bool handOver(const QStringList& request, int timeoutMilliseconds = 5000) const;

    QString socketPath() const;

    // Whether a live process holds the lock in the folder, without taking or touching it.
    static bool isRunning(const QString& folder);

    // Longest request a copy accepts; anything longer is dropped unread.
    static constexpr qint64 maximumRequestBytes = 64 * 1024;

signals:
    // A later start's request, on the user-interface thread.
    void requestReceived(const QStringList& request);

private:
    void accept();
    void read(QLocalSocket* socket);

    QString m_folder;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace vantora
