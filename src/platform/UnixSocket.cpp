/*
 * Opens Unix stream sockets, listening or connecting, at a file path or at an abstract name. Each
 * route first builds a sockaddr_un and turns away text too long for it before any socket is made.
 * The path route has more to do: it clears a dead socket file, binds, records the new file's
 * device and inode, narrows its mode and only then listens. The caller keeps that identity and
 * hands it to removeIfSame at the end. Listening failures come back as the call's name with its
 * errno, connecting ones as -1 with errno set.
 */
#include "platform/UnixSocket.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>

namespace vantora::UnixSocket {

namespace {

// True when something listens on the socket file: a connection is taken or queued.
bool someoneListens(const sockaddr_un& address) {
    // Non-blocking, so that a server with a full queue makes connect fail with EAGAIN at once
    // instead of holding up the start.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        // Without a socket to ask with, the file is taken as unserved.
        return false;
    }
    const bool refused =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
        errno == ECONNREFUSED;
    ::close(fd);
    // Only ECONNREFUSED counts as nobody listening. Other failures, such as EAGAIN from a full
    // queue, count as served, so the file is kept.
    return !refused;
}

// Clears the way for a new socket file: nothing there, or a socket file of this user's that
// an earlier run left behind and nobody listens on. Anything else stays: EEXIST, or EADDRINUSE
// for a socket that is being served, tells why.
int clearStaleSocket(const QByteArray& path, const sockaddr_un& address) {
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    // lstat does not follow links, so a link to a socket is no socket here and gets EEXIST like an
    // ordinary file.
    if (!S_ISSOCK(status.st_mode) || status.st_uid != ::geteuid()) {
        return EEXIST;
    }
    if (someoneListens(address)) {
        return EADDRINUSE;
    }
    // ENOENT means the file went away by itself since the look, which leaves the path just as
    // free.
    if (::unlink(path.constData()) != 0 && errno != ENOENT) {
        return errno;
    }
    return 0;
}

// Device and inode together tell this file from a later one made under the same name; none when
// the path is missing or holds no socket.
std::optional<FileIdentity> identityOf(const QByteArray& path) {
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || !S_ISSOCK(status.st_mode)) {
        return std::nullopt;
    }
    return FileIdentity{status.st_dev, status.st_ino};
}

// The address of a name in the abstract namespace and its length: a zero byte, then the name's
// bytes, counted exactly, for the system tells names apart by their length too.
std::optional<std::pair<sockaddr_un, socklen_t>> nameAddress(const QString& name) {
    const QByteArray bytes = name.toUtf8();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The leading zero byte takes one place, so with a sun_path of 108 bytes the name may have at
    // most 107.
    if (bytes.isEmpty() || size_t(bytes.size()) >= sizeof address.sun_path) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path + 1, bytes.constData(), size_t(bytes.size()));
    // For the name "abc" the length is the offset of sun_path plus 1 plus 3; passing sizeof
    // address would make the trailing zeros part of the name.
    return std::pair{address, socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(bytes.size()))};
}

} // namespace

std::variant<Listening, CallFailure> listenAtName(const QString& name, int backlog) {
    const auto address = nameAddress(name);
    if (!address) {
        // An empty name ends here too, with the same error as one that is too long.
        return CallFailure{QStringLiteral("bind"), ENAMETOOLONG};
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return CallFailure{QStringLiteral("socket"), errno};
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address->first), address->second) != 0) {
        // errno is saved before close, which may overwrite it.
        const int errorNumber = errno;
        ::close(fd);
        return CallFailure{QStringLiteral("bind"), errorNumber};
    }
    if (::listen(fd, backlog) != 0) {
        const int errorNumber = errno;
        ::close(fd);
        return CallFailure{QStringLiteral("listen"), errorNumber};
    }
    // No file stands behind an abstract name, so the identity stays at its zero defaults.
    return Listening{fd, {}};
}

namespace {

// Shared by both connecting functions. The descriptor it returns stays non-blocking, and the
// caller closes it.
int connectTo(const sockaddr_un& address, socklen_t length) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        const int errorNumber = errno;
        ::close(fd);
        errno = errorNumber;
        return -1;
    }
    return fd;
}

} // namespace

int connectToName(const QString& name) {
    const auto address = nameAddress(name);
    if (!address) {
        errno = ENAMETOOLONG;
        return -1;
    }
    return connectTo(address->first, address->second);
}

int connectToPath(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The strict limit leaves at least one zero byte after the path, from the zeroed address, so
    // the path is terminated.
    if (bytes.isEmpty() || size_t(bytes.size()) >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return connectTo(address, sizeof address);
}

std::variant<Listening, CallFailure> listenAt(const QString& path, int backlog) {
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(bytes.size()) >= sizeof address.sun_path) {
        return CallFailure{QStringLiteral("bind"), ENAMETOOLONG};
    }
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    // An errno from the clearing is reported as bind's, so callers see one kind of failure for a
    // path that is taken.
    if (const int cleared = clearStaleSocket(bytes, address)) {
        return CallFailure{QStringLiteral("bind"), cleared};
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return CallFailure{QStringLiteral("socket"), errno};
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int errorNumber = errno;
        ::close(fd);
        return CallFailure{QStringLiteral("bind"), errorNumber};
    }
    // Taken right after bind, so that a failing listen below can remove this file and not one that
    // has since replaced it.
    const std::optional<FileIdentity> file = identityOf(bytes);
    if (!file) {
        // Removed between the bind and the look; nobody could connect to this one.
        ::close(fd);
        return CallFailure{QStringLiteral("bind"), ENOENT};
    }
    ::chmod(bytes.constData(), S_IRUSR | S_IWUSR);
    // Listening comes after chmod: a socket that is bound but not yet listening refuses
    // connections, so nobody gets in before the mode has been set.
    if (::listen(fd, backlog) != 0) {
        const int errorNumber = errno;
        ::close(fd);
        removeIfSame(path, *file);
        return CallFailure{QStringLiteral("listen"), errorNumber};
    }
    return Listening{fd, *file};
}

void removeIfSame(const QString& path, FileIdentity file) {
    const QByteArray bytes = QFile::encodeName(path);
    const std::optional<FileIdentity> now = identityOf(bytes);
    if (now && now->device == file.device && now->inode == file.inode) {
        ::unlink(bytes.constData());
    }
}

bool peerIsThisUser(int fd) {
    // An empty optional never equals a value, so a peer whose user cannot be read counts as a
    // stranger.
    return peerUser(fd) == ::geteuid();
}

std::optional<uid_t> peerUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials) {
        return std::nullopt;
    }
    return credentials.uid;
}

} // namespace vantora::UnixSocket
