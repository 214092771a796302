#include "platform/TrustedFile.h"

#include <fcntl.h>
#include <grp.h>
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

// Whether the group is the owner's private one: named after the owner, the owner's own group and
// listing no members. Debian gives each user such a group and a umask of 002, so a build the user
// makes is writable by that group, which hands it to no one else.
bool privateGroupOf(gid_t group, uid_t owner) {
    passwd user{};
    passwd* foundUser = nullptr;
    std::array<char, 4096> userNames{};
    if (::getpwuid_r(owner, &user, userNames.data(), userNames.size(), &foundUser) != 0 ||
        !foundUser || foundUser->pw_gid != group) {
        return false;
    }
    ::group entry{};
    ::group* foundGroup = nullptr;
    std::array<char, 4096> groupNames{};
    if (::getgrgid_r(group, &entry, groupNames.data(), groupNames.size(), &foundGroup) != 0 ||
        !foundGroup) {
        return false;
    }
    return std::strcmp(foundGroup->gr_name, foundUser->pw_name) == 0 &&
           (foundGroup->gr_mem == nullptr || foundGroup->gr_mem[0] == nullptr);
}

// Why a file or folder may have been put in place or changed by someone other than the user and
// root; none when it cannot.
std::optional<QString> othersHand(const struct stat& status, const QString& what) {
    if (status.st_uid != ::geteuid() && status.st_uid != 0) {
        return QStringLiteral("%1 belongs to another user (%2).")
            .arg(what, ownerName(status.st_uid));
    }
    const bool othersWrite = (status.st_mode & S_IWOTH) != 0;
    const bool groupWrites =
        (status.st_mode & S_IWGRP) != 0 && !privateGroupOf(status.st_gid, status.st_uid);
    if (othersWrite || groupWrites) {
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
