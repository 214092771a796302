/*
 * Maps app ids, report names and file names to paths below one root, lists what lies there and
 * puts files in place. The lookups go through folder(), which refuses unsafe parts, so they come
 * back empty or false before the disk is read. The static writers do not check the path they are
 * given, so it should come from fileLocation(). A download's state is held in file names alone: a
 * partial suffix marks it as unfinished.
 */
#include "reports/ReportCache.h"

#include <algorithm>

#include <QDir>
#include <QHashFunctions>

#include "platform/AppPaths.h"
#include "platform/Error.h"
#include "platform/FileWriting.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

// Appended after ".tsv", so a partial file no longer ends in ".tsv" and files() leaves it out,
// while hasInstance() still sees it.
const QLatin1String partialSuffix(".partial");

// Every entry's name, or none when the folder cannot be read.
QStringList entryNames(const QString& folder) {
    // Unsorted, because files() sorts for itself and hasInstance() gives the same answer in any
    // order.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
}

} // namespace

ReportCache::ReportCache(QString root)
    : m_root(root.isEmpty() ? defaultRoot() : std::move(root)) {}

QString ReportCache::defaultRoot() {
    return AppPaths::inApplicationSupport(QStringLiteral("reports"));
}

QString ReportCache::folderName(const QString& reportName) {
    QStringList runs;
    QString run;
    // Walks whole code points, so a letter stored as a surrogate pair is judged as one character
    // and not as two halves.
    for (const char32_t c : reportName.toLower().toUcs4()) {
        if (QChar::isLetterOrNumber(c)) {
            run.append(QString::fromUcs4(&c, 1));
        } else if (!run.isEmpty()) {
            // A run is closed only when it holds something, so neighbouring separators give a
            // single "-": "App  Store (Beta)" becomes "app-store-beta".
            runs.append(run);
            run.clear();
        }
    }
    // A name that ends in a letter or digit leaves its last run open; without this the last word
    // would be lost.
    if (!run.isEmpty()) {
        runs.append(run);
    }
    return runs.join(QLatin1Char('-'));
}

std::optional<QString> ReportCache::folder(const QString& appId, const QString& reportName) const {
    const QString name = folderName(reportName);
    if (!isSafePathComponent(appId) || !isSafePathComponent(name)) {
        return std::nullopt;
    }
    return m_root + QLatin1Char('/') + appId + QLatin1Char('/') + name;
}

std::optional<QString> ReportCache::fileLocation(const QString& appId, const QString& reportName,
                                                 const QString& fileName) const {
    const std::optional<QString> reportFolder = folder(appId, reportName);
    if (!reportFolder || !isSafePathComponent(fileName)) {
        return std::nullopt;
    }
    return *reportFolder + QLatin1Char('/') + fileName;
}

QList<ReportCache::CachedFile> ReportCache::files(const QString& appId,
                                                  const QString& reportName) const {
    const std::optional<QString> reportFolder = folder(appId, reportName);
    if (!reportFolder) {
        return {};
    }
    QStringList names = entryNames(*reportFolder);
    names.removeIf([](const QString& name) { return !name.endsWith(QLatin1String(".tsv")); });
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return TextForms::codePointLess(a, b); });
    QList<CachedFile> files;
    files.reserve(names.size());
    for (const QString& name : names) {
        // "2024-05-01_ONGOING_abc_0.tsv" gives "2024-05-01" and "ONGOING". A name with fewer
        // pieces gives empty strings, since value() tolerates a missing index.
        const QStringList pieces = name.split(QLatin1Char('_'), Qt::SkipEmptyParts);
        files.append(
            CachedFile{*reportFolder + QLatin1Char('/') + name, pieces.value(0), pieces.value(1)});
    }
    return files;
}

bool ReportCache::hasInstance(const QString& appId, const QString& reportName,
                              const QString& instanceId) const {
    const std::optional<QString> reportFolder = folder(appId, reportName);
    if (!reportFolder || !isSafePathComponent(instanceId)) {
        return false;
    }
    // The underscores on both sides keep instance "12" from matching a file of instance "123".
    const QString needle = QLatin1Char('_') + instanceId + QLatin1Char('_');
    bool found = false;
    for (const QString& name : entryNames(*reportFolder)) {
        if (!name.contains(needle)) {
            continue;
        }
        if (name.endsWith(partialSuffix)) {
            // One partial file outweighs any finished ones, so a match cannot end the loop early:
            // with segment 0 in place and segment 1 still partial, the instance counts as missing.
            return false;
        }
        found = true;
    }
    return found;
}

QString ReportCache::partialPath(const QString& path) {
    return path + partialSuffix;
}

namespace {

void throwUnsaved(const std::optional<QString>& reason) {
    // An absent reason means success; a present one becomes the tail of the error's message.
    if (reason) {
        throw Error(QStringLiteral("A report file could not be saved. ") + *reason);
    }
}

} // namespace

void ReportCache::write(const QByteArray& data, const QString& path) {
    throwUnsaved(writeFileAtomicallyOrReason(path, data));
}

void ReportCache::write(const QString& path,
                        const std::function<void(const ByteWriter& write)>& produce) {
    throwUnsaved(writeFileAtomicallyOrReason(path, produce));
}

void ReportCache::complete(const QString& partial, const QString& path) {
    throwUnsaved(replaceFileOrReason(partial, path));
}

size_t qHash(const ReportCache::CachedFile& file, size_t seed) {
    return qHashMulti(seed, file.path, file.processingDate, file.access);
}

} // namespace vantora
