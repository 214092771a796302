#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "connect/PublishLogEntry.h"
#include "platform/Observable.h"
#include "publish/RecordFile.h"

namespace vantora {

// The record of every write to App Store Connect, kept in "publish-log.json". Lives on the main
// thread; entries are only ever appended.
class PublishLogStore : public Observable {
    Q_OBJECT

public:
    // Keeps its file in `folder`, or in the Application Support folder when none is given; loads
    // it at once and creates nothing on disk until the first append.
    explicit PublishLogStore(const QString& folder = QString(), QObject* parent = nullptr);

    // Every entry, in the order appended.
    const QList<PublishLogEntry>& allEntries() const { return m_entries; }
    QString path() const { return m_file.path(); }

    // The entries of one app (exact id) or of all, newest first, the later-appended first among
    // equal dates; at most `limit` of them when one is given (none for zero or less).
    QList<PublishLogEntry> entries(const std::optional<QString>& appId = std::nullopt,
                                   std::optional<qsizetype> limit = std::nullopt) const;

    // Appends the entry and saves the whole log. False when the file could not be written: the
    // entry then stays in memory, saveError() says why, and the next append (or a retry asked
    // of OwnFileSaves) writes it too.
    bool append(const PublishLogEntry& entry);
    // Why the last save failed, as the system says it; none once a save lands.
    const std::optional<QString>& saveError() const { return m_saveError; }

private:
    bool save();

    RecordFile m_file;
    QList<PublishLogEntry> m_entries;
    std::optional<QString> m_saveError;
};

} // namespace vantora
