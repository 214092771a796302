#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "reports/PerformancePeriod.h"
#include "reports/PerformanceReport.h"
#include "ui/performance/PerformancePageData.h"
#include "ui/performance/ReportPage.h"
#include "ui/performance/StorefrontTableCard.h"

namespace vantora {

class ASCSession;
class GlassSegmented;
class MotionPreference;
class TrackedApp;
class UserDefaults;

// The Performance page of an app: how App Store search worked for it over the chosen period,
// in its storefront or in all of them, from the session's analytics reports. Reports are built
// by the session away from this thread; while the report of a new period is built, the last one
// stays on screen with a loading note in the header.
class PerformanceView : public ReportPage {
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
    // The report on screen: the one of the period when built, else the last one built.
    std::optional<PerformanceReport> shownReport() const;
    // The period's report has not been built from the current figures yet.
    bool building() const;

signals:
    // The plan of the storefront of this code was asked for.
    void planRequested(const QString& code);

private:
    void refresh() override;
    void startBuild();
    QString signature() const;
    QWidget* makeReportPage(const PerformanceReport& report);
    QWidget* makeHeaderAccessory();
    QWidget* makeNoRowCard();
    QWidget* makeCards();

    PerformanceScope m_scope = PerformanceScope::storefront;
    StorefrontTableState m_tableState;
    Screen m_screen = Screen::noActivity;
    std::optional<PerformancePageData> m_data;
    QString m_buildKey;
    QString m_shownSignature;
};

} // namespace vantora
