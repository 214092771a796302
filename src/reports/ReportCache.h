#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/FileWriting.h"

namespace vantora {

// The folder tree of downloaded analytics report files: one folder per app and report, one
// file per downloaded segment. A plain value holding its root; files are only ever added or
// replaced. Every name built from outside text (app ids, report names, instance ids) must be a
// single safe path component, or the operation finds nothing and writes nothing.
class ReportCache {
public:
    // One ".tsv" file of a report folder with what its name tells.
    struct CachedFile {
        QString path;
        QString processingDate;
        QString access;

        bool operator==(const CachedFile& other) const = default;
    };

    // An empty root means the default folder below the program's data folder; nothing on disk
    // is touched.
    explicit ReportCache(QString root = QString());

    static QString defaultRoot();
    const QString& root() const { return m_root; }

    // The report's name lower-cased, its runs of letters and digits joined with "-".
    static QString folderName(const QString& reportName);

    // root/app id/report folder; absent when either part is not a safe single component.
    std::optional<QString> folder(const QString& appId, const QString& reportName) const;
    // A file of that folder; absent when any part is not a safe single component.
    std::optional<QString> fileLocation(const QString& appId, const QString& reportName,
                                        const QString& fileName) const;

    // The folder's ".tsv" files in code-point order of their names; empty when the folder is
    // missing or unreadable.
    QList<CachedFile> files(const QString& appId, const QString& reportName) const;
    // Whether some name in the folder holds "_" + instance id + "_" and none of them is a
    // partial file: an instance whose download was cut off counts as missing.
    bool hasInstance(const QString& appId, const QString& reportName,
                     const QString& instanceId) const;

    // Where a file is written while its instance is still downloading.
    static QString partialPath(const QString& path);

    // Creates the file's folders and replaces the file atomically; throws Error on failure.
    static void write(const QByteArray& data, const QString& path);
    // The same, with the content handed over in pieces by `produce`; what it throws passes on.
    static void write(const QString& path,
                      const std::function<void(const ByteWriter& write)>& produce);
    // Moves a partial file to its place, replacing what is there; throws Error on failure.
    static void complete(const QString& partial, const QString& path);

private:
    QString m_root;
};

size_t qHash(const ReportCache::CachedFile& file, size_t seed = 0);

} // namespace vantora
