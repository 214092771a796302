/*
 * Drives the redrawing that the report pages share. Changes of the session or the app, a new
 * period and showing the widget each send a request to one NextTurn object, which calls the page's
 * own refresh. The page then builds a widget and passes it to replaceContent.
 */
#include "ui/performance/ReportPage.h"

#include <QVBoxLayout>

#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/UserDefaults.h"
#include "reports/ASCSession.h"
#include "ui/domain/NextTurn.h"
#include "ui/kit/ContentSwap.h"
#include "ui/performance/PeriodPhrases.h"

namespace vantora {

ReportPage::ReportPage(const QString& name, ASCSession& session, UserDefaults& defaults,
                       std::shared_ptr<TrackedApp> app, const MotionPreference* motion,
                       QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_defaults(defaults)
    , m_app(std::move(app))
    , m_motion(motion)
    , m_refresher(new NextTurn(this, &ReportPage::refresh))
    , m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    setAccessibleName(name);
    connect(&m_session, &Observable::changed, m_refresher, &NextTurn::request);
    connect(m_app.get(), &Observable::changed, m_refresher, &NextTurn::request);
}

// Call this from the finished page, not from this class's constructor, because refresh is pure
// virtual here. The sync is not awaited: refresh shows what the session holds now, and later
// changes arrive through its changed signal.
void ReportPage::start() {
    fireAndForget(m_session.syncPerformance(m_app->appId(), false));
    refresh();
}

PerformancePeriod ReportPage::period() const {
    // With no stored number the page starts at 28 days, which is the month.
    return PeriodPhrases::periodOf(m_defaults.integer(performancePeriodKey()).value_or(28));
}

void ReportPage::periodChanged() {
    m_refresher->request();
}

void ReportPage::requestRefresh() {
    m_refresher->request();
}

void ReportPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_refresher->request();
}

void ReportPage::replaceContent(QWidget* content) {
    swapContent(*m_layout, m_content, content);
}

const QString& ReportPage::privacyNote() {
    static const QString text = QStringLiteral(
        "Your key stays on this computer, in the system keyring. Vantora signs short-lived tokens itself and "
        "talks to Apple directly. Your listings and performance data are never uploaded.");
    return text;
}

} // namespace vantora
