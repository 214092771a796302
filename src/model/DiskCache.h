#pragma once

#include <optional>
#include <shared_mutex>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace vantora {

// Blobs kept as files under a root folder, one folder per bucket and one "<key>.json" file per
// key. Every operation is synchronous and one instance may be shared between threads. Every write
// replaces its file whole by a rename, so a read (or a reader of url()) sees a whole entry and
// takes no lock, and writes share theirs: only clear() waits for writes in progress and holds
// them off, so apart from it no thread waits behind another's disk work. Buckets
// and keys must each be a single safe file-name component: any other is a miss and is never
// written, so outside text can never reach a file beyond the root.
class DiskCache {
public:
    // An absent (or empty) root means defaultRoot(); construction creates no folder.
    explicit DiskCache(std::optional<QString> root = std::nullopt);
    DiskCache(const DiskCache&) = delete;
    DiskCache& operator=(const DiskCache&) = delete;

    // The program's folder in the user's cache folder ($XDG_CACHE_HOME/Vantora).
    static QString defaultRoot();
    // Earlier versions kept the cache in the data folder ("Vantora/cache"); its entries move to
    // the default root, once, and the old folder goes. False when some entry had to stay.
    static bool moveOldDefaultRoot();

    const QString& root() const { return m_root; }
    // The entry's file, or an empty text (and an empty URL) for an unsafe bucket or key.
    QString filePath(const QString& bucket, const QString& key) const;
    QUrl url(const QString& bucket, const QString& key) const;

    // The entry's bytes; with a maximum age, only while the file is at most that many seconds
    // old by the program's clock (a file dated in the future always qualifies).
    std::optional<QByteArray> read(const QString& bucket, const QString& key,
                                   std::optional<double> maxAgeSeconds = std::nullopt);
    // Stores the bytes, creating the bucket folder; failures are swallowed.
    void write(const QByteArray& data, const QString& bucket, const QString& key);
    // Removes the whole root folder; failures are swallowed.
    void clear();

private:
    QString m_root;
    std::shared_mutex m_mutex;
};

// A 16-character file name for a list of parts: the first 16 lower-case hexadecimal digits of
// the SHA-1 of the parts joined with "|" (unescaped) as UTF-8.
QString cacheFileKey(const QStringList& parts);

} // namespace vantora
