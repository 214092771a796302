#include "support/OtherUserPeer.h"

#include <algorithm>
#include <cstddef>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSet>

namespace vantora::test {

namespace {
constexpr uid_t nobody = 65534;
} // namespace

int peerAsAnotherUser(const QString& path, const QByteArray& line) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    std::copy(bytes.begin(), bytes.end(), address.sun_path);
    const pid_t child = ::fork();
    if (child == 0) {
        // Only system calls from here: the parent has other threads.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
            ::_exit(10);
        }
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::_exit(11);
        }
        // MSG_NOSIGNAL: when the hang-up comes first, the write must fail, not kill us.
        if (::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL) != line.size()) {
            ::_exit(0); // Already hung up on.
        }
        char reply[64];
        ::_exit(::read(fd, reply, sizeof reply) > 0 ? 12 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool openableByAnotherUser(const QString& path, int flags) {
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        // Only system calls from here: the parent has other threads.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
            ::_exit(10);
        }
        ::_exit(::open(name.constData(), flags, 0600) >= 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

NameHeldByAnotherUser::NameHeldByAnotherUser(const QString& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = name.toUtf8();
    std::copy(bytes.begin(), bytes.end(), address.sun_path + 1);
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(bytes.size()));
    int ready[2];
    int release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) {
        return;
    }
    m_child = ::fork();
    if (m_child == 0) {
        // Only system calls from here: the parent has other threads.
        ::close(ready[0]);
        ::close(release[1]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(10);
        }
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
            ::listen(fd, 4) != 0) {
            ::_exit(11);
        }
        if (::write(ready[1], "y", 1) != 1) {
            ::_exit(12);
        }
        // Held until the parent closes its end.
        char byte = 0;
        [[maybe_unused]] const ssize_t ended = ::read(release[0], &byte, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    m_release = release[1];
    char byte = 0;
    m_held = m_child > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
}

NameHeldByAnotherUser::~NameHeldByAnotherUser() {
    if (m_release >= 0) {
        ::close(m_release);
    }
    if (m_child > 0) {
        int status = 0;
        ::waitpid(m_child, &status, 0);
    }
}

QStringList abstractNamesOfThisProcess(const QString& prefix) {
    // Which sockets are this process's: its descriptors name them "socket:[inode]".
    QSet<QByteArray> inodes;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : descriptors.entryList(QDir::Files | QDir::System)) {
        char bytes[64] = {};
        const ssize_t length = ::readlink(QFile::encodeName(descriptors.filePath(fd)).constData(),
                                          bytes, sizeof bytes - 1);
        const QByteArray target(bytes, std::max<qsizetype>(length, 0));
        if (target.startsWith("socket:[") && target.endsWith(']')) {
            inodes.insert(target.mid(8, target.size() - 9));
        }
    }
    QStringList names;
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly)) {
        return names;
    }
    // "Num RefCount Protocol Flags Type St Inode Path"; an abstract name's path begins with '@'.
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 8 || !inodes.contains(fields[6]) || !fields[7].startsWith('@')) {
            continue;
        }
        const QString name = QString::fromUtf8(fields[7].mid(1));
        if (name.startsWith(prefix) && !names.contains(name)) {
            names.append(name);
        }
    }
    return names;
}

QString whyNoOtherUser() {
    if (::geteuid() != 0) {
        return QStringLiteral("only root can connect as another user");
    }
    // Root may still be unable to: a user namespace that maps only root has no one to become.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(::setgid(nobody) == 0 && ::setuid(nobody) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return QStringLiteral("root here cannot become another user (a user namespace that "
                              "maps no other user)");
    }
    return {};
}

} // namespace vantora::test
