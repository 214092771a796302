#include "platform/AppPaths.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include "platform/FileWriting.h"

namespace vantora {

namespace {

// The longest file name the runtime folder holds a socket under, with its separator.
constexpr qsizetype longestSocketName = 16;

// A folder only this user may enter: a folder (a link to one only where `followLink` says so)
// owned by the user, with no access for anyone else.
bool isUsersAlone(const QString& path, bool followLink) {
    struct stat status {};
    const QByteArray name = QFile::encodeName(path);
    const int result = followLink ? ::stat(name.constData(), &status)
                                  : ::lstat(name.constData(), &status);
    return result == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// The program's folder inside a base folder that is the user's alone; none when either is not.
std::optional<QString> ownFolderIn(const QString& base, bool followLink) {
    if (!QDir::isAbsolutePath(base) || !isUsersAlone(base, followLink)) {
        return std::nullopt;
    }
    const QString folder = base + QStringLiteral("/Vantora");
    // A socket's address holds a short path only; a folder too deep for one is passed over for
    // the next, whose sockets can be reached.
    if (QFile::encodeName(folder).size() + longestSocketName >=
        qsizetype(sizeof(sockaddr_un::sun_path))) {
        return std::nullopt;
    }
    if (!makeOwnFolder(folder) || !isUsersAlone(folder, false)) {
        return std::nullopt;
    }
    return folder;
}

constexpr qsizetype secretLength = 32;

// The secret kept at the path: hex digits in a regular file of this user's that nobody else may
// read or change, never reached through a link. None otherwise, errno ENOENT when nothing is
// there.
std::optional<QByteArray> readInstanceSecret(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat status {};
    QByteArray bytes(secretLength + 1, '\0');
    ssize_t count = -1;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
        (status.st_mode & (S_IRWXG | S_IRWXO)) == 0) {
        do {
            count = ::read(fd, bytes.data(), size_t(bytes.size()));
        } while (count < 0 && errno == EINTR);
    }
    ::close(fd);
    bytes.truncate(std::max<ssize_t>(count, 0));
    const bool hex = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
    if (bytes.size() != secretLength || !hex) {
        errno = EINVAL;
        return std::nullopt;
    }
    return bytes;
}

// Puts a new secret at the path unless something is there already. It is written whole to a
// file of its own first and then linked into place, which never replaces what is there: two
// starts at once keep whichever came first, and neither reads the other's half-written file.
void makeInstanceSecret(const QString& path) {
    QByteArray draft = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkostemp(draft.data(), O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    quint32 random[secretLength / 8] = {};
    QRandomGenerator::system()->fillRange(random);
    const QByteArray secret =
        QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex();
    ssize_t written = -1;
    do {
        written = ::write(fd, secret.constData(), size_t(secret.size()));
    } while (written < 0 && errno == EINTR);
    const bool whole = written == secret.size() && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                       ::fsync(fd) == 0;
    ::close(fd);
    if (whole) {
        ::link(draft.constData(), QFile::encodeName(path).constData());
    }
    ::unlink(draft.constData());
}

} // namespace

QString AppPaths::applicationSupport() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Vantora");
}

QString AppPaths::cache() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Vantora");
}

QString AppPaths::runtime() {
    if (const auto folder = ownFolderIn(qEnvironmentVariable("XDG_RUNTIME_DIR"), true)) {
        return *folder;
    }
    // Anyone may make a folder in the temporary folder: one someone else made, or a link, is
    // never used. One of the user's own that others may enter is closed to them first.
    const QString temporary =
        QDir::tempPath() + QStringLiteral("/vantora-") + QString::number(::geteuid());
    const QByteArray name = QFile::encodeName(temporary);
    ::mkdir(name.constData(), S_IRWXU);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    if (fd >= 0 && ::fstat(fd, &status) == 0 && status.st_uid == ::geteuid()) {
        ::fchmod(fd, S_IRWXU);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    if (const auto folder = ownFolderIn(temporary, false)) {
        return *folder;
    }
    return applicationSupport();
}

QString AppPaths::instanceSecretPath() {
    return QDir::homePath() + QStringLiteral("/.vantora-instance");
}

QString AppPaths::instanceName() {
    const QString path = instanceSecretPath();
    std::optional<QByteArray> secret = readInstanceSecret(path);
    if (!secret && errno == ENOENT) {
        makeInstanceSecret(path);
        secret = readInstanceSecret(path);
    }
    return secret ? QStringLiteral("vantora-") + QString::fromLatin1(*secret) : QString();
}

QString AppPaths::inApplicationSupport(const QString& relativePath) {
    return applicationSupport() + QLatin1Char('/') + relativePath;
}

} // namespace vantora
