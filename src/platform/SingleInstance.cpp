#include "platform/SingleInstance.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QThread>

#include "platform/FileWriting.h"
#include "platform/JsonDecode.h"

namespace vantora {

namespace {

constexpr int listenBacklog = 16;
// Accepting again at once after running out of descriptors or memory would spin; waiting too
// long would keep a real start waiting once the shortage is over.
constexpr int firstRetryMilliseconds = 10;
constexpr int lastRetryMilliseconds = 1000;

// Errors after which accepting works again once the system has more to give.
bool isShortage(int errorNumber) {
    return errorNumber == EMFILE || errorNumber == ENFILE || errorNumber == ENOBUFS ||
           errorNumber == ENOMEM;
}

// A peer that gave up while waiting, or a signal, costs nothing.
bool isPassing(int errorNumber) {
    return errorNumber == EINTR || errorNumber == ECONNABORTED || errorNumber == EPROTO;
}

bool hasHungUp(int fd) {
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & (POLLHUP | POLLERR | POLLNVAL));
}

// Bytes a peer has sent that nobody has read yet, the socket's own buffer aside.
int unreadBytes(int fd) {
    int count = 0;
    return ::ioctl(fd, FIONREAD, &count) == 0 ? count : 0;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder, opened and locked for this process alone; -1 when another holds it or it cannot
// be opened.
int lockFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether a live process holds a lock on what the path names, without taking or touching it.
bool isLockedElsewhere(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // The running copy holds it locked; a copy that died holds nothing. A shared lock taken for
    // a moment tells the two apart without waiting.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace

SingleInstance::SingleInstance(QString folder, QObject* parent, Limits limits)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_limits(limits) {
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (m_listening.fd < 0) {
            listen();
        } else {
            acceptPending();
        }
    });
}

SingleInstance::~SingleInstance() {
    closeListener();
    if (m_lockFD >= 0) {
        // The file stays: removing it could race a start that has just opened it.
        ::close(m_lockFD);
    }
    if (m_folderFD >= 0) {
        ::close(m_folderFD);
    }
    if (m_guardedFD >= 0) {
        ::close(m_guardedFD);
    }
}

void SingleInstance::guardFolder(QString folder) {
    m_guarded = std::move(folder);
}

QString SingleInstance::socketPath() const {
    return m_folder + QStringLiteral("/Vantora.socket");
}

QString SingleInstance::lockPath() const {
    return m_folder + QStringLiteral("/Vantora.lock");
}

bool SingleInstance::claim() {
    makeOwnFolder(m_folder);
    if (!takeLock()) {
        return false;
    }
    listen();
    return true;
}

bool SingleInstance::takeLock() {
    // The folder first: a copy that holds it runs, whatever became of its lock file since.
    const int folderFD = lockFolder(m_folder);
    if (folderFD < 0) {
        return false;
    }
    bool heldElsewhere = false;
    const int fd = lockFile(heldElsewhere);
    if (fd < 0) {
        ::close(folderFD);
        return false;
    }
    int guardedFD = -1;
    if (!m_guarded.isEmpty() && m_guarded != m_folder) {
        makeOwnFolder(m_guarded);
        guardedFD = lockFolder(m_guarded);
        if (guardedFD < 0) {
            ::close(fd);
            ::close(folderFD);
            return false;
        }
    }
    m_folderFD = folderFD;
    m_lockFD = fd;
    m_guardedFD = guardedFD;
    m_watcher = new QFileSystemWatcher({m_folder}, this);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &SingleInstance::checkOwnFiles);
    return true;
}

int SingleInstance::lockFile(bool& heldElsewhere) {
    const QByteArray path = QFile::encodeName(lockPath());
    // A few tries: one may find something other than a file in the lock's place, another a
    // file removed between opening and locking it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Never waits (a pipe in the file's place would wait for a reader) and never follows a
        // link; a new file is the user's alone.
        const int fd =
            ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                   S_IRUSR | S_IWUSR);
        struct stat status {};
        if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
            // The kernel drops the lock with the process that held it, so a copy that died
            // leaves nothing to wait for, whatever its file says.
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(fd);
                heldElsewhere = true;
                return -1;
            }
            // A lock on a file no longer at the path would keep nobody out.
            struct stat named {};
            if (::lstat(path.constData(), &named) != 0 || !sameFile(named, status)) {
                ::close(fd);
                continue;
            }
            ::fchmod(fd, S_IRUSR | S_IWUSR);
            const QByteArray owner = QByteArray::number(qint64(::getpid())) + '\n';
            if (::ftruncate(fd, 0) == 0) {
                [[maybe_unused]] const ssize_t written =
                    ::pwrite(fd, owner.constData(), size_t(owner.size()), 0);
            }
            return fd;
        }
        const int errorNumber = errno;
        if (fd >= 0) {
            ::close(fd);
        } else if (errorNumber != ELOOP && errorNumber != ENXIO) {
            // A folder in its place, or no access: another copy cannot be ruled out.
            return -1;
        }
        // A link, a pipe or a socket is no lock this program made; it is kept under another
        // name and a file made in its place.
        if (moveAsideUnreadable(lockPath()).isEmpty()) {
            return -1;
        }
    }
    return -1;
}

void SingleInstance::checkOwnFiles() {
    struct stat named {};
    if (m_listening.fd >= 0) {
        const bool listed = ::lstat(QFile::encodeName(socketPath()).constData(), &named) == 0 &&
                            named.st_dev == m_listening.file.device &&
                            named.st_ino == m_listening.file.inode;
        if (!listed) {
            qWarning("Hand-over socket: its file was removed or replaced; listening again");
            listenAgain();
        }
    }
    struct stat held {};
    if (m_lockFD >= 0 && ::fstat(m_lockFD, &held) == 0 &&
        (::lstat(QFile::encodeName(lockPath()).constData(), &named) != 0 ||
         !sameFile(named, held))) {
        bool heldElsewhere = false;
        const int fd = lockFile(heldElsewhere);
        if (fd >= 0) {
            ::close(m_lockFD);
            m_lockFD = fd;
        }
    }
}

void SingleInstance::listen() {
    closeListener();
    // Something other than a socket in the socket's place was made by no copy of the program;
    // it is kept under another name rather than left to keep every later start out.
    struct stat status {};
    if (::lstat(QFile::encodeName(socketPath()).constData(), &status) == 0 &&
        !S_ISSOCK(status.st_mode)) {
        moveAsideUnreadable(socketPath());
    }
    const auto listening = UnixSocket::listenAt(socketPath(), listenBacklog);
    if (const auto* failure = std::get_if<UnixSocket::CallFailure>(&listening)) {
        // Still the only copy; later starts cannot hand over until listening works again. A
        // path too long for a socket never will.
        if (!m_warned) {
            qWarning("Hand-over socket: %s failed (%s)", qPrintable(failure->call),
                     std::strerror(failure->errorNumber));
        }
        m_warned = true;
        if (failure->errorNumber != ENAMETOOLONG) {
            m_retry.start(lastRetryMilliseconds);
        }
        return;
    }
    m_warned = false;
    m_listening = std::get<UnixSocket::Listening>(listening);
    const int flags = ::fcntl(m_listening.fd, F_GETFL);
    ::fcntl(m_listening.fd, F_SETFL, flags | O_NONBLOCK);
    m_notifier = new QSocketNotifier(qintptr(m_listening.fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::acceptPending);
    // Peers may have come while the socket was made.
    acceptPending();
}

void SingleInstance::closeListener() {
    if (m_listening.fd < 0) {
        return;
    }
    // This may run inside the notifier's own signal, so it goes only once that has returned.
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
    ::close(m_listening.fd);
    UnixSocket::removeIfSame(socketPath(), m_listening.file);
    m_listening = {};
}

void SingleInstance::acceptPending() {
    // Quiet while the queue is drained; enabled again once it is empty.
    m_notifier->setEnabled(false);
    while (m_listening.fd >= 0) {
        const int fd = ::accept4(m_listening.fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            m_retryMilliseconds = 0;
            m_warned = false;
            admit(fd);
            continue;
        }
        const int errorNumber = errno;
        if (errorNumber == EAGAIN || errorNumber == EWOULDBLOCK) {
            if (hasHungUp(m_listening.fd)) {
                // A listening socket that was shut down wakes every wait yet accepts no one.
                qWarning("Hand-over socket: stopped listening; listening again");
                listenAgain();
            } else {
                m_notifier->setEnabled(true);
            }
            return;
        }
        if (isPassing(errorNumber)) {
            continue;
        }
        if (!m_warned) {
            qWarning("Hand-over socket: cannot accept a connection (%s); trying again",
                     std::strerror(errorNumber));
        }
        m_warned = true;
        if (isShortage(errorNumber)) {
            // The waiting peers stay queued until descriptors or memory are free again.
            pauseAccepting();
        } else {
            // The listening socket itself failed: a new one takes its place.
            listenAgain();
        }
        return;
    }
}

void SingleInstance::listenAgain() {
    closeListener();
    m_retry.start(firstRetryMilliseconds);
}

void SingleInstance::pauseAccepting() {
    m_retryMilliseconds = std::clamp(m_retryMilliseconds * 2, firstRetryMilliseconds,
                                     lastRetryMilliseconds);
    m_retry.start(m_retryMilliseconds);
}

void SingleInstance::admit(int fd) {
    if (!UnixSocket::peerIsThisUser(fd)) {
        ::close(fd);
        return;
    }
    makeRoom();
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
        delete socket;
        ::close(fd);
        return;
    }
    m_connections.append(socket);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
    // A real start sends its request at once; a peer that does not is not waited for.
    QTimer::singleShot(m_limits.deadlineMilliseconds, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    read(socket);
}

void SingleInstance::makeRoom() {
    const auto gone = [](const QPointer<QLocalSocket>& socket) {
        return !socket || socket->state() != QLocalSocket::ConnectedState;
    };
    m_connections.removeIf(gone);
    if (m_connections.size() < m_limits.connections) {
        return;
    }
    // A real start writes its request as soon as it connects, but its bytes reach the socket's
    // buffer only on a later turn of the event loop: they are taken now, before anyone is
    // closed, so that a stream of idle peers never pushes a waiting start out.
    for (const QPointer<QLocalSocket>& socket : QList(m_connections)) {
        if (socket && unreadBytes(int(socket->socketDescriptor())) > 0) {
            socket->waitForReadyRead(0);
            read(socket);
        }
    }
    m_connections.removeIf(gone);
    while (m_connections.size() >= m_limits.connections) {
        // The oldest peer that has sent nothing goes; with none such, the oldest of all.
        auto victim = std::find_if(m_connections.begin(), m_connections.end(),
                                   [](const QPointer<QLocalSocket>& socket) {
                                       return unreadBytes(int(socket->socketDescriptor())) == 0 &&
                                              socket->bytesAvailable() == 0;
                                   });
        if (victim == m_connections.end()) {
            victim = m_connections.begin();
        }
        QLocalSocket* closing = *victim;
        m_connections.erase(victim);
        closing->abort();
        closing->deleteLater();
    }
}

void SingleInstance::read(QLocalSocket* socket) {
    if (socket->bytesAvailable() > maximumRequestBytes) {
        socket->abort();
        return;
    }
    if (!socket->canReadLine()) {
        return;
    }
    const QByteArray line = socket->readLine(maximumRequestBytes).trimmed();
    QStringList request;
    try {
        request = decodeStringList(parseJson(line), QStringLiteral("the request"));
    } catch (const DecodingError&) {
        // Not a request this program sends; the peer is hung up on and nothing happens.
        socket->abort();
        return;
    }
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    emit requestReceived(request);
}

bool SingleInstance::handOver(const QStringList& request, int timeoutMilliseconds) const {
    QByteArray line = QJsonDocument(QJsonArray::fromStringList(request)).toJson(QJsonDocument::Compact);
    line.append('\n');
    if (line.size() > maximumRequestBytes) {
        return false;
    }
    // The first copy may hold the lock but not listen yet (two starts in quick succession), or
    // may have closed this connection to make room, so the whole exchange is tried again until
    // the time is up.
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        const int left = std::max(0, timeoutMilliseconds - int(elapsed.elapsed()));
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(left)) {
            socket.write(line);
            bool answered = socket.waitForBytesWritten(left);
            while (answered && !socket.canReadLine()) {
                answered = socket.waitForReadyRead(
                    std::max(0, timeoutMilliseconds - int(elapsed.elapsed())));
            }
            if (answered) {
                return socket.readLine().trimmed() == "ok";
            }
        }
        if (elapsed.elapsed() >= timeoutMilliseconds) {
            return false;
        }
        QThread::msleep(100);
    }
}

bool SingleInstance::isRunning(const QString& folder) {
    return isLockedElsewhere(folder + QStringLiteral("/Vantora.lock"),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK) ||
           isLockedElsewhere(folder, O_RDONLY | O_DIRECTORY);
}

} // namespace vantora
