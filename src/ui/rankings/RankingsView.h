#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <qcorotask.h>

#include "tracking/UncheckedSearches.h"
#include "ui/domain/KeywordDifficultyMemo.h"
#include "ui/rankings/RankLine.h"
#include "ui/rankings/RankLineCache.h"
#include "ui/rankings/RankingsOrder.h"
#include "ui/rankings/RankingsTexts.h"

class QLabel;
class QProgressBar;
class QStackedLayout;
class QTableView;

namespace vantora {

class NextTurn;

class AnalysisSession;
class AnywhereWrapLabel;
class ArtworkSource;
class KitLabel;
class MotionPreference;
class PillButton;
class RankingsTableDelegate;
class RankingsTableModel;
class SearchGlanceView;
class SymbolGlyph;
class TrackedApp;
class WeekChangeMotion;
class WindowModel;

// The Rankings page of an app: every followed search in the app's storefront with its rank,
// popularity, difficulty, the apps shown first and the last week's movement; from here the user
// checks ranks, adds and removes searches and glances at a search's results.
class RankingsView : public QWidget {
    Q_OBJECT

public:
    RankingsView(AnalysisSession& session, WindowModel& window, std::shared_ptr<TrackedApp> app,
                 ArtworkSource* artwork = nullptr, const MotionPreference* motion = nullptr,
                 QWidget* parent = nullptr);

    QString storefront() const;
    const QList<RankLine>& lines() const;
    const QList<RankLine>& shownLines() const;
    // The table's rows, for the tests that follow what a change tells them.
    const RankingsTableModel& tableModel() const { return *m_model; }
    const WeekChangeMotion& weekMotion() const { return *m_weekMotion; }
    // The rows as last built, for the tests that follow which a change built again.
    RankLineCache& rowCache() { return m_rows; }
    // The rows' order with the values it was sorted by, for the tests that follow its sorts.
    const RankingsOrder& order() const { return m_order; }
    QString statusText() const;
    const QSet<QString>& selection() const { return m_selection; }
    void setSelection(const QSet<QString>& searches);
    std::optional<QString> glance() const { return m_glance; }
    void setGlance(const std::optional<QString>& search);
    void sortBy(RankColumn column, bool ascending);
    // Asks to stop following the searches; the confirmation removes them.
    void requestRemove(const QStringList& searches);
    // The selected shown searches in table order, one a line.
    QString copyText() const;
    // The timer that refreshes "Checked today" and the check button after midnight.
    QTimer& dayTimer() { return m_dayTimer; }
    // Milliseconds from `now` to a second past the next local midnight.
    static qint64 msecsToNextDay(const QDateTime& now);

private:
    void refresh();
    // The app's followed searches in the shown storefront.
    const RankingList& followed() const;
    // The header's arrow on the column and order the rows are sorted by.
    void showSort();
    void runViewTasks();
    // Brings the app's rank file into memory away from this thread, then adds the searches it
    // ranks for to the followed list.
    static QCoro::Task<void> loadRanks(QPointer<RankingsView> view, QString appId, QString code);
    // Whether the app ranks in the storefront for a search its list neither holds nor had
    // removed: only then does the session read the app's lists and latest run to add such
    // searches, which costs a page of thousands more than a frame.
    bool ranksUnlisted(const QString& appId, const QString& code) const;
    // Works the difficulties the rows lack out on the worker pool, one batch at a time.
    void startDifficulties();
    static QCoro::Task<void> workOutDifficulties(QPointer<RankingsView> view,
                                                 QList<KeywordDifficultyMemo::Wanted> wanted);
    // Shows the lines anew in the order and filter asked for.
    void placeLines(const QList<RankLine>& all, const QString& filter);
    // Tells the table of the rows built again since it was filled, when only their figures
    // changed: their rows alone, and the moves of those whose sorted figure moved. False when
    // the lines must be placed anew.
    bool tellBuiltRows(const QList<RankLine>& all, const QString& filter);
    void fillTable();
    void selectionChanged();
    void showMenu(const QPoint& position);
    void armDayTimer();
    void removeConfirmed(const QStringList& searches);

    AnalysisSession& m_session;
    WindowModel& m_window;
    std::shared_ptr<TrackedApp> m_app;
    ArtworkSource* m_artwork;
    const MotionPreference* m_motion;

    QSet<QString> m_selection;
    RankColumn m_sortColumn = RankColumn::rank;
    bool m_sortAscending = true;
    std::optional<QString> m_glance;
    RankingsOrder m_order;
    // The filter and sort the table's rows were last placed by.
    struct Placed {
        QString filter;
        RankColumn column = RankColumn::rank;
        bool ascending = true;
    };
    std::optional<Placed> m_placed;
    QString m_loadedKey;
    QString m_fillKey;
    QStringList m_requestedIds;
    // Difficulties kept between refreshes, so a rank result costs only what it changed.
    mutable KeywordDifficultyMemo m_difficulties;
    // The rows as last built, so a refresh builds only those whose figures changed.
    mutable RankLineCache m_rows;
    // Searches of the check not yet checked today, and the points and day they were counted
    // from.
    int m_unchecked = 0;
    // Kept as results arrive, so that each costs the searches it recorded.
    UncheckedSearches m_uncheckedSearches;
    std::optional<QString> m_lastChecked;
    std::optional<std::pair<quint64, QString>> m_uncheckedFrom;
    bool m_workingOut = false;
    QString m_lastStorefront;
    // What a check of the shown storefront covers, and whether it must be gathered again.
    QStringList m_checkedSearches;
    bool m_checkedStale = true;
    mutable bool m_followedRead = false;
    mutable QByteArray m_followedColumn;
    mutable QString m_followedStorefront;
    mutable RankingList m_followed;
    NextTurn* m_refresher = nullptr;
    bool m_filling = false;

    KitLabel* m_count;
    QProgressBar* m_progress;
    AnywhereWrapLabel* m_status;
    SymbolGlyph* m_failure;
    PillButton* m_check;
    QStackedLayout* m_content;
    QWidget* m_empty;
    QWidget* m_tableBox;
    QTableView* m_table;
    QLabel* m_noResults;
    RankingsTableModel* m_model;
    RankingsTableDelegate* m_delegate = nullptr;
    WeekChangeMotion* m_weekMotion = nullptr;
    QWidget* m_bottomBar;
    QPointer<SearchGlanceView> m_glanceView;
    QPointer<QWidget> m_removeDialog;
    QTimer m_dayTimer;
};

} // namespace vantora
