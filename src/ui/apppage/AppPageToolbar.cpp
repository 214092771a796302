/*
 * Builds the app page's row of controls and refreshes all of them from a single State. The
 * constructor creates each control once and forwards its user actions as signals. After that,
 * setState replaces the stored state and apply derives visibility, enabling, labels and tooltips
 * from it. The history menu is built from the same state at the moment it is opened. A click
 * changes nothing in the stored state: the page has to answer a signal with a new setState.
 */
#include "ui/apppage/AppPageToolbar.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>

#include "model/AnalysisRun.h"
#include "reports/PerformancePeriod.h"
#include "ui/domain/StorefrontPicker.h"
#include "ui/apppage/ToolbarAction.h"
#include "ui/kit/InspectorToggle.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/PopUpButton.h"
#include "ui/kit/SearchField.h"

namespace vantora {

namespace {

QString toolbarPeriodTitle(PerformancePeriod period) {
    switch (period) {
    case PerformancePeriod::week:
        return QStringLiteral("Last 7 Days");
    case PerformancePeriod::month:
        return QStringLiteral("Last 28 Days");
    case PerformancePeriod::quarter:
        return QStringLiteral("Last 3 Months");
    case PerformancePeriod::year:
        return QStringLiteral("Last Year");
    }
    return {};
}

} // namespace

AppPageToolbar::AppPageToolbar(QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    // The leading stretch pushes the controls to the right edge. The order in which they are added
    // below is also the order visibleControls reports.
    row->addStretch(1);

    m_picker = new StorefrontPicker(QStringLiteral("us"), false, this);
    connect(m_picker, &StorefrontPicker::chosen, this, &AppPageToolbar::storefrontChosen);
    row->addWidget(m_picker);

    m_period = new PopUpButton(QStringLiteral("Period"), this);
    m_period->setObjectName(QStringLiteral("periodMenu"));
    m_period->setToolTip(QStringLiteral("Period for every number on this page"));
    // Each entry carries its number of days as data. The handler below reads it back to emit
    // periodChosen, and apply uses it to find the entry to select.
    for (const PerformancePeriod period : allPerformancePeriods) {
        m_period->addItem(toolbarPeriodTitle(period), periodDays(period));
    }
    connect(m_period, &PopUpButton::activated, this,
            [this](int index) { emit periodChosen(m_period->itemData(index).toInt()); });
    row->addWidget(m_period);

    m_download = toolbarActionButton(QStringLiteral("Download New Reports"),
                                     QStringLiteral("arrow.clockwise"), false, this);
    m_download->setToolTip(
        QStringLiteral("Download new reports from App Store Connect (") +
        AppPageRules::shortcutText(QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_R)) +
        QStringLiteral(")"));
    connect(m_download, &QAbstractButton::clicked, this, &AppPageToolbar::downloadReports);
    row->addWidget(m_download);

    m_history = toolbarActionButton(QStringLiteral("History"),
                                    QStringLiteral("clock.arrow.circlepath"), false, this);
    // The menu is built anew on each click, so it lists the runs of the latest state. popup
    // returns at once, and the menu opens 2 pixels below the button's lower left corner.
    connect(m_history, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = buildHistoryMenu();
        menu->popup(m_history->mapToGlobal(QPoint(0, m_history->height() + 2)));
    });
    row->addWidget(m_history);

    m_addSearches = toolbarActionButton(QStringLiteral("Add Searches"), QStringLiteral("plus"),
                                        false, this);
    m_addSearches->setObjectName(QStringLiteral("addSearchesButton"));
    m_addSearches->setToolTip(
        QStringLiteral("Type searches for Vantora to judge and score alongside these"));
    connect(m_addSearches, &QAbstractButton::clicked, this, &AppPageToolbar::addSearches);
    row->addWidget(m_addSearches);

    m_find = toolbarActionButton(QStringLiteral("Find Keywords"), QStringLiteral("sparkles"), true,
                                 this);
    connect(m_find, &QAbstractButton::clicked, this, &AppPageToolbar::findKeywords);
    row->addWidget(m_find);
    m_cancel = toolbarActionButton(QStringLiteral("Cancel"), QStringLiteral("xmark"), false, this);
    m_cancel->setToolTip(QStringLiteral("Stop the analysis (") +
                         AppPageRules::shortcutText(QKeySequence(Qt::CTRL | Qt::Key_Period)) +
                         QStringLiteral(")"));
    connect(m_cancel, &QAbstractButton::clicked, this, &AppPageToolbar::cancelAnalysis);
    row->addWidget(m_cancel);

    m_filter = new SearchField(QStringLiteral("Filter searches"), 200, this);
    connect(m_filter, &SearchField::edited, this, &AppPageToolbar::filterEdited);
    row->addWidget(m_filter);
    m_toggle = new InspectorToggle(this);
    connect(m_toggle, &InspectorToggle::toggled, this, &AppPageToolbar::inspectorToggled);
    row->addWidget(m_toggle);
    // Must stay last: apply touches every control, so all of them have to exist by now. It gives
    // the toolbar a consistent look for the default State before the page supplies one.
    apply();
}

void AppPageToolbar::setState(State state) {
    m_state = std::move(state);
    apply();
}

void AppPageToolbar::setSuggestions(StorefrontPicker::Suggestions suggestions) {
    m_picker->setSuggestions(std::move(suggestions));
}

// The toolbar is the menu's parent and the menu deletes itself when closed, so a caller must not
// keep the pointer after that. A menu that is never opened lives until the toolbar is destroyed.
QMenu* AppPageToolbar::buildHistoryMenu() {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    menu->addSection(QStringLiteral("Analysis"));
    for (const auto& run : m_state.runsHere) {
        QAction* action = menu->addAction(AppPageRules::runTimeText(run->createdAt()));
        action->setCheckable(true);
        // Compares pointers, not IDs: the check mark appears only if currentRun is the same object
        // as an entry of runsHere.
        action->setChecked(m_state.currentRun == run);
        group->addAction(action);
        // The ID is captured by value, so the action still works if setState replaces the list of
        // runs while the menu is open.
        const QUuid id = run->id();
        connect(action, &QAction::triggered, this, [this, id] { emit runChosen(id); });
    }
    menu->addSeparator();
    QAction* remove = menu->addAction(QStringLiteral("Delete This Analysis…"));
    connect(remove, &QAction::triggered, this, &AppPageToolbar::deleteRun);
    return menu;
}

void AppPageToolbar::apply() {
    const State& s = m_state;
    const RunTab section = s.section;
    // Rankings belongs to neither group below, so it shows no period or download controls and
    // neither "Find Keywords" nor "Cancel".
    const bool reports = section == RunTab::Performance || section == RunTab::Revenue;
    const bool runSection =
        section == RunTab::Plan || section == RunTab::Keywords || section == RunTab::Competitors;

    m_picker->setVisible(section != RunTab::Revenue);
    m_picker->setSelection(s.storefront);
    // Labels give way in two steps: below regular, the picker turns compact and "Add Searches"
    // keeps only its icon; at compact, "Find Keywords" and "Cancel" lose their text as well.
    m_picker->setCompact(s.density != ToolbarDensity::regular);
    m_picker->setToolTip(AppPageRules::storefrontHelp(s.storefront));

    m_period->setVisible(reports);
    const int index = m_period->findData(s.periodDays);
    // A number of days that matches no entry falls back to the one for 28, the same value State
    // starts with.
    m_period->setCurrentIndex(index >= 0 ? index : m_period->findData(28));
    m_download->setVisible(reports);
    m_download->setEnabled(s.ascConnected && !s.syncing);

    // With the report sections and Rankings excluded, this leaves Plan, Keywords and Competitors,
    // and only while runs exist and none is in progress here.
    m_history->setVisible(!reports && section != RunTab::Rankings && !s.runningHere &&
                          !s.runsHere.isEmpty());
    m_history->setToolTip(AppPageRules::historyHelp(s.currentRun, s.runsHere.size()));

    m_addSearches->setVisible(section == RunTab::Keywords && s.currentRun && !s.runningHere);
    // runningHere hides the button, while anyRunning only disables it: during an analysis
    // elsewhere it stays in view but cannot be clicked.
    m_addSearches->setEnabled(!s.anyRunning && s.signedIn);
    setToolbarLabelIconOnly(m_addSearches, QStringLiteral("plus"),
                            s.density != ToolbarDensity::regular);

    const bool iconOnly = s.density == ToolbarDensity::compact;
    // "Find Keywords" and "Cancel" trade places on runningHere, so at most one of them is visible.
    // An analysis running elsewhere leaves "Find Keywords" visible but disabled.
    m_find->setVisible(runSection && !s.runningHere);
    m_find->setEnabled(!s.anyRunning);
    m_find->setToolTip(AppPageRules::findKeywordsHelp(s.storefront));
    setToolbarLabelIconOnly(m_find, QStringLiteral("sparkles"), iconOnly);
    m_cancel->setVisible(runSection && s.runningHere);
    setToolbarLabelIconOnly(m_cancel, QStringLiteral("xmark"), iconOnly);

    const bool rankingsFilter = section == RunTab::Rankings;
    // Rankings has a filter even when no inspector is available; in other sections the filter
    // comes and goes with the inspector toggle.
    m_filter->setVisible(rankingsFilter || s.inspectorAvailable);
    const QString prompt = section == RunTab::Competitors ? QStringLiteral("Filter competitors")
                                                          : QStringLiteral("Filter searches");
    m_filter->setPrompt(prompt);
    m_filter->setBoundText(s.filter);
    m_toggle->setVisible(s.inspectorAvailable);
    m_toggle->setShown(s.showInspector);
    m_toggle->setFits(s.inspectorFits);
    m_toggle->setInspectorWidth(s.trailingRoom);
}

QStringList AppPageToolbar::visibleControls() const {
    QStringList names;
    const auto* row = layout();
    for (int i = 0; i < row->count(); ++i) {
        QWidget* widget = row->itemAt(i)->widget();
        // The stretch item has no widget, hence the null check. isHidden reflects what apply set
        // on the control itself, whereas isVisible would be false for every control until the
        // toolbar is on screen.
        if (widget != nullptr && !widget->isHidden()) {
            if (widget == m_picker) {
                names.append(QStringLiteral("Storefront"));
            } else if (widget == m_filter) {
                names.append(m_filter->placeholderText());
            } else if (widget == m_toggle) {
                names.append(QStringLiteral("Inspector"));
            } else {
                names.append(widget->accessibleName());
            }
        }
    }
    return names;
}

void AppPageToolbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The colour is resolved on each paint, so a changed palette takes effect with the next
    // repaint.
    painter.fillRect(rect(), Palette::surface().resolve(palette()));
}

} // namespace vantora
