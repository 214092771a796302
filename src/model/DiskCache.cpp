/*
 * Turns a bucket and a key into one file path under the root, and reads, writes or removes what
 * lies there. Both read() and write() go through filePath(), whose empty answer for a refused name
 * ends the call before the disk is touched. The mutex guards the folder tree against clear()
 * rather than guarding single entries.
 */
#include "model/DiskCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/FileWriting.h"
#include "platform/FolderMove.h"

namespace vantora {

// An empty root is replaced too: with it, paths would start at "/" and clear() would act on the
// working directory.
DiskCache::DiskCache(std::optional<QString> root)
    : m_root(root && !root->isEmpty() ? *root : defaultRoot()) {}

QString DiskCache::defaultRoot() {
    return AppPaths::cache();
}

bool DiskCache::moveOldDefaultRoot() {
    return moveFolderInto(AppPaths::inApplicationSupport(QStringLiteral("cache")), defaultRoot());
}

QString DiskCache::filePath(const QString& bucket, const QString& key) const {
    if (!isSafePathComponent(bucket) || !isSafePathComponent(key)) {
        return QString();
    }
    return m_root + QLatin1Char('/') + bucket + QLatin1Char('/') + key + QStringLiteral(".json");
}

QUrl DiskCache::url(const QString& bucket, const QString& key) const {
    const QString path = filePath(bucket, key);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

std::optional<QByteArray> DiskCache::read(const QString& bucket, const QString& key,
                                          std::optional<double> maxAgeSeconds) {
    const QString path = filePath(bucket, key);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    if (maxAgeSeconds) {
        const QFileInfo info(path);
        if (!info.exists()) {
            return std::nullopt;
        }
        const QDateTime modified = info.lastModified();
        if (!modified.isValid()) {
            return std::nullopt;
        }
        // Dividing by 1000.0 keeps the fraction: with a limit of 60, a file 60000 ms old is still
        // read and one 60001 ms old is a miss.
        const double age = double(modified.msecsTo(Clock::current().now())) / 1000.0;
        if (age > *maxAgeSeconds) {
            return std::nullopt;
        }
    }
    return readWholeFile(path);
}

void DiskCache::write(const QByteArray& data, const QString& bucket, const QString& key) {
    // Shared, although this writes: two writers of one key may overlap, and the later rename
    // decides which bytes stay.
    const std::shared_lock lock(m_mutex);
    const QString path = filePath(bucket, key);
    if (path.isEmpty()) {
        return;
    }
    // Readers still never see a torn entry (the rename is atomic); after a crash an entry may
    // be missing or unreadable, which reads as a miss and is fetched again.
    writeFileAtomically(path, data, FileDurability::Unsynced);
}

void DiskCache::clear() {
    const std::lock_guard lock(m_mutex);
    QDir(m_root).removeRecursively();
}

QString cacheFileKey(const QStringList& parts) {
    // The separator keeps {"a", "bc"} and {"ab", "c"} apart, as "a|bc" and "ab|c".
    const QByteArray digest =
        QCryptographicHash::hash(parts.join(QLatin1Char('|')).toUtf8(), QCryptographicHash::Sha1);
    return QString::fromLatin1(digest.toHex().left(16));
}

} // namespace vantora
