#pragma once

#include <memory>
#include <optional>

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "plan/LocaleChange.h"
#include "plan/PlanDraft.h"
#include "app/ScreenContext.h"

namespace vantora {

class TrackedApp;

// The app's pending drafts beside its live listing and its Plan, with their findings and the
// ways on: edit, discard or send to review. Redrawn from the draft store whenever it changes.
class AIDraftsSection : public QWidget {
    Q_OBJECT

public:
    AIDraftsSection(ScreenContext context, std::shared_ptr<TrackedApp> app, LocaleChange planChange,
                    QWidget* parent = nullptr);

    // Why the last save of a draft change did not reach the disk; empty when it did.
    QString saveFailure() const { return m_saveFailure; }
    QDialog* editSheet() const { return m_editSheet; }

    // The fields the Plan on screen would write; the draft rows compare against them.
    void setPlanChange(const LocaleChange& change);

    void discard(const QUuid& id);
    void review(const PlanDraft& draft);
    void edit(const PlanDraft& draft);

private:
    void rebuild();
    QWidget* draftRow(const PlanDraft& draft, QWidget* parent);

    ScreenContext m_context;
    std::shared_ptr<TrackedApp> m_app;
    LocaleChange m_planChange;
    QString m_saveFailure;
    QPointer<QDialog> m_editSheet;
};

} // namespace vantora
