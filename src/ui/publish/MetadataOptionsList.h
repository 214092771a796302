#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include "plan/PlanDraft.h"
#include "publish/MetadataOption.h"

namespace vantora {

class DraftStore;
class TrackedApp;

// An assistant's options for one locale beside the live listing, each checked against the
// listing rules; options that pass can be kept as pending drafts.
class MetadataOptionsList : public QWidget {
    Q_OBJECT

public:
    struct Source {
        QString storefront;
        QString locale;
        QList<MetadataOption> options;
        PlanDraft::Origin origin = PlanDraft::Origin::mcp;
        std::optional<QUuid> presentationId;
    };

    MetadataOptionsList(DraftStore& drafts, std::shared_ptr<TrackedApp> app, Source source,
                        QWidget* parent = nullptr);

    // Keeps the option at that position as a pending draft.
    void save(qsizetype index);
    bool isSaved(qsizetype index) const { return m_saved.contains(index); }
    QString saveFailure() const { return m_failure; }
    MetadataValidation validation(qsizetype index) const;

private:
    void rebuild();

    DraftStore& m_drafts;
    std::shared_ptr<TrackedApp> m_app;
    Source m_source;
    QSet<qsizetype> m_saved;
    QString m_failure;
};

} // namespace vantora
