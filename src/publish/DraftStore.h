#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QUuid>

#include "plan/PlanDraft.h"
#include "platform/Observable.h"
#include "publish/RecordFile.h"

namespace vantora {

// The metadata drafts proposed in the window or by an assistant, kept in "drafts.json". Lives on
// the main thread; drafts are never deleted, only moved from pending to published or discarded.
class DraftStore : public Observable {
    Q_OBJECT

public:
    // Keeps its file in `folder`, or in the Application Support folder when none is given; loads
    // it at once and creates nothing on disk until the first change.
    explicit DraftStore(const QString& folder = QString(), QObject* parent = nullptr);

    // Every draft ever added, oldest first.
    const QList<PlanDraft>& drafts() const { return m_drafts; }
    QString path() const { return m_file.path(); }

    // The pending drafts of one app (exact id) or of all, newest first; equal creation times keep
    // the order they were added in.
    QList<PlanDraft> pending(const std::optional<QString>& appId = std::nullopt) const;
    // The first draft with this id, whatever its status.
    std::optional<PlanDraft> draft(const QUuid& id) const;

    // The mutators below return false when the file could not be written: the change then stays
    // in memory, saveError() says why, and the next save (or a retry asked of OwnFileSaves)
    // writes it too.

    // Appends the draft and saves. Throws InvalidDraftError, adding nothing, for a draft whose
    // fields could not be read back.
    bool add(const PlanDraft& draft);
    // Sets the fields of a pending draft (each trimmed; blank or absent clears it) and its
    // findings, then saves; a draft that is not pending, or an unknown id, is left alone. Throws
    // InvalidDraftError, changing nothing, for a field the draft cannot keep.
    bool update(const QUuid& id, const std::optional<QString>& name,
                const std::optional<QString>& subtitle, const std::optional<QString>& keywords,
                const MetadataValidation& validation);
    // Sets the status of the first draft with this id, stamps it and saves; an unknown id changes
    // nothing and counts as saved.
    bool setStatus(const QUuid& id, PlanDraft::Status status);
    // Why the last save failed, as the system says it; none once a save lands.
    const std::optional<QString>& saveError() const { return m_saveError; }

private:
    qsizetype indexOf(const QUuid& id) const;
    bool save();

    RecordFile m_file;
    QList<PlanDraft> m_drafts;
    std::optional<QString> m_saveError;
};

} // namespace vantora
