#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "platform/UnixSocket.h"

class QFileSystemWatcher;
class QLocalSocket;
class QSocketNotifier;

namespace vantora {

// What the running copy holds for later starts at most, so that no number of idle peers can
// take its descriptors or its socket away.
struct SingleInstanceLimits {
    // Hand-over connections open at once; one more closes the oldest, so a peer that sits idle
    // never keeps a real start out.
    int connections = 16;
    // How long a connection may take to send its request before it is closed.
    int deadlineMilliseconds = 3000;
};

// Keeps the program to one running copy per user. The first start holds a lock on a file in
// its folder (the user's runtime folder, which no change to the data folder moves) and listens
// on a socket only its user may open; a later start hands its request (the words it was started
// with) to the first and ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    using Limits = SingleInstanceLimits;

    explicit SingleInstance(QString folder, QObject* parent = nullptr, Limits limits = {});
    ~SingleInstance() override;

    // A further folder claim() locks as well: the data folder, so that a copy started with
    // another runtime folder never opens the same store beside this one.
    void guardFolder(QString folder);

    // True when this process is the first: it then holds the lock and listens. The lock is
    // held by the running process itself, so one left by a copy that died is taken at once.
    bool claim();
    // Sends the request to the first copy and waits for it to be taken; false when no copy
    // answered in time.
    bool handOver(const QStringList& request, int timeoutMilliseconds = 5000) const;

    QString socketPath() const;
    QString lockPath() const;

    // Whether a live process holds the lock in the folder, without taking or touching it.
    static bool isRunning(const QString& folder);

    // Longest request a copy accepts; anything longer is dropped unread.
    static constexpr qint64 maximumRequestBytes = 64 * 1024;

signals:
    // A later start's request, on the user-interface thread.
    void requestReceived(const QStringList& request);

private:
    bool takeLock();
    // Locks the file at the lock path; -1 when another process holds it or it cannot be made.
    int lockFile(bool& heldElsewhere);
    // Notices the lock file or the socket removed or replaced while this copy runs, and makes
    // them again: a later start must still find this copy, and never a lock of its own.
    void checkOwnFiles();
    // Listens at the socket path, or tries again later; a failure never ends the hand-over.
    void listen();
    void closeListener();
    // Closes the listening socket and makes a new one shortly.
    void listenAgain();
    void acceptPending();
    // Waits a little before accepting again, after the system ran short of something.
    void pauseAccepting();
    void admit(int fd);
    // Makes room for one more connection: answers peers whose request has arrived, then closes
    // the oldest that sent nothing.
    void makeRoom();
    void read(QLocalSocket* socket);

    QString m_folder;
    Limits m_limits;
    int m_lockFD = -1;
    // The folder itself is locked too: removing the lock file does not release a lock held on
    // the folder, and the folder cannot go while it holds the store.
    int m_folderFD = -1;
    QString m_guarded;
    int m_guardedFD = -1;
    QFileSystemWatcher* m_watcher = nullptr;
    UnixSocket::Listening m_listening;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_retry;
    int m_retryMilliseconds = 0;
    bool m_warned = false;
    // Open hand-over connections, oldest first.
    QList<QPointer<QLocalSocket>> m_connections;
};

} // namespace vantora
