#include "platform/FolderMove.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace vantora {

namespace {

// Moves one file; where `to` already has it, the older of the two goes.
bool moveFile(const QString& from, const QString& to) {
    const QFileInfo existing(to);
    if (existing.exists()) {
        if (!existing.isFile()) {
            return false;
        }
        if (existing.lastModified() >= QFileInfo(from).lastModified()) {
            return QFile::remove(from);
        }
        if (!QFile::remove(to)) {
            return false;
        }
    }
    // Across file systems Qt copies and then removes the original.
    return QDir().mkpath(QFileInfo(to).absolutePath()) && QFile::rename(from, to);
}

} // namespace

bool moveFolderInto(const QString& from, const QString& to) {
    const QDir source(from);
    if (!source.exists()) {
        return true;
    }
    // The common case, one step on the same file system.
    if (!QFileInfo::exists(to) && QDir().mkpath(QFileInfo(to).absolutePath()) &&
        QDir().rename(from, to)) {
        return true;
    }
    bool all = true;
    QDirIterator files(from, QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        all = moveFile(file, to + QLatin1Char('/') + source.relativeFilePath(file)) && all;
    }
    if (all) {
        all = QDir(from).removeRecursively();
    }
    return all;
}

} // namespace vantora
