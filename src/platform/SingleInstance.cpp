#include "platform/SingleInstance.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSocketNotifier>
#include <QThread>

#include "platform/FileWriting.h"
#include "platform/HandOverPeer.h"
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

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder, opened (with any further flags) and locked for this process alone; -1 when
// another holds it or it cannot be opened.
int lockFolder(const QString& folder, int flags = 0) {
    const int fd = ::open(QFile::encodeName(folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags);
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

// A connection to the name's holder when it runs as this user; -1 when nobody takes the
// connection, or when the holder is someone else, who may have taken the name first.
int connectToOwnName(const QString& name) {
    const int fd = UnixSocket::connectToName(name);
    if (fd >= 0 && !UnixSocket::peerIsThisUser(fd)) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

// Whether something other than a folder stands at the path or on the way to it. The runtime
// folder is locked without following a link, so a link there is no folder either; the data
// folder may be a link to one.
bool isBlocked(const QString& path, bool followLink) {
    struct stat status {};
    const QByteArray name = QFile::encodeName(path);
    if ((followLink ? ::stat(name.constData(), &status) : ::lstat(name.constData(), &status)) != 0) {
        return errno == ENOTDIR;
    }
    return !S_ISDIR(status.st_mode);
}

} // namespace

SingleInstance::SingleInstance(QString folder, QObject* parent, Limits limits)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_limits(limits) {
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        // Only the copy that claimed the lock listens.
        if (m_folderFD < 0) {
            return;
        }
        if (!retakeFolder()) {
            m_retry.start(lastRetryMilliseconds);
        }
        if (m_path.listening.fd < 0) {
            listen();
        } else {
            acceptPending();
        }
        if (!m_instanceFile || !m_instanceFile->isLocked()) {
            return;
        }
        if (m_named.listening.fd < 0) {
            listenAtName();
        } else {
            acceptNamed();
        }
    });
}

SingleInstance::~SingleInstance() {
    closeListener(m_path);
    closeListener(m_named);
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

void SingleInstance::guardInstanceFile(const QString& path) {
    m_instanceFile = std::make_unique<InstanceFile>(path);
}

QString SingleInstance::socketPath() const {
    return m_folder + QStringLiteral("/Vantora.socket");
}

QString SingleInstance::lockPath() const {
    return m_folder + QStringLiteral("/Vantora.lock");
}

QString SingleInstance::blockedFolder() const {
    if (isBlocked(m_folder, false)) {
        return m_folder;
    }
    if (!m_guarded.isEmpty() && isBlocked(m_guarded, true)) {
        return m_guarded;
    }
    return QString();
}

bool SingleInstance::claim() {
    // The instance file first: its holder runs, whatever became of its folders since. One that
    // cannot be used is passed over, and the folders' locks alone decide.
    if (m_instanceFile && m_instanceFile->lock() == InstanceFile::Lock::HeldElsewhere) {
        return false;
    }
    makeOwnFolder(m_folder);
    if (!takeLock()) {
        if (m_instanceFile) {
            m_instanceFile->unlock();
        }
        return false;
    }
    listen();
    if (m_instanceFile && m_instanceFile->isLocked()) {
        listenAtName();
    }
    return true;
}

void SingleInstance::listenAtName() {
    // A new name each time, never one this copy or an earlier one listened at: anyone may have
    // read that one and taken it once it was free.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString name = InstanceFile::freshName();
        const auto listening = UnixSocket::listenAtName(name, listenBacklog);
        if (const auto* taken = std::get_if<UnixSocket::Listening>(&listening)) {
            m_named.listening = *taken;
            startAccepting(m_named, &SingleInstance::acceptNamed);
            m_instanceFile->noteName(name);
            return;
        }
        const UnixSocket::CallFailure& failure = std::get<UnixSocket::CallFailure>(listening);
        if (failure.errorNumber != EADDRINUSE) {
            if (!m_nameWarned) {
                qWarning("Start name: %s failed (%s)", qPrintable(failure.call),
                         std::strerror(failure.errorNumber));
            }
            m_nameWarned = true;
            break;
        }
    }
    m_retry.start(lastRetryMilliseconds);
}

bool SingleInstance::takeLock() {
    // The folder first: a copy that holds it runs, whatever became of its lock file since. A
    // link in its place is no folder of the program's.
    const int folderFD = lockFolder(m_folder, O_NOFOLLOW);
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
    retakeFolder();
    struct stat named {};
    if (m_path.listening.fd >= 0) {
        const bool listed = ::lstat(QFile::encodeName(socketPath()).constData(), &named) == 0 &&
                            named.st_dev == m_path.listening.file.device &&
                            named.st_ino == m_path.listening.file.inode;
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

bool SingleInstance::retakeFolder() {
    const QByteArray path = QFile::encodeName(m_folder);
    struct stat named {};
    struct stat held {};
    const bool there = ::lstat(path.constData(), &named) == 0;
    if (m_folderFD >= 0 && there && ::fstat(m_folderFD, &held) == 0 && sameFile(named, held)) {
        return true;
    }
    // Something other than a folder in its place was made by no copy of the program; it is
    // kept under another name, and the folder made and locked again.
    if (there && !S_ISDIR(named.st_mode)) {
        moveAsideUnreadable(m_folder);
    }
    makeOwnFolder(m_folder);
    const int folderFD = lockFolder(m_folder, O_NOFOLLOW);
    if (folderFD < 0) {
        return false;
    }
    bool heldElsewhere = false;
    const int fd = lockFile(heldElsewhere);
    if (fd < 0) {
        ::close(folderFD);
        return false;
    }
    if (m_folderFD >= 0) {
        ::close(m_folderFD);
    }
    if (m_lockFD >= 0) {
        ::close(m_lockFD);
    }
    m_folderFD = folderFD;
    m_lockFD = fd;
    if (m_watcher && !m_watcher->directories().contains(m_folder)) {
        m_watcher->addPath(m_folder);
    }
    return true;
}

void SingleInstance::listen() {
    closeListener(m_path);
    // A copy whose folder went takes it again, so that a later start finds its lock there.
    if (!retakeFolder()) {
        m_retry.start(lastRetryMilliseconds);
    }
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
    m_path.listening = std::get<UnixSocket::Listening>(listening);
    startAccepting(m_path, &SingleInstance::acceptPending);
    // Peers may have come while the socket was made.
    acceptPending();
}

void SingleInstance::startAccepting(Listener& listener, void (SingleInstance::*accept)()) {
    const int flags = ::fcntl(listener.listening.fd, F_GETFL);
    ::fcntl(listener.listening.fd, F_SETFL, flags | O_NONBLOCK);
    listener.notifier =
        new QSocketNotifier(qintptr(listener.listening.fd), QSocketNotifier::Read, this);
    connect(listener.notifier, &QSocketNotifier::activated, this, accept);
}

void SingleInstance::closeListener(Listener& listener) {
    if (listener.listening.fd < 0) {
        return;
    }
    // This may run inside the notifier's own signal, so it goes only once that has returned.
    listener.notifier->setEnabled(false);
    listener.notifier->deleteLater();
    listener.notifier = nullptr;
    ::close(listener.listening.fd);
    if (&listener == &m_path) {
        UnixSocket::removeIfSame(socketPath(), listener.listening.file);
    }
    listener.listening = {};
}

bool SingleInstance::drain(Listener& listener) {
    // Quiet while the queue is drained; enabled again once it is empty.
    listener.notifier->setEnabled(false);
    switch (acceptFrom(listener.listening.fd)) {
    case Accepted::Drained:
        if (listener.notifier) {
            listener.notifier->setEnabled(true);
        }
        return false;
    case Accepted::ShortOfResources:
        pauseAccepting();
        return false;
    case Accepted::Failed:
        return true;
    }
    return false;
}

void SingleInstance::acceptPending() {
    if (drain(m_path)) {
        // The listening socket itself failed: a new one takes its place.
        listenAgain();
    }
}

void SingleInstance::acceptNamed() {
    if (drain(m_named)) {
        closeListener(m_named);
        m_retry.start(firstRetryMilliseconds);
    }
}

SingleInstance::Accepted SingleInstance::acceptFrom(int listeningFD) {
    for (;;) {
        const int fd = ::accept4(listeningFD, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            m_retryMilliseconds = 0;
            m_warned = false;
            admit(fd);
            continue;
        }
        const int errorNumber = errno;
        if (errorNumber == EAGAIN || errorNumber == EWOULDBLOCK) {
            if (hasHungUp(listeningFD)) {
                // A listening socket that was shut down wakes every wait yet accepts no one.
                qWarning("Hand-over socket: stopped listening; listening again");
                return Accepted::Failed;
            }
            return Accepted::Drained;
        }
        if (isPassing(errorNumber)) {
            continue;
        }
        if (!m_warned) {
            qWarning("Hand-over socket: cannot accept a connection (%s); trying again",
                     std::strerror(errorNumber));
        }
        m_warned = true;
        // Out of descriptors or memory, the waiting peers stay queued until there is more.
        return isShortage(errorNumber) ? Accepted::ShortOfResources : Accepted::Failed;
    }
}

void SingleInstance::listenAgain() {
    closeListener(m_path);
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
    auto* peer = new HandOverPeer(fd, maximumRequestBytes, this);
    m_connections.append(peer);
    connect(peer, &HandOverPeer::readable, this, [this, peer] { read(peer); });
    // A real start sends its request at once; a peer that does not is not waited for.
    QTimer::singleShot(m_limits.deadlineMilliseconds, peer, &HandOverPeer::close);
    read(peer);
}

void SingleInstance::makeRoom() {
    const auto gone = [](const QPointer<HandOverPeer>& peer) { return !peer || !peer->isOpen(); };
    m_connections.removeIf(gone);
    if (m_connections.size() < m_limits.connections) {
        return;
    }
    // A real start writes its request as soon as it connects, but its notifier tells of it only
    // on a later turn of the event loop: what waits is taken now, before anyone is closed, so
    // that a stream of idle peers never pushes a waiting start out.
    for (const QPointer<HandOverPeer>& peer : QList(m_connections)) {
        if (peer && peer->isOpen() && peer->hasSent()) {
            read(peer);
        }
    }
    m_connections.removeIf(gone);
    while (m_connections.size() >= m_limits.connections) {
        // The oldest peer that has sent nothing goes; with none such, the oldest of all.
        auto victim = std::find_if(m_connections.begin(), m_connections.end(),
                                   [](const QPointer<HandOverPeer>& peer) {
                                       return !peer->hasSent();
                                   });
        if (victim == m_connections.end()) {
            victim = m_connections.begin();
        }
        HandOverPeer* closing = *victim;
        m_connections.erase(victim);
        closing->close();
    }
}

void SingleInstance::read(HandOverPeer* peer) {
    peer->receive();
    if (peer->sentTooMuch()) {
        peer->close();
        return;
    }
    const std::optional<QByteArray> line = peer->takeLine();
    if (!line) {
        if (peer->hasHungUp()) {
            peer->close();
        }
        return;
    }
    QStringList request;
    try {
        request = decodeStringList(parseJson(line->trimmed()), QStringLiteral("the request"));
    } catch (const DecodingError&) {
        // Not a request this program sends; the peer is hung up on and nothing happens.
        peer->close();
        return;
    }
    peer->answer("ok\n");
    emit requestReceived(request);
}

namespace {

// Waits until the descriptor is ready for the events, at most until the time is up.
bool waitFor(int fd, short events, const QElapsedTimer& elapsed, int timeoutMilliseconds) {
    for (;;) {
        pollfd watched{fd, events, 0};
        const int left = std::max(0, timeoutMilliseconds - int(elapsed.elapsed()));
        const int ready = ::poll(&watched, 1, left);
        if (ready > 0) {
            return true;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

// Writes the whole request; false when the peer went or stayed full past the time.
bool sendAll(int fd, const QByteArray& bytes, const QElapsedTimer& elapsed,
             int timeoutMilliseconds) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent),
                                     MSG_NOSIGNAL);
        if (count >= 0) {
            sent += count;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waitFor(fd, POLLOUT, elapsed, timeoutMilliseconds)) {
                return false;
            }
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// The first line the peer answers; none when it hangs up first or stays silent past the time.
std::optional<QByteArray> answerLine(int fd, const QElapsedTimer& elapsed,
                                     int timeoutMilliseconds) {
    QByteArray answer;
    for (;;) {
        if (const qsizetype end = answer.indexOf('\n'); end >= 0) {
            return answer.left(end);
        }
        char chunk[256];
        const ssize_t count = ::recv(fd, chunk, sizeof chunk, 0);
        if (count > 0) {
            answer.append(chunk, qsizetype(count));
        } else if (count == 0) {
            return std::nullopt;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waitFor(fd, POLLIN, elapsed, timeoutMilliseconds)) {
                return std::nullopt;
            }
        } else if (errno != EINTR) {
            return std::nullopt;
        }
    }
}

} // namespace

HandOverOutcome SingleInstance::handOver(const QStringList& request,
                                         int timeoutMilliseconds) const {
    QByteArray line = QJsonDocument(QJsonArray::fromStringList(request)).toJson(QJsonDocument::Compact);
    line.append('\n');
    if (line.size() > maximumRequestBytes) {
        return HandOverOutcome::TooLong;
    }
    // The first copy may hold the lock but not listen yet (two starts in quick succession), or
    // may have closed this connection to make room, so the whole exchange is tried again until
    // the time is up.
    QElapsedTimer elapsed;
    elapsed.start();
    bool connected = false;
    for (;;) {
        // The name first: it finds the first copy whatever became of the folders since. It is
        // read again each time, as a copy notes a new one once it listens.
        const std::optional<QString> name =
            m_instanceFile ? m_instanceFile->name() : std::nullopt;
        int fd = name ? connectToOwnName(*name) : -1;
        if (fd < 0) {
            fd = UnixSocket::connectToPath(socketPath());
        }
        if (fd >= 0) {
            connected = true;
            const bool sent = sendAll(fd, line, elapsed, timeoutMilliseconds);
            const std::optional<QByteArray> answer =
                sent ? answerLine(fd, elapsed, timeoutMilliseconds) : std::nullopt;
            ::close(fd);
            if (answer) {
                return answer->trimmed() == "ok" ? HandOverOutcome::Taken
                                                 : HandOverOutcome::NoAnswer;
            }
        } else if (!isHeldElsewhere()) {
            // Nothing to wait for: the copy ended, and its place is free.
            return HandOverOutcome::Ended;
        }
        if (elapsed.elapsed() >= timeoutMilliseconds) {
            return connected ? HandOverOutcome::NoAnswer : HandOverOutcome::NotFound;
        }
        QThread::msleep(100);
    }
}

std::optional<HandOverOutcome> SingleInstance::claimOrHandOver(const QStringList& request,
                                                               int timeoutMilliseconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        if (claim()) {
            return std::nullopt;
        }
        const HandOverOutcome outcome =
            handOver(request, std::max(0, timeoutMilliseconds - int(elapsed.elapsed())));
        if (outcome != HandOverOutcome::Ended) {
            return outcome;
        }
        // A lock that no live process holds, yet cannot be taken (a folder that cannot be
        // made), must not keep the start trying for ever.
        if (elapsed.elapsed() >= timeoutMilliseconds) {
            return HandOverOutcome::NotFound;
        }
        QThread::msleep(100);
    }
}

bool SingleInstance::isHeldElsewhere() const {
    return (m_instanceFile && m_instanceFile->isHeldElsewhere()) || isRunning(m_folder) ||
           (!m_guarded.isEmpty() && isRunning(m_guarded));
}

bool SingleInstance::isRunning(const QString& folder) {
    return isLockedElsewhere(folder + QStringLiteral("/Vantora.lock"),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK) ||
           isLockedElsewhere(folder, O_RDONLY | O_DIRECTORY);
}

bool SingleInstance::holdsInstanceFile(const QString& path) {
    const InstanceFile file(path);
    if (file.isHeldElsewhere()) {
        return true;
    }
    const std::optional<QString> name = file.name();
    const int fd = name ? connectToOwnName(*name) : -1;
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace vantora
