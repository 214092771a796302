#pragma once

#include <memory>

#include <QString>
#include <QWidget>

#include "reports/PerformancePeriod.h"

class QVBoxLayout;

namespace vantora {

class ASCSession;
class MotionPreference;
class NextTurn;
class TrackedApp;
class UserDefaults;

// What the Performance and Revenue pages of an app share: each shows the session's reports of
// the app over the stored period as one content widget, asks the session for the app's
// figures when it opens, and draws again at the next turn after the session or the app
// changes, after a change of period and whenever it is shown.
class ReportPage : public QWidget {
    Q_OBJECT

public:
    // The period of the stored number of days; any unknown number counts as 28 days.
    PerformancePeriod period() const;
    QWidget* content() const { return m_content; }
    // Reads the stored period again; the app page's period picker calls it after a change.
    void periodChanged();

signals:
    // The user asked for the settings, to connect App Store Connect.
    void settingsRequested();

protected:
    ReportPage(const QString& name, ASCSession& session, UserDefaults& defaults,
               std::shared_ptr<TrackedApp> app, const MotionPreference* motion, QWidget* parent);

    // Asks the session for the app's figures and shows what it has; the page calls it once it
    // is made. The session decides whether a download is due; asking again while it syncs
    // does nothing.
    void start();
    // Shows the session's reports as they are now.
    virtual void refresh() = 0;
    // Draws again at the next turn.
    void requestRefresh();
    void replaceContent(QWidget* content);
    // What a page that asks for a key says of it.
    static const QString& privacyNote();

    void showEvent(QShowEvent* event) override;

    ASCSession& m_session;
    UserDefaults& m_defaults;
    std::shared_ptr<TrackedApp> m_app;
    const MotionPreference* m_motion;

private:
    NextTurn* m_refresher;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
};

} // namespace vantora
