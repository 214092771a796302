#pragma once

#include <memory>

#include "ui/performance/ReportPage.h"
#include "ui/performance/RevenueTexts.h"

namespace vantora {

class ASCSession;
class MotionPreference;
class TrackedApp;
class UserDefaults;

// The Revenue page of an app: what it earned and how its subscriptions stand over the chosen
// period, from the session's sales and subscription reports.
class RevenueView : public ReportPage {
    Q_OBJECT

public:
    enum class Screen { notConnected, report, downloading, preparing, noSales };

    RevenueView(ASCSession& session, UserDefaults& defaults, std::shared_ptr<TrackedApp> app,
                const MotionPreference* motion = nullptr, QWidget* parent = nullptr);

    Screen screen() const { return m_screen; }

private:
    void refresh() override;
    QWidget* makeReport(const FinanceReport& report);
    QWidget* makeTerritories(const FinanceReport& report);
    QWidget* makePlans(const FinanceReport& report);

    Screen m_screen = Screen::noSales;
    QString m_signature;
    TerritoryColumn m_territoryColumn = TerritoryColumn::proceeds;
    bool m_territoryAscending = false;
    bool m_showAllTerritories = false;
};

} // namespace vantora
