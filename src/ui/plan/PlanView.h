#pragma once

#include <memory>
#include <optional>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "app/ScreenContext.h"
#include "app/ScreenParts.h"
#include "ui/plan/PlanModel.h"

class QStackedLayout;
class QVBoxLayout;

namespace vantora {

class AnalysisRun;
class CrossFade;
class KeywordFieldCard;
class NoListingView;
class Page;
class SubtitleCard;
class TitleCard;
class TrackedApp;
class WeakFitCard;

// The Plan tab of a run: the title, subtitle and keyword field the run's ticked searches make,
// rebuilt from the run, the app and the two stored settings whenever any of them changes. The
// cards stay on the page between rebuilds; only what changed is redrawn.
class PlanView : public QWidget {
    Q_OBJECT

public:
    PlanView(ScreenContext context, std::shared_ptr<AnalysisRun> run,
             std::shared_ptr<TrackedApp> app, QWidget* parent = nullptr);

    // Rebuilds the Plan now.
    void refresh();
    const PlanModel& model() const { return m_model; }

    // Applies a subtitle to the Plan of this app and storefront, or removes it when absent.
    void setApplied(const std::optional<QString>& subtitle);
    void setFill(bool fill);
    void editInfo();
    void findKeywords();

    TitleCard* titleCard() const { return m_title; }
    SubtitleCard* subtitleCard() const { return m_subtitle; }
    KeywordFieldCard* keywordFieldCard() const { return m_field; }
    WeakFitCard* weakFitCard() const { return m_weak; }
    QWidget* noRoomSlot() const { return m_noRoom; }
    // Dissolves the page into the Plan rebuilt around an applied or withdrawn subtitle.
    CrossFade* applyFade() const { return m_applyFade; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshHeader();
    void refreshStatus();

    ScreenContext m_context;
    std::shared_ptr<AnalysisRun> m_run;
    std::shared_ptr<TrackedApp> m_app;
    PlanModel m_model;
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
    CrossFade* m_applyFade;
};

} // namespace vantora
