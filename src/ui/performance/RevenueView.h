#pragma once

#include <memory>

#include <QWidget>

#include "ui/performance/RevenueTexts.h"

class QVBoxLayout;

namespace vantora {

class NextTurn;

class ASCSession;
class MotionPreference;
class TrackedApp;
class UserDefaults;

// The Revenue page of an app: what it earned and how its subscriptions stand over the chosen
// period, from the session's sales and subscription reports.
class RevenueView : public QWidget {
    Q_OBJECT

public:
    enum class Screen { notConnected, report, downloading, preparing, noSales };

    RevenueView(ASCSession& session, UserDefaults& defaults, std::shared_ptr<TrackedApp> app,
                const MotionPreference* motion = nullptr, QWidget* parent = nullptr);

    Screen screen() const { return m_screen; }
    PerformancePeriod period() const;
    QWidget* content() const { return m_content; }
    // Reads the stored period again.
    void periodChanged();

signals:
    // The user asked for the settings, to connect App Store Connect.
    void settingsRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    QWidget* makeReport(const FinanceReport& report);
    QWidget* makeTerritories(const FinanceReport& report);
    QWidget* makePlans(const FinanceReport& report);
    void replaceContent(QWidget* content);

    ASCSession& m_session;
    UserDefaults& m_defaults;
    std::shared_ptr<TrackedApp> m_app;
    const MotionPreference* m_motion;
    Screen m_screen = Screen::noSales;
    QString m_signature;
    NextTurn* m_refresher = nullptr;
    TerritoryColumn m_territoryColumn = TerritoryColumn::proceeds;
    bool m_territoryAscending = false;
    bool m_showAllTerritories = false;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
};

} // namespace vantora
