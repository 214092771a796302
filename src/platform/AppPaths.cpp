#include "platform/AppPaths.h"

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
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

QString AppPaths::instanceFile() {
    return QDir::homePath() + QStringLiteral("/.vantora-instance");
}

QString AppPaths::inApplicationSupport(const QString& relativePath) {
    return applicationSupport() + QLatin1Char('/') + relativePath;
}

} // namespace vantora
