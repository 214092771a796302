/*
 * Keeps the publish log as a list in memory and rewrites its whole file after each append. The
 * constructor fills the list through RecordFile; append and a requested retry both end in save,
 * which leaves its result in m_saveError. Queries read the list alone, so they also return entries
 * whose save failed.
 */
#include "publish/PublishLogStore.h"

#include <algorithm>

#include <QDir>
#include <QJsonArray>

#include "platform/AppPaths.h"
#include "platform/OwnFileSaves.h"

namespace vantora {

PublishLogStore::PublishLogStore(const QString& folder, QObject* parent)
    : Observable(parent)
    , m_file(QDir(folder.isEmpty() ? AppPaths::applicationSupport() : folder)
                 .filePath(QStringLiteral("publish-log.json"))) {
    m_file.load(
        [this](const QJsonObject& object) { m_entries.append(PublishLogEntry::fromJson(object)); });
    connect(&OwnFileSaves::shared(), &OwnFileSaves::retryRequested, this, [this] {
        // Without a failed save behind it, a retry request does nothing, as the file already holds
        // the list.
        if (m_saveError) {
            save();
        }
    });
}

QList<PublishLogEntry> PublishLogStore::entries(const std::optional<QString>& appId,
                                                std::optional<qsizetype> limit) const {
    QList<PublishLogEntry> found;
    // Walking backwards puts later-appended entries first, and the stable sort keeps them there
    // among equal dates.
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        if (!appId || it->appId == *appId) {
            found.append(*it);
        }
    }
    std::stable_sort(
        found.begin(), found.end(),
        [](const PublishLogEntry& a, const PublishLogEntry& b) { return a.date > b.date; });
    if (limit) {
        // The clamp keeps resize from growing the list with blank entries: with 3 found, a limit
        // of 10 gives 3 and -1 gives 0.
        found.resize(std::clamp<qsizetype>(*limit, 0, found.size()));
    }
    return found;
}

bool PublishLogStore::append(const PublishLogEntry& entry) {
    m_entries.append(entry);
    notifyChanged();
    return save();
}

bool PublishLogStore::save() {
    QJsonArray records;
    for (const PublishLogEntry& logged : m_entries) {
        records.append(logged.toJson());
    }
    m_saveError = m_file.save(records);
    return !m_saveError;
}

} // namespace vantora
