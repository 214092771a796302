#pragma once

#include <memory>

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QUrl>

#include <qcorotask.h>
#include <QWidget>

#include "ui/domain/NextTurn.h"
#include "ui/competitors/CompetitorRow.h"
#include "ui/competitors/CompetitorsTabState.h"
#include "app/ScreenContext.h"

class QMenu;
class QTableView;

namespace vantora {

class AnalysisRun;
class ArtworkSource;
class CompetitorsTableModel;
class TrackedApp;

// The Competitors tab of a run: the run's confirmed competitors and, below them, the other apps
// Apple shows for the run's main searches, each with how likely it is the user's kind, how many
// main searches show it, its ratings and a watch control. Selecting a row makes it the window's
// competitor; double-click or Return also opens the inspector.
class CompetitorsView : public QWidget {
    Q_OBJECT

public:
    CompetitorsView(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                    std::shared_ptr<TrackedApp> app, QWidget* parent = nullptr);
    ~CompetitorsView() override;

    CompetitorsTableModel* tableModel() const { return m_model; }
    CompetitorsTabState& state() const { return *m_state; }
    // The table or the empty state, whichever shows.

    // The context menu of a row's app; null for no id.
    QMenu* rowMenu(const QString& id, QWidget* parent);
    void openSelection(const QString& id);
    void watch(const QString& id);
    void copyName(const QString& id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRebuild();
    void rebuild();
    void rebuildBottomBar();
    void refresh();
    void syncTableSelection();
    void sortBy(int column);
    QImage icon(const QString& address);
    static QCoro::Task<void> fetchIcon(QPointer<CompetitorsView> view, ArtworkSource* source,
                                       QString address, QUrl url);
    QWidget* watchCell(const CompetitorRow& row);
    // A turning spinner for an app whose kind is being judged.
    QWidget* judgingCell(const QString& help);
    QWidget* sectionHeader(const QString& title, qsizetype count);
    // The row of an app among the stored and the loaded other apps, unfiltered.
    std::optional<CompetitorRow> findRow(const QString& id) const;

    ScreenContext m_context;
    std::shared_ptr<AnalysisRun> m_run;
    std::shared_ptr<TrackedApp> m_app;
    QPointer<CompetitorsTabState> m_state;
    CompetitorsTableModel* m_model;
    QTableView* m_table;
    QWidget* m_tableArea;
    QWidget* m_bottom;
    QWidget* m_empty = nullptr;
    CompetitorColumn m_sortColumn = CompetitorColumn::kind;
    bool m_sortAscending = false;
    bool m_refreshed = false;
    bool m_syncing = false;
    QHash<QString, QImage> m_icons;
    QString m_shownFilter;
    NextTurn m_rebuild;
};

} // namespace vantora
