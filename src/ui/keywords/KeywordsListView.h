#pragma once

#include <memory>
#include <optional>

#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include <qcorotask.h>

#include "plan/KeywordRow.h"
#include "ui/keywords/KeywordColumn.h"
#include "ui/keywords/KeywordLine.h"
#include "ui/domain/KeywordDifficultyMemo.h"
#include "platform/CancellationToken.h"
#include "app/ScreenContext.h"

class QMenu;
class QTableView;

namespace vantora {

class AnalysisRun;
class KeywordTableDelegate;
class NextTurn;
class RunRows;
class KeywordSearchKeyTable;
class KeywordTableModel;
class KeywordTableProxy;
class TrackedApp;

// The Keywords tab of a run: every judged search in its group with fit, popularity,
// difficulty, chance, rank, the first apps and the trend; sorted by any column, filtered by
// the window's filter, its selection mirrored to the window by ids. While shown it has the
// missing figures looked up.
class KeywordsListView : public QWidget {
    Q_OBJECT

public:
    KeywordsListView(ScreenContext context, std::shared_ptr<AnalysisRun> run,
                     std::shared_ptr<TrackedApp> app, QWidget* parent = nullptr);
    ~KeywordsListView() override;

    QTableView* table() const { return m_table; }
    KeywordTableModel* tableModel() const { return m_model; }
    KeywordTableProxy* proxy() const { return m_proxy; }
    // The ids awaiting the delete question, none while it is closed.
    const std::optional<QSet<QUuid>>& pendingDelete() const { return m_pendingDelete; }

    // Rebuilds the lines from the run and the stores now.
    void refresh();
    // Whether a fill of the stores started by this table is still under way; a cancelled one
    // runs until the stores reach a point where they stop.
    // One due to start at the next turn after the table shows counts as under way.
    bool lookingUp() const { return m_fillsRunning > 0 || m_lookupsDue; }

    // The commands, on a set of searches.
    void setTicks(const QSet<QUuid>& ids, bool ticked);
    void copy(const QSet<QUuid>& ids);
    void track(const QSet<QUuid>& ids);
    void askToDelete(const QSet<QUuid>& ids);
    void confirmDelete();
    void inspect(const QSet<QUuid>& ids);
    // The row menu for a set of searches.
    QMenu* rowMenu(const QSet<QUuid>& ids);

signals:
    void lookupsSettled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void followWindow();
    void showNoResults();
    void mirrorSelection();
    void applyWindowSelection();
    void updateSpans();
    void startLookups();
    // Starts the lookups at the next turn, unless the table is hidden before.
    void queueLookups();
    // Works the wanted difficulties out away from this thread, one batch at a time.
    void startDifficulties();
    // Asks the app facts store about the apps the lines made since the last ask show first.
    void askForTopApps();
    // Makes the rows' keys on a worker and then lets sorts by a store's figure read them.
    static QCoro::Task<void> makeKeys(QPointer<KeywordsListView> view,
                                      std::shared_ptr<KeywordSearchKeyTable> keys,
                                      QList<KeywordRow> rows, quint64 made);
    // Ranks the rows' texts on a worker, so that the first sort by the search column finds its
    // numbers made.
    static QCoro::Task<void> orderTexts(QPointer<KeywordsListView> view, QList<KeywordRow> rows);
    // Each row's number in a column read from the stores, on a worker over a copy of them; the
    // difficulties the copy found wanted are listed in the view's memo after, if it is there.
    static QCoro::Task<QList<double>> numbersAside(QPointer<KeywordsListView> view,
                                                   QList<KeywordRow> rows, KeywordStoreCopy copy,
                                                   KeywordColumn column);
    static QCoro::Task<void> workOutDifficulties(QPointer<KeywordsListView> view,
                                                 QList<KeywordDifficultyMemo::Wanted> wanted,
                                                 QHash<QString, SearchTop> tops,
                                                 QHash<QString, SearchTopStore::AimTable> aims,
                                                 KeywordDifficultyMemo::Entries known);
    void stopLookups();
    // Gives the search and trend columns the table's width, so it never scrolls sideways
    // while the narrowest columns fit.
    void fitColumns();
    void fillWithTrend();
    QSet<QUuid> targetsAt(const QPoint& point) const;
    // The window's selection among this run's searches: the keys act on these alone.
    QSet<QUuid> selectionHere() const;
    // Where a menu opened from the keyboard appears: under the current selected line.
    QPoint selectionAnchor() const;
    static QCoro::Task<void> fillRun(QPointer<KeywordsListView> view, QString appId,
                                     QString storefront, QList<KeywordRow> rows,
                                     CancellationToken token);

    ScreenContext m_context;
    std::shared_ptr<AnalysisRun> m_run;
    std::shared_ptr<TrackedApp> m_app;
    KeywordTableModel* m_model;
    KeywordTableProxy* m_proxy;
    QTableView* m_table;
    KeywordTableDelegate* m_delegate;
    // The placeholder over the table while the filter finds nothing, for that filter.
    QPointer<QWidget> m_noResults;
    QString m_noResultsFilter;
    // The sort the user chose last; a heading that does not sort returns to it.
    KeywordColumn m_sortColumn = KeywordColumn::fit;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
    // The window's selection as last seen, so that only a change opens the inspector.
    QSet<QUuid> m_seenSelection;
    std::optional<QSet<QUuid>> m_pendingDelete;
    NextTurn* m_later;
    NextTurn* m_afterLines;
    std::unique_ptr<KeywordDifficultyMemo> m_difficulties;
    bool m_workingOut = false;
    // Counts the key tables made, so that only the latest frees the held sorts.
    quint64 m_keysMade = 0;
    // The keys of the rows shown now, which a sort read aside shares once they are made.
    std::shared_ptr<KeywordSearchKeyTable> m_keys;
    // The run's rows, scored afresh only when the stored results change other than by a tick;
    // a store's news only makes the lines shown so far again.
    std::shared_ptr<RunRows> m_rows;
    bool m_syncingSelection = false;
    bool m_fittingColumns = false;
    QString m_lookupKey;
    // The apps shown first by lines made since the last ask, and every app asked about.
    QStringList m_wantedApps;
    QSet<QString> m_requestedApps;
    // Whether the window has drawn its screen whole since this view was made, and whether that
    // picture is waited for: the first ask loads the network library on this thread.
    bool m_screenDrawn = false;
    bool m_awaitingScreen = false;
    CancellationToken m_lookups;
    int m_fillsRunning = 0;
    bool m_lookupsDue = false;
};

} // namespace vantora
