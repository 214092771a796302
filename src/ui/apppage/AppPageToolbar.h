#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QUuid>
#include <QWidget>

#include "app/RunTab.h"
#include "ui/apppage/AppPageRules.h"
#include "ui/domain/StorefrontPicker.h"

class QMenu;

namespace vantora {

class AnalysisRun;
class InspectorToggle;
class PillButton;
class PopUpButton;
class SearchField;

// The app page's controls: storefront, period and report download, earlier analyses, "Add
// Searches", "Find Keywords" or stop, and the filter with the inspector toggle. It holds no
// state: the page hands it what to show and handles what the user does.
class AppPageToolbar : public QWidget {
    Q_OBJECT

public:
    // Everything the toolbar shows, as the page derives it.
    struct State {
        RunTab section = RunTab::Plan;
        QString storefront;
        ToolbarDensity density = ToolbarDensity::regular;
        QList<std::shared_ptr<AnalysisRun>> runsHere;
        std::shared_ptr<AnalysisRun> currentRun;
        bool runningHere = false;
        bool anyRunning = false;
        bool signedIn = false;
        bool ascConnected = false;
        bool syncing = false;
        int periodDays = 28;
        bool inspectorAvailable = false;
        bool showInspector = false;
        bool inspectorFits = true;
        double trailingRoom = 0;
        QString filter;
    };

    explicit AppPageToolbar(QWidget* parent = nullptr);

    void setState(State state);
    const State& state() const { return m_state; }
    // Asked for the storefronts to suggest each time the picker's list opens.
    void setSuggestions(StorefrontPicker::Suggestions suggestions);

    // The controls shown now, left to right, by accessible name.
    QStringList visibleControls() const;

    StorefrontPicker* storefrontPicker() const { return m_picker; }
    PillButton* findKeywordsButton() const { return m_find; }
    PillButton* cancelButton() const { return m_cancel; }
    // The History menu as it would open now.
    QMenu* buildHistoryMenu();

signals:
    void storefrontChosen(const QString& code);
    void periodChosen(int days);
    void downloadReports();
    void runChosen(const QUuid& id);
    void deleteRun();
    void addSearches();
    void findKeywords();
    void cancelAnalysis();
    void filterEdited(const QString& text);
    void inspectorToggled(bool show);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();

    State m_state;
    StorefrontPicker* m_picker;
    PopUpButton* m_period;
    PillButton* m_download;
    PillButton* m_history;
    PillButton* m_addSearches;
    PillButton* m_find;
    PillButton* m_cancel;
    SearchField* m_filter;
    InspectorToggle* m_toggle;
};

} // namespace vantora
