#pragma once

#include <memory>
#include <optional>

#include <QString>
#include <QWidget>

#include "reports/PerformancePeriod.h"
#include "reports/PerformanceReport.h"
#include "ui/performance/PerformancePageData.h"
#include "ui/performance/StorefrontTableCard.h"

class QVBoxLayout;

namespace vantora {

class NextTurn;

class ASCSession;
class GlassSegmented;
class MotionPreference;
class TrackedApp;
class UserDefaults;

// The Performance page of an app: how App Store search worked for it over the chosen period,
// in its storefront or in all of them, from the session's analytics reports. Reports are built
// by the session away from this thread; while the report of a new period is built, the last one
// stays on screen with a loading note in the header.
class PerformanceView : public QWidget {
    Q_OBJECT

public:
    enum class Screen { notConnected, report, skeleton, preparing, failed, noActivity };

    PerformanceView(ASCSession& session, UserDefaults& defaults, std::shared_ptr<TrackedApp> app,
                    const MotionPreference* motion = nullptr, QWidget* parent = nullptr);

    // First match wins: not connected, a report with activity, loading, waiting for Apple, a
    // failed sync, and nothing at all.
    static Screen choose(bool connected, bool reportHasActivity, bool syncing, bool building,
                         bool waiting, bool failed);

    Screen screen() const { return m_screen; }
    PerformanceScope scope() const { return m_scope; }
    void setScope(PerformanceScope scope);
    // The period of the stored number of days; any unknown number counts as 28 days.
    PerformancePeriod period() const;
    // The report on screen: the one of the period when built, else the last one built.
    std::optional<PerformanceReport> shownReport() const;
    // The period's report has not been built from the current figures yet.
    bool building() const;
    QWidget* content() const { return m_content; }
    // Reads the stored period again; the app page's period picker calls it after a change.
    void periodChanged();

signals:
    // The plan of the storefront of this code was asked for.
    void planRequested(const QString& code);
    // The user asked for the settings, to connect App Store Connect.
    void settingsRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void startBuild();
    QString signature() const;
    QWidget* makeReportPage(const PerformanceReport& report);
    QWidget* makeHeaderAccessory();
    QWidget* makeNoRowCard();
    QWidget* makeCards();
    void replaceContent(QWidget* content);

    ASCSession& m_session;
    UserDefaults& m_defaults;
    std::shared_ptr<TrackedApp> m_app;
    const MotionPreference* m_motion;
    PerformanceScope m_scope = PerformanceScope::storefront;
    StorefrontTableState m_tableState;
    Screen m_screen = Screen::noActivity;
    std::optional<PerformancePageData> m_data;
    QString m_buildKey;
    QString m_shownSignature;
    NextTurn* m_refresher = nullptr;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
};

} // namespace vantora
