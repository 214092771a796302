#include "platform/TrustedFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include <QFile>
#include <QFileInfo>

namespace vantora {

namespace {

// Whose a file is, in words: the user's name where the system knows it, else the number.
QString ownerName(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, 4096> names{};
    if (::getpwuid_r(uid, &entry, names.data(), names.size(), &found) == 0 && found) {
        return QString::fromLocal8Bit(found->pw_name);
    }
    return QStringLiteral("user %1").arg(uid);
}

// Why a file or folder may have been put in place or changed by someone other than the user and
// root; none when it cannot.
std::optional<QString> othersHand(const struct stat& status, const QString& what) {
    if (status.st_uid != ::geteuid() && status.st_uid != 0) {
        return QStringLiteral("%1 belongs to another user (%2).")
            .arg(what, ownerName(status.st_uid));
    }
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return QStringLiteral("%1 can be changed by other users (its mode is %2).")
            .arg(what,
                 QString::number(status.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0')));
    }
    return std::nullopt;
}

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

TrustedFile::TrustedFile(const QString& path) {
    const QFileInfo info(path);
    const QString folderWords = QStringLiteral("The folder %1").arg(info.absolutePath());
    // The folder's own name, never what a link there leads to: a descriptor of the name itself
    // tells a link from a folder, and opens nothing that waits (a pipe, a device).
    const int folder =
        ::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        m_why = QStringLiteral("%1 cannot be opened: %2.").arg(folderWords, systemReason(errno));
        return;
    }
    check(folder, folderWords, S_IFDIR);
    if (!m_why.isEmpty()) {
        ::close(folder);
        return;
    }
    // Not waiting: a pipe planted under the name opens at once and is refused below.
    m_fd = ::openat(folder, QFile::encodeName(info.fileName()).constData(),
                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const int openError = errno;
    ::close(folder);
    if (m_fd < 0) {
        if (openError == ELOOP) {
            refuse(QStringLiteral("%1 is a link.").arg(path));
        } else {
            m_why = QStringLiteral("%1 cannot be opened: %2.").arg(path, systemReason(openError));
        }
        return;
    }
    check(m_fd, path, S_IFREG);
    if (!m_why.isEmpty()) {
        ::close(m_fd);
        m_fd = -1;
    }
}

TrustedFile::~TrustedFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

int TrustedFile::release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

void TrustedFile::check(int fd, const QString& what, unsigned kind) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        m_why = QStringLiteral("%1 cannot be read: %2.").arg(what, systemReason(errno));
    } else if (S_ISLNK(status.st_mode)) {
        refuse(QStringLiteral("%1 is a link.").arg(what));
    } else if ((status.st_mode & S_IFMT) != kind) {
        refuse(kind == S_IFDIR ? QStringLiteral("%1 is not a folder.").arg(what)
                               : QStringLiteral("%1 is not a regular file.").arg(what));
    } else if (auto why = othersHand(status, what)) {
        refuse(*why);
    }
}

void TrustedFile::refuse(QString why) {
    m_why = std::move(why);
    m_refused = true;
}

} // namespace vantora
