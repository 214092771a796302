#pragma once

#include <memory>
#include <optional>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include "app/ScreenContext.h"
#include "app/ScreenParts.h"
#include "ui/plan/PlanModel.h"

class QStackedLayout;
class QVBoxLayout;

namespace vantora {

class AnalysisRun;
class CrossFade;
class KeywordFieldCard;
class NextTurn;
class RunRows;
class NoListingView;
class Page;
class SubtitleCard;
class TitleCard;
class TrackedApp;
class WeakFitCard;

// The Plan tab of a run: the title, subtitle and keyword field the run's ticked searches make,
// rebuilt from the run, the app and the two stored settings whenever any of them changes. The
// page listens to the run, its results and the app it shows, not to the whole store. The rows
// are read from the stored results once and kept: a tick changes the kept row only. A large
// run's Plan is made on a worker thread, and only the newest one asked for is shown. The cards
// stay on the page between rebuilds; only what changed is redrawn.
class PlanView : public QWidget {
    Q_OBJECT

public:
    PlanView(ScreenContext context, std::shared_ptr<AnalysisRun> run,
             std::shared_ptr<TrackedApp> app, QWidget* parent = nullptr);

    // Rows from which the Plan is made on a worker thread rather than while the page waits.
    static constexpr qsizetype backgroundRows = 2000;

    // Rebuilds the Plan: now for a run of fewer than backgroundRows rows, else on a worker.
    void refresh();
    const PlanModel& model() const { return m_model; }

    // Applies a subtitle to the Plan of this app and storefront, or removes it when absent.
    void setApplied(const std::optional<QString>& subtitle);
    void setFill(bool fill);
    void editInfo();
    void findKeywords();

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<void> buildInBackground(QPointer<PlanView> view, quint64 generation,
                                               PlanModel::Inputs inputs,
                                               PlanModel::LossInputs losses);
    // Rebuilds the Plan when the subtitle applied to it is not the one the newest build read.
    void refreshIfAppliedChanged();
    // Counts the coverage losses again after a rank change, on a worker for a large run.
    void refreshLosses();
    static QCoro::Task<void> countLossesInBackground(QPointer<PlanView> view,
                                                     quint64 generation,
                                                     quint64 lossGeneration, PlanModel model,
                                                     PlanModel::LossInputs losses);
    void apply(PlanModel built);
    void refreshHeader();
    void refreshStatus();

    ScreenContext m_context;
    std::shared_ptr<AnalysisRun> m_run;
    std::shared_ptr<TrackedApp> m_app;
    PlanModel m_model;
    // The run's rows as last read from its results, with the ticks made since.
    std::shared_ptr<RunRows> m_rows;
    // Counts the builds asked for; a build from the worker that is not the newest is dropped.
    quint64 m_generation = 0;
    // The build whose Plan is shown, and the loss counts asked for since rank changes: a count
    // for another Plan, or not the newest, is dropped.
    quint64 m_appliedGeneration = 0;
    quint64 m_lossGeneration = 0;
    // Whether a built plan is shown, so a rank change has losses to work out again.
    bool m_applied = false;
    NextTurn* m_later;
    // The applied subtitle the newest build read, so that a store of the same one asks no other.
    std::optional<QString> m_appliedRead;
    // The two forms of the tracking section, handed the listings on every refresh.
    ScreenParts::TrackingPart m_trackingUpdate;
    ScreenParts::TrackingPart m_trackingHeadline;
    ScreenParts::PublishPart m_publishCard;

    QStackedLayout* m_stack;
    Page* m_page;
    NoListingView* m_noListing = nullptr;
    QVBoxLayout* m_header;
    QString m_headerKey;
    QVBoxLayout* m_status;
    QString m_statusKey;
    TitleCard* m_title;
    SubtitleCard* m_subtitle;
    QWidget* m_noRoom;
    QString m_noRoomKey;
    KeywordFieldCard* m_field;
    WeakFitCard* m_weak;
    // Dissolves the page into the Plan rebuilt around an applied or withdrawn subtitle.
    CrossFade* m_applyFade;
};

} // namespace vantora
