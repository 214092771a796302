/*
 * Shows a waiting message with an optional failure line and a button that syncs again. The
 * constructor builds the widgets once, and refresh then rewrites the message, the failure line and
 * the button's enabled state from the app and the session. It runs at the end of construction, on
 * each change of either object and after a sync started by the button. The static functions work
 * out the message and the failure text from their arguments, apart from any widget.
 */
#include "ui/performance/ReportsPreparingView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "reports/ASCSession.h"
#include "ui/kit/EmptyStateView.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/ShortDayText.h"
#include "ui/kit/SymbolGlyph.h"

namespace vantora {

namespace {

// The failure line's rounded wash.
class PreparingFailureBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hueWash(Hue::danger).resolve(palette()));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

} // namespace

QString ReportsPreparingView::message(const QString& subject,
                                      const std::optional<QDateTime>& requested,
                                      const QDateTime& now, const QLocale& locale) {
    // A missing or invalid request time gives the general sentence, since there is no day to name.
    if (!requested || !requested->isValid()) {
        return QStringLiteral("Apple has not delivered this app's %1 yet. They usually arrive "
                              "within two days of being requested; Vantora checks every few hours "
                              "while it is open.")
            .arg(subject);
    }
    // Both times are converted to local time first, so "today" and "yesterday" follow the user's
    // calendar and not elapsed hours. A request at 23:30 read at 00:15 says "yesterday", though
    // only 45 minutes have passed.
    const QDateTime local = requested->toLocalTime();
    const QDate today = now.toLocalTime().date();
    QString when;
    const QString time = locale.toString(local.time(), QLocale::ShortFormat);
    if (local.date() == today) {
        when = QStringLiteral("today at ") + time;
    } else if (local.date() == today.addDays(-1)) {
        when = QStringLiteral("yesterday at ") + time;
    } else {
        // Older requests give the day without a time, as does a date after today, which a changed
        // clock can produce.
        when = QStringLiteral("on ") + shortDayText(local.date(), locale);
    }
    // Passing both texts in one arg call fills the markers in a single pass, so a percent sign
    // followed by a digit inside the subject is not taken for a marker.
    return QStringLiteral("Vantora asked Apple for this app's %1 %2. The first ones usually arrive "
                          "within two days; Vantora checks every few hours while it is open.")
        .arg(subject, when);
}

std::optional<QString> ReportsPreparingView::failureText(const ASCSession& session,
                                                         const QString& appId,
                                                         const std::optional<QString>& debugFailure) {
    const auto state = session.performanceState().constFind(appId);
    // The session's text wins only when the app has an entry, that entry is a failure and its text
    // is not empty. In the other cases the given fallback is returned, which may itself be empty.
    if (state != session.performanceState().constEnd() &&
        state->kind == ASCSession::PerformanceState::Kind::failed && !state->text.isEmpty()) {
        return state->text;
    }
    return debugFailure;
}

ReportsPreparingView::ReportsPreparingView(ASCSession& session, std::shared_ptr<TrackedApp> app,
                                           QString subject, std::optional<QString> debugFailure,
                                           const MotionPreference* motion, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_app(std::move(app))
    , m_debugFailure(std::move(debugFailure))
    , m_subject(std::move(subject)) {
    m_failureBox = new PreparingFailureBox;
    m_failureBox->setMaximumWidth(380);
    auto* failureRow = new QHBoxLayout(m_failureBox);
    failureRow->setContentsMargins(12, 8, 12, 8);
    failureRow->setSpacing(8);
    failureRow->addWidget(new SymbolGlyph(QStringLiteral("exclamationmark.triangle"), 12,
                                          hueSolid(Hue::danger)),
                          0, Qt::AlignTop);
    m_failure = new KitLabel(QString(), TextStyle::caption, hueColor(Hue::danger));
    m_failure->setWordWrap(true);
    failureRow->addWidget(m_failure, 1);

    m_check = new PillButton(QStringLiteral("Check Now"), PillButton::Kind::secondary);
    m_check->setObjectName(QStringLiteral("checkButton"));
    m_check->setSymbol(QStringLiteral("arrow.clockwise"));
    // The view is the connection's context object, so the lambda, which reads its members, cannot
    // run once the view is destroyed.
    connect(m_check, &QAbstractButton::clicked, this, [this] {
        fireAndForget(checkNow(QPointer<ReportsPreparingView>(this), &m_session, m_app->appId()));
    });

    auto* actions = new QWidget;
    auto* column = new QVBoxLayout(actions);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(m_failureBox, 0, Qt::AlignHCenter);
    column->addWidget(m_check, 0, Qt::AlignHCenter);

    EmptyStateView::Look look;
    look.symbol = QStringLiteral("hourglass");
    look.orbTint = hueSolid(Hue::accent);
    look.orbSize = 72;
    m_state = new EmptyStateView(
        QStringLiteral("Apple is preparing your reports"),
        message(m_subject, m_app->reportsCreatedAt(), Clock::current().now()), look, {actions},
        motion);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_state);
    connect(&m_session, &Observable::changed, this, &ReportsPreparingView::refresh);
    // The sentence says when the reports were asked for, which a sync may record meanwhile.
    connect(m_app.get(), &Observable::changed, this, &ReportsPreparingView::refresh);
    // Sets the failure box and the button for the current state. It must come after the widgets
    // exist, as refresh uses m_state, m_failure, m_failureBox and m_check without checking them.
    refresh();
}

QString ReportsPreparingView::messageText() const {
    return m_state->message();
}

void ReportsPreparingView::refresh() {
    // The message is worked out again each time because "today" turns into "yesterday" as the
    // clock moves on, and the request time may have been recorded since.
    m_state->setMessage(message(m_subject, m_app->reportsCreatedAt(), Clock::current().now()));
    const QString appId = m_app->appId();
    const std::optional<QString> failure = failureText(m_session, appId, m_debugFailure);
    m_failure->setText(failure.value_or(QString()));
    // The whole box is hidden when there is no failure, so its coloured background and warning
    // symbol go with the text.
    m_failureBox->setVisible(failure.has_value());
    const auto state = m_session.performanceState().constFind(appId);
    const bool syncing = state != m_session.performanceState().constEnd() &&
                         state->kind == ASCSession::PerformanceState::Kind::syncing;
    // The button is off while the app's sync runs, so a second click cannot ask again. The refresh
    // that follows the end of the sync turns it back on.
    m_check->setEnabled(!syncing);
}

// Being static with parameters taken by value, the coroutine keeps its own copies of the app id
// and the guarded pointer across the wait, and touches no member of a view that may be gone.
QCoro::Task<void> ReportsPreparingView::checkNow(QPointer<ReportsPreparingView> view,
                                                 ASCSession* session, QString appId) {
    co_await session->syncPerformance(appId, true);
    // QPointer becomes null when the view is destroyed, so a sync that ends after the page was
    // closed skips the refresh.
    if (view) {
        view->refresh();
    }
}

} // namespace vantora
