#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "platform/InstanceFile.h"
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
    // No copy holds a lock any longer: the one this start found ended before taking the request,
    // and this start may claim in its place.
    Ended,
};

// Keeps the program to one running copy per user. The first start holds a lock on a file in
// its folder (the user's runtime folder, which no change to the data folder moves) and listens
// on a socket only its user may open; a later start hands its request (the words it was started
// with) to the first and ends. With an instance file given (InstanceFile, in the home), the first
// also holds that file's lock and listens at the name it notes there, in the system's abstract
// socket namespace, which no change to any folder or to the environment moves: every later start
// of the user finds the first by it, whatever became of the folders.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    using Limits = SingleInstanceLimits;

    explicit SingleInstance(QString folder, QObject* parent = nullptr, Limits limits = {});
    ~SingleInstance() override;

    // A further folder claim() locks as well: the data folder, so that a copy started with
    // another runtime folder never opens the same store beside this one.
    void guardFolder(QString folder);
    // The instance file claim() locks as well, and in which it notes a new name it listens at;
    // a later start looks there first. A name held by another user (anyone may take a free one)
    // is no copy's, and the folders' locks and sockets still hold.
    void guardInstanceFile(const QString& path);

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
    // Claims, or else hands the request over. A copy that ends before it takes the request
    // leaves its place to this start, which claims then and keeps its request: none when this
    // start claimed and is the running copy, else what became of the hand-over.
    std::optional<HandOverOutcome> claimOrHandOver(const QStringList& request,
                                                   int timeoutMilliseconds = 30000);

    QString socketPath() const;
    QString lockPath() const;

    // Whether a live process holds the lock in the folder, without taking or touching it.
    static bool isRunning(const QString& folder);
    // Whether a live copy of the user holds the instance file's lock, or answers at the name it
    // notes (an earlier version's copy, which held no lock on it).
    static bool holdsInstanceFile(const QString& path);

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
    // Listens at a new name and notes it in the instance file; a failure leaves it to the next
    // try.
    void listenAtName();
    // Whether a live process holds any lock this start would take.
    bool isHeldElsewhere() const;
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
    std::unique_ptr<InstanceFile> m_instanceFile;
    QFileSystemWatcher* m_watcher = nullptr;
    Listener m_path;
    Listener m_named;
    QTimer m_retry;
    int m_retryMilliseconds = 0;
    bool m_warned = false;
    // Listening at a name failed, and was said; it is tried again while this copy runs.
    bool m_nameWarned = false;
    // Open hand-over connections, oldest first.
    QList<QPointer<HandOverPeer>> m_connections;
};

} // namespace vantora
