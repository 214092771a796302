#pragma once

#include <memory>
#include <optional>

#include <QDateTime>
#include <QLocale>
#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

namespace vantora {

class ASCSession;
class EmptyStateView;
class KitLabel;
class MotionPreference;
class PillButton;
class TrackedApp;

// The waiting state while Apple has not delivered an app's reports: when they were asked for,
// the last sync's failure, and "Check Now", which syncs again.
class ReportsPreparingView : public QWidget {
    Q_OBJECT

public:
    ReportsPreparingView(ASCSession& session, std::shared_ptr<TrackedApp> app, QString subject,
                         std::optional<QString> debugFailure,
                         const MotionPreference* motion = nullptr, QWidget* parent = nullptr);

    // The sentence under the title; `now` and `locale` decide today, yesterday and the formats.
    static QString message(const QString& subject, const std::optional<QDateTime>& requested,
                           const QDateTime& now, const QLocale& locale = QLocale());
    // The session's failure for the app, else the given one.
    static std::optional<QString> failureText(const ASCSession& session, const QString& appId,
                                              const std::optional<QString>& debugFailure);

    KitLabel* failureLabel() const { return m_failure; }
    QString messageText() const;

private:
    void refresh();
    // The sync belongs to the session and runs to its end whether or not the view is still there.
    static QCoro::Task<void> checkNow(QPointer<ReportsPreparingView> view, ASCSession* session,
                                      QString appId);

    ASCSession& m_session;
    std::shared_ptr<TrackedApp> m_app;
    std::optional<QString> m_debugFailure;
    QString m_subject;
    EmptyStateView* m_state;
    QWidget* m_failureBox;
    KitLabel* m_failure;
    PillButton* m_check;
};

} // namespace vantora
