#include "platform/FolderMove.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace vantora {

namespace {

// True when no folder from `root` down to the one holding `path` is a link: a move must never
// reach through one into a folder of the user's.
bool staysInside(const QString& root, const QString& path) {
    const QString relative = QDir(root).relativeFilePath(QFileInfo(path).absolutePath());
    QString folder = root;
    if (QFileInfo(folder).isSymLink()) {
        return false;
    }
    if (relative == QLatin1String(".")) {
        return true;
    }
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        folder += QLatin1Char('/') + part;
        if (QFileInfo(folder).isSymLink()) {
            return false;
        }
    }
    return true;
}

// Moves one file; where `to` already has it, the older of the two goes. The file keeps its
// modification time, which a copy across file systems would reset and so make a stale cache
// entry look fresh.
bool moveFile(const QString& from, const QString& toRoot, const QString& to) {
    if (!staysInside(toRoot, to)) {
        return false;
    }
    const QFileInfo source(from);
    const QDateTime modified = source.lastModified();
    const QFileInfo existing(to);
    if (existing.exists() || existing.isSymLink()) {
        if (!existing.isFile() || existing.isSymLink()) {
            return false;
        }
        if (existing.lastModified() >= modified) {
            return QFile::remove(from);
        }
        if (!QFile::remove(to)) {
            return false;
        }
    }
    // Across file systems Qt copies and then removes the original.
    if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !QFile::rename(from, to)) {
        return false;
    }
    QFile moved(to);
    if (moved.fileTime(QFileDevice::FileModificationTime) != modified &&
        moved.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        moved.setFileTime(modified, QFileDevice::FileModificationTime);
    }
    return true;
}

} // namespace

bool moveFolderInto(const QString& from, const QString& to) {
    const QFileInfo sourceInfo(from);
    // A link in the old folder's place leads to someone else's files, which are not ours to move.
    if (sourceInfo.isSymLink() || !sourceInfo.isDir()) {
        return true;
    }
    // The common case, one step on the same file system.
    if (!QFileInfo::exists(to) && !QFileInfo(to).isSymLink() &&
        QDir().mkpath(QFileInfo(to).absolutePath()) && QDir().rename(from, to)) {
        return true;
    }
    const QDir source(from);
    bool all = true;
    // Links are not followed into folders, and a link to a file is not the program's: it stays.
    QDirIterator files(from, QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        if (files.fileInfo().isSymLink()) {
            all = false;
            continue;
        }
        all = moveFile(file, to, to + QLatin1Char('/') + source.relativeFilePath(file)) && all;
    }
    if (all) {
        all = QDir(from).removeRecursively();
    }
    return all;
}

} // namespace vantora
