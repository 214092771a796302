#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "platform/UnixSocket.h"

class QFileSystemWatcher;
class QSocketNotifier;

namespace vantora {

class HandOverPeer;

// What the running copy holds for later starts at most, so that no number of idle peers can
// take its descriptors or its socket away.
struct SingleInstanceLimits {
    // Hand-over connections open at once; one more closes the oldest, so a peer that sits idle
    // never keeps a real start out.
    int connections = 16;
    // How long a connection may take to send its request before it is closed.
    int deadlineMilliseconds = 3000;
};

// What became of a request handed to the running copy.
enum class HandOverOutcome {
    Taken,
    // Longer than a running copy accepts; nothing was sent.
    TooLong,
    // A copy holds the lock, but no socket of it took a connection in time.
    NotFound,
    // A copy took the connection but did not take the request in time.
    NoAnswer,
};

// Keeps the program to one running copy per user. The first start holds a lock on a file in
// its folder (the user's runtime folder, which no change to the data folder moves) and listens
// on a socket only its user may open; a later start hands its request (the words it was started
// with) to the first and ends. With a name given, the first also holds that name in the
// system's abstract socket namespace, which no change to any folder or to the environment
// moves: every later start of the user finds the first by it, whatever became of the folders.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    using Limits = SingleInstanceLimits;

    explicit SingleInstance(QString folder, QObject* parent = nullptr, Limits limits = {});
    ~SingleInstance() override;

    // A further folder claim() locks as well: the data folder, so that a copy started with
    // another runtime folder never opens the same store beside this one.
    void guardFolder(QString folder);
    // The name claim() takes as well and a later start looks for first. A name held by another
    // user (anyone may take a free one) is passed over, and the folders' locks still hold.
    void guardName(QString name);

    // A folder claim() must lock that is there but is no folder (a file left in its place, or a
    // path running through one); empty when each is a folder or may still be made. claim()
    // cannot lock such a folder, which would pass for a running copy's: a start asks first.
    QString blockedFolder() const;

    // True when this process is the first: it then holds the lock and listens. The lock is
    // held by the running process itself, so one left by a copy that died is taken at once.
    bool claim();
    // Sends the request to the first copy and waits for it to be taken. The first copy answers
    // once its event loop runs, which on a loaded machine can be many seconds after it took the
    // lock; a request given up on is lost (a sign-in's callback link among them), so the wait
    // is long.
    HandOverOutcome handOver(const QStringList& request, int timeoutMilliseconds = 30000) const;

    QString socketPath() const;
    QString lockPath() const;

    // Whether a live process holds the lock in the folder, without taking or touching it.
    static bool isRunning(const QString& folder);
    // Whether a process of this user listens at the name.
    static bool answersAt(const QString& name);

    // Longest request a copy accepts; anything longer is dropped unread.
    static constexpr qint64 maximumRequestBytes = 64 * 1024;

signals:
    // A later start's request, on the user-interface thread.
    void requestReceived(const QStringList& request);

private:
    // Where a socket of the running copy accepts connections.
    struct Listener {
        UnixSocket::Listening listening;
        QSocketNotifier* notifier = nullptr;
    };
    // How accepting the waiting peers of one listener ended.
    enum class Accepted { Drained, ShortOfResources, Failed };

    bool takeLock();
    // Takes the name; false when a copy of this user holds it.
    bool takeName();
    // Listens at the name; a failure leaves the name to the next try.
    void listenAtName();
    // Locks the file at the lock path; -1 when another process holds it or it cannot be made.
    int lockFile(bool& heldElsewhere);
    // Notices the lock file or the socket removed or replaced while this copy runs, and makes
    // them again: a later start must still find this copy, and never a lock of its own.
    void checkOwnFiles();
    // Makes the folder again and locks it and its lock file where it was removed or replaced;
    // false when it cannot.
    bool retakeFolder();
    // Listens at the socket path, or tries again later; a failure never ends the hand-over.
    void listen();
    void startAccepting(Listener& listener, void (SingleInstance::*accept)());
    void closeListener(Listener& listener);
    // Closes the listening socket and makes a new one shortly.
    void listenAgain();
    // Takes what waits on one listener; true when its listening socket itself failed.
    bool drain(Listener& listener);
    void acceptPending();
    void acceptNamed();
    Accepted acceptFrom(int listeningFD);
    // Waits a little before accepting again, after the system ran short of something.
    void pauseAccepting();
    void admit(int fd);
    // Makes room for one more connection: answers peers whose request has arrived, then closes
    // the oldest that sent nothing.
    void makeRoom();
    void read(HandOverPeer* peer);

    QString m_folder;
    Limits m_limits;
    int m_lockFD = -1;
    // The folder itself is locked too: removing the lock file does not release a lock held on
    // the folder, and the folder cannot go while it holds the store.
    int m_folderFD = -1;
    QString m_guarded;
    int m_guardedFD = -1;
    QString m_name;
    QFileSystemWatcher* m_watcher = nullptr;
    Listener m_path;
    Listener m_named;
    QTimer m_retry;
    int m_retryMilliseconds = 0;
    bool m_warned = false;
    // Open hand-over connections, oldest first.
    QList<QPointer<HandOverPeer>> m_connections;
};

} // namespace vantora
