#include "platform/InstanceFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>

#include "platform/FileWriting.h"

namespace vantora {

namespace {

constexpr char namePrefix[] = "vantora-";
// The random part of a name, in hex digits; the file holds it alone, as earlier versions, which
// took it for a secret of their own, read it.
constexpr qsizetype nameDigits = 32;

bool isNameDigits(const QByteArray& bytes) {
    return bytes.size() == nameDigits && std::all_of(bytes.cbegin(), bytes.cend(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// "cannot be <done> (<the system's reason>)".
QByteArray failed(const char* done, int errorNumber) {
    return QByteArray("cannot be ") + done + " (" + std::strerror(errorNumber) + ')';
}

} // namespace

InstanceFile::InstanceFile(QString path)
    : m_path(std::move(path)) {}

InstanceFile::~InstanceFile() {
    unlock();
}

QString InstanceFile::freshName() {
    quint32 random[nameDigits / 8] = {};
    QRandomGenerator::system()->fillRange(random);
    return QLatin1String(namePrefix) +
           QString::fromLatin1(
               QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex());
}

void InstanceFile::refuse(const QByteArray& why) const {
    if (m_refused) {
        return;
    }
    m_refused = true;
    qWarning("Start file: %s %s; copies of the program find each other by their folders alone",
             qPrintable(m_path), why.constData());
}

int InstanceFile::open(int flags) const {
    // Never through a link, and never waiting: a pipe in the file's place would wait for a
    // writer for ever. A file made here is the user's alone.
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        const int errorNumber = errno;
        if (errorNumber == ELOOP) {
            refuse("is a link");
        } else if (errorNumber == EISDIR) {
            refuse("is a folder");
        } else if (errorNumber == ENXIO) {
            refuse("is not a regular file");
        } else if (errorNumber != ENOENT || (flags & O_CREAT)) {
            refuse(failed("opened", errorNumber));
        }
        errno = errorNumber;
        return -1;
    }
    struct stat status {};
    QByteArray why;
    if (::fstat(fd, &status) != 0) {
        why = failed("opened", errno);
    } else if (S_ISDIR(status.st_mode)) {
        why = "is a folder";
    } else if (!S_ISREG(status.st_mode)) {
        why = "is not a regular file";
    } else if (status.st_uid != ::geteuid()) {
        why = "belongs to another user";
    } else if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        // Another user who may open it may also hold its lock, and keep every start out.
        why = "may be opened by other users (mode " +
              QByteArray::number(status.st_mode & 07777, 8).rightJustified(4, '0') + ')';
    }
    if (!why.isEmpty()) {
        ::close(fd);
        refuse(why);
        errno = EACCES;
        return -1;
    }
    return fd;
}

InstanceFile::Lock InstanceFile::lock() {
    if (m_fd >= 0) {
        return Lock::Taken;
    }
    const int fd = open(O_RDWR | O_CREAT);
    if (fd < 0) {
        return Lock::Unusable;
    }
    // The kernel drops the lock with the process that held it, so a copy that died leaves
    // nothing to wait for.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int errorNumber = errno;
        ::close(fd);
        if (errorNumber == EWOULDBLOCK) {
            return Lock::HeldElsewhere;
        }
        refuse(failed("locked", errorNumber));
        return Lock::Unusable;
    }
    m_fd = fd;
    return Lock::Taken;
}

void InstanceFile::unlock() {
    if (m_fd >= 0) {
        // The file stays: removing it could race a start that has just opened it.
        ::close(m_fd);
        m_fd = -1;
    }
}

bool InstanceFile::noteName(const QString& name) {
    if (m_fd < 0 || !name.startsWith(QLatin1String(namePrefix))) {
        return false;
    }
    // The same length each time, written over the last: a start reading meanwhile finds the
    // old name or the new one (or a mix, which answers nowhere, and it reads again).
    const QByteArray digits = name.mid(qsizetype(std::strlen(namePrefix))).toLatin1();
    if (writeWholeAt(m_fd, m_path, digits, 0) && ::ftruncate(m_fd, off_t(digits.size())) == 0) {
        return true;
    }
    refuse(failed("written", errno));
    return false;
}

std::optional<QString> InstanceFile::name() const {
    const int fd = m_fd >= 0 ? m_fd : open(O_RDONLY);
    if (fd < 0) {
        return std::nullopt;
    }
    QByteArray bytes(nameDigits + 1, '\0');
    ssize_t count = -1;
    do {
        count = ::pread(fd, bytes.data(), size_t(bytes.size()), 0);
    } while (count < 0 && errno == EINTR);
    if (fd != m_fd) {
        ::close(fd);
    }
    bytes.truncate(std::max<ssize_t>(count, 0));
    if (!isNameDigits(bytes)) {
        return std::nullopt;
    }
    return QLatin1String(namePrefix) + QString::fromLatin1(bytes);
}

bool InstanceFile::isHeldElsewhere() const {
    if (m_fd >= 0) {
        return false;
    }
    const int fd = open(O_RDONLY);
    if (fd < 0) {
        return false;
    }
    // A shared lock taken for a moment tells a live holder from none without waiting.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace vantora
