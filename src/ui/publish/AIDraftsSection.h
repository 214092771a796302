#pragma once

#include <functional>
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
    // Working out the Plan's fields means building the Plan; without drafts nothing shows them,
    // so they are asked for only when a draft row is drawn.
    using PlanChangeSource = std::function<LocaleChange()>;
    AIDraftsSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                    PlanChangeSource workOutPlanChange, QWidget* parent = nullptr);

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
    const LocaleChange& planChange();

    ScreenContext m_context;
    std::shared_ptr<TrackedApp> m_app;
    std::optional<LocaleChange> m_planChange;
    PlanChangeSource m_workOutPlanChange;
    QString m_saveFailure;
    QPointer<QDialog> m_editSheet;
};

} // namespace vantora
