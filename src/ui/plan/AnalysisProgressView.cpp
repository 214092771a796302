/*
 * Shows a session's progress as a checklist centred in a scroll area, and passes the checklist's
 * cancel request back to the session. Each change signal makes refresh() rebuild the whole
 * progress from the session's current values, so no step state is kept here. The session is held
 * by reference and has to outlive the view's use of it.
 */
#include "ui/plan/AnalysisProgressView.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "analysis/AnalysisSession.h"
#include "ui/kit/ProgressChecklist.h"
#include "ui/plan/PlanStateTexts.h"

namespace vantora {

namespace {

PlanStateTexts::AnalysisStatus analysisProgressStatus(const AnalysisSession& session) {
    return {session.isRunning(), session.message(),     session.done(),
            session.total(),     session.currentStep(), session.stepLog()};
}

} // namespace

// The checklist is built from m_storefront, not the parameter, which has been moved from by then;
// this needs m_storefront declared before m_checklist.
AnalysisProgressView::AnalysisProgressView(QString storefront, AnalysisSession& session,
                                           QWidget* parent)
    : QWidget(parent)
    , m_storefront(std::move(storefront))
    , m_session(session)
    , m_checklist(new ProgressChecklist(
          PlanStateTexts::progress(analysisProgressStatus(session), m_storefront))) {
    connect(m_checklist, &ProgressChecklist::cancelRequested, this, [&session] { session.cancel(); });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(40, 40, 40, 40);
    // Equal stretches above and below keep the checklist in the middle when there is height to
    // spare.
    column->addStretch(1);
    column->addWidget(m_checklist, 0, Qt::AlignHCenter);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    connect(&session, &AnalysisSession::changed, this, &AnalysisProgressView::refresh);
}

void AnalysisProgressView::refresh() {
    m_checklist->setProgress(PlanStateTexts::progress(analysisProgressStatus(m_session), m_storefront));
}

} // namespace vantora
