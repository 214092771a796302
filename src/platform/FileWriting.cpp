#include "platform/FileWriting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "platform/Clock.h"

namespace vantora {

namespace {

// Qt's and the system's texts come without a full stop.
QString sentence(QString text) {
    if (text.isEmpty()) {
        text = QStringLiteral("Unknown error");
    }
    if (!text.endsWith(QLatin1Char('.'))) {
        text.append(QLatin1Char('.'));
    }
    return text;
}

std::mutex fullDiskLock;

QStringList& fullDiskFolders() {
    static QStringList folders;
    return folders;
}

// Where the bytes meant for fd go: /dev/full for a path under a FullDiskForTesting, else fd.
int writeTarget(const QString& path, int fd) {
    if (!FullDiskForTesting::covers(path)) {
        return fd;
    }
    return ::open("/dev/full", O_WRONLY | O_CLOEXEC);
}

} // namespace

FullDiskForTesting::FullDiskForTesting(const QString& folder)
    : m_folder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())) {
    const std::lock_guard guard(fullDiskLock);
    fullDiskFolders().append(m_folder);
}

FullDiskForTesting::~FullDiskForTesting() {
    const std::lock_guard guard(fullDiskLock);
    fullDiskFolders().removeOne(m_folder);
}

bool FullDiskForTesting::covers(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const std::lock_guard guard(fullDiskLock);
    for (const QString& folder : std::as_const(fullDiskFolders())) {
        if (absolute == folder || absolute.startsWith(folder + QLatin1Char('/'))) {
            return true;
        }
    }
    return false;
}

bool makePrivateFolder(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(absolute).isDir()) {
        return true;
    }
    const QString parent = QFileInfo(absolute).path();
    if (parent == absolute || !makePrivateFolder(parent)) {
        return false;
    }
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Another writer may create the folder at the same moment; what counts is that it exists.
    return QDir().mkdir(absolute, ownerOnly) || QFileInfo(absolute).isDir();
}

bool writeFileAtomically(const QString& path, const QByteArray& data,
                         FileDurability durability) {
    return !writeFileAtomicallyOrReason(
        path, [&data](const ByteWriter& write) { write(data.constData(), data.size()); },
        durability);
}

std::optional<QString> writeFileAtomicallyOrReason(const QString& path, const QByteArray& data) {
    return writeFileAtomicallyOrReason(
        path, [&data](const ByteWriter& write) { write(data.constData(), data.size()); });
}

std::optional<QString> writeFileAtomicallyOrReason(
    const QString& path, const std::function<void(const ByteWriter& write)>& produce,
    FileDurability durability) {
    errno = 0;
    const QFileInfo info(path);
    if (!makePrivateFolder(info.absolutePath())) {
        // mkdir leaves its errno behind; for a file where the folder should be that is "File
        // exists", where the system says of any path through a file that it is not a folder.
        const int errorNumber = errno;
        // The nearest part of the path that is there is what stands in the way.
        QFileInfo folder(info.absolutePath());
        while (!folder.exists() && folder.absolutePath() != folder.absoluteFilePath()) {
            folder = QFileInfo(folder.absolutePath());
        }
        return sentence(
            qt_error_string(folder.exists() && !folder.isDir() ? ENOTDIR : errorNumber));
    }
    // The new content goes to a file of its own beside the old one and is renamed over it. The
    // rename replaces whatever the path names, a link included, and never writes through a link
    // into its target. The temporary file is made new (never opened if there) and private:
    // drafts, reports and records may hold proceeds and plans.
    QByteArray temporary =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) +
        ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return sentence(qt_error_string(errno));
    }
    int target = writeTarget(path, fd);
    const auto closeTarget = [&] {
        if (target != fd && target >= 0) {
            ::close(target);
        }
        target = fd;
    };
    const auto failWith = [&](int errorNumber) {
        closeTarget();
        ::close(fd);
        ::unlink(temporary.constData());
        return sentence(qt_error_string(errorNumber));
    };
    if (target < 0) {
        return failWith(ENOSPC);
    }
    int writeError = 0;
    try {
        produce([&](const char* bytes, qsizetype length) {
            while (writeError == 0 && length > 0) {
                const ssize_t written = ::write(target, bytes, size_t(length));
                if (written < 0) {
                    if (errno != EINTR) {
                        writeError = errno;
                    }
                    continue;
                }
                bytes += written;
                length -= qsizetype(written);
            }
        });
    } catch (...) {
        // The producer's failure passes on; only the half-written file goes.
        closeTarget();
        ::close(fd);
        ::unlink(temporary.constData());
        throw;
    }
    if (writeError != 0) {
        return failWith(writeError);
    }
    closeTarget();
    // The content reaches the disk before the name does, so a crash leaves old or new.
    if (durability == FileDurability::Synced && ::fdatasync(fd) != 0 && errno != EINVAL) {
        return failWith(errno);
    }
    if (::close(fd) != 0) {
        const int errorNumber = errno;
        ::unlink(temporary.constData());
        return sentence(qt_error_string(errorNumber));
    }
    if (::rename(temporary.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) !=
        0) {
        const int errorNumber = errno;
        ::unlink(temporary.constData());
        return sentence(qt_error_string(errorNumber));
    }
    return std::nullopt;
}

bool writeWholeAt(int fd, const QString& path, const QByteArray& bytes, off_t offset) {
    const int target = writeTarget(path, fd);
    if (target < 0) {
        errno = ENOSPC;
        return false;
    }
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::pwrite(target, bytes.constData() + written,
                                       size_t(bytes.size() - written), offset + off_t(written));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            break;
        }
        if (count == 0) {
            // Nothing taken and no reason given: the disk took no more.
            errno = ENOSPC;
            break;
        }
        written += qsizetype(count);
    }
    const int errorNumber = errno;
    if (target != fd) {
        ::close(target);
    }
    errno = errorNumber;
    return written == bytes.size();
}

std::optional<QString> replaceFileOrReason(const QString& from, const QString& to) {
    // QFile::rename refuses an existing target; rename(2) replaces it atomically.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        return sentence(qt_error_string(errno));
    }
    return std::nullopt;
}

std::unique_ptr<QFile> openRegularFile(const QString& path, QIODevice::OpenMode mode) {
    // Opening never waits (a pipe in the file's place would wait for a writer for ever), and
    // only a regular file is read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat status {};
    auto file = std::make_unique<QFile>(path);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file->open(fd, QIODevice::ReadOnly | mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

std::optional<QByteArray> readWholeFile(const QString& path) {
    const std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file) {
        return std::nullopt;
    }
    QByteArray data = file->readAll();
    if (file->error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return data;
}

void makeOwnFilePrivate(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
        (status.st_mode & 07777) != (S_IRUSR | S_IWUSR)) {
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    }
    ::close(fd);
}

std::optional<QByteArray> readOwnFile(const QString& path) {
    makeOwnFilePrivate(path);
    return readWholeFile(path);
}

bool makeOwnFolder(const QString& path) {
    if (!makePrivateFolder(path)) {
        return false;
    }
    // Never through a link: one planted in the folder's place would lend the mode change to
    // whatever folder it leads to.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // Earlier versions made the folder open to everyone; it holds only the user's own data.
    struct stat status {};
    const bool own = ::fstat(fd, &status) == 0 &&
                     ((status.st_mode & 07777) == S_IRWXU || ::fchmod(fd, S_IRWXU) == 0);
    ::close(fd);
    return own;
}

QString moveAsideUnreadable(const QString& path) {
    // The name itself is looked at and renamed, never what it points to: a link to nothing is
    // moved aside like any other, and a link's target stays where it is.
    const auto isThere = [](const QString& name) {
        struct stat status {};
        return ::lstat(QFile::encodeName(name).constData(), &status) == 0;
    };
    if (!isThere(path)) {
        return QString();
    }
    const QString stamp =
        Clock::current().now().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path + QStringLiteral(".unreadable-") + stamp;
    // Two bad files in one second must not overwrite each other's copies.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString target =
            attempt == 1 ? base : base + QLatin1Char('-') + QString::number(attempt);
        if (isThere(target)) {
            continue;
        }
        if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) ==
            0) {
            return target;
        }
        if (!isThere(path)) {
            return QString();
        }
    }
    return QString();
}

bool isSafePathComponent(const QString& component) {
    if (component.isEmpty() || component == QLatin1String(".") ||
        component == QLatin1String("..")) {
        return false;
    }
    for (const QChar c : component) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                             (u >= u'0' && u <= u'9') || u == u'.' || u == u'_' || u == u'-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

} // namespace vantora
