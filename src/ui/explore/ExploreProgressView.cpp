/*
 * Shows a running exploration as a centred checklist that scrolls when space is short. The static
 * progress function derives everything on display from the session: title, three steps, status
 * message, counts and note. The constructor uses it for the first display, and the session's
 * changed signal runs it again, so the view keeps no progress of its own. Cancel requests travel
 * the other way, from the checklist to the session.
 */
#include "ui/explore/ExploreProgressView.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "explore/ExploreSession.h"
#include "model/Storefront.h"
#include "platform/ProgressText.h"
#include "ui/explore/ExploreStartView.h"

namespace vantora {

namespace {

// The text for a step that has nothing of its own to report. QStringList::value returns an empty
// string for an index outside the three.
QString exploreProgressStep(ExploreMode mode, int index) {
    static const QStringList niche{QStringLiteral("Searching the store for apps"),
                                   QStringLiteral("Reading App Store autocomplete"),
                                   QStringLiteral("Collecting searches from their names and descriptions")};
    static const QStringList ranked{QStringLiteral("Looking up the app"),
                                    QStringLiteral("Reading App Store autocomplete"),
                                    QStringLiteral("Checking where it ranks")};
    return (mode == ExploreMode::rankedFor ? ranked : niche).value(index);
}

} // namespace

ProgressChecklist::Progress ExploreProgressView::progress(const ExploreSession& explore) {
    const QString cancelling = QStringLiteral("Cancelling");
    // Cancelling is recognised by the session's message text, so this literal must stay identical
    // to the one the session reports.
    const bool isCancelling = explore.isRunning() && explore.message() == cancelling;
    // With no current step this is -1, which puts indexes 0 to 2 all in the upcoming branch below.
    // With a current step of 1, step 0 is done, 1 is current and 2 is upcoming.
    const int current = explore.currentStep().value_or(-1);
    const QString place =
        storefrontForCode(explore.runningStorefront().value_or(QStringLiteral("us"))).storefrontNameInSentence();
    const ExploreMode mode = explore.runningMode();

    ProgressChecklist::Progress shown;
    shown.title = mode == ExploreMode::rankedFor
                      ? QStringLiteral("Finding the searches this app ranks for in ") + place
                      : QStringLiteral("Exploring “") + explore.runningName().value_or(QString()) +
                            QStringLiteral("” in ") + place;
    for (int index = 0; index < 3; ++index) {
        ProgressChecklist::Step step;
        step.id = index;
        if (index < current) {
            step.state = ProgressChecklist::Step::State::done;
            // A finished step shows what the session logged for it; if the log is shorter than
            // that, the general wording stands in.
            step.text = explore.stepLog().value(index, exploreProgressStep(mode, index));
        } else if (index == current) {
            step.state = ProgressChecklist::Step::State::current;
            step.text = isCancelling ? cancelling : explore.message();
        } else {
            step.state = ProgressChecklist::Step::State::upcoming;
            step.text = exploreProgressStep(mode, index);
        }
        shown.steps << step;
    }
    if (isCancelling) {
        shown.message = cancelling;
    } else {
        const QString message = explore.message() == QStringLiteral("Starting")
                                    ? QStringLiteral("Starting…")
                                    : explore.message();
        shown.message = progressCountSuffix(message, explore.done(), explore.total());
    }
    // Before the first step the counts are left at the defaults of Progress.
    if (current >= 0) {
        shown.done = explore.done();
        shown.total = explore.total();
    }
    shown.isCancelling = isCancelling;
    shown.note = mode == ExploreMode::rankedFor
                     ? QStringLiteral("A few minutes: Vantora checks up to ") +
                           QString::number(ExploreStartView::rankedForLimit) +
                           QStringLiteral(" searches in Apple's search, about 15 a minute. Nothing "
                                          "is sent to the AI judge.")
                     : QStringLiteral("About a minute, most of it waiting on Apple's search. "
                                      "Popularity and difficulty fill in afterwards, search by search.");
    return shown;
}

ExploreProgressView::ExploreProgressView(ExploreSession& explore, QWidget* parent)
    : QWidget(parent)
    , m_explore(explore)
    , m_checklist(new ProgressChecklist(progress(explore))) {
    // The lambda holds a plain pointer and m_explore is a reference, so the session has to outlive
    // this view.
    connect(m_checklist, &ProgressChecklist::cancelRequested, this,
            [session = &explore] { session->cancel(); });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(40, 40, 40, 40);
    // The equal stretches above and below keep the checklist in the middle while there is room to
    // spare.
    column->addStretch(1);
    column->addWidget(m_checklist, 0, Qt::AlignHCenter);
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll);
    connect(&explore, &ExploreSession::changed, this,
            [this] { m_checklist->setProgress(progress(m_explore)); });
}

} // namespace vantora
