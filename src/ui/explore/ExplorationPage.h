#pragma once

#include <memory>
#include <optional>

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include "model/ExploreResults.h"
#include "platform/CancellationToken.h"
#include "ui/explore/ExploreLine.h"
#include "app/ScreenContext.h"

namespace vantora {

class ContentSlot;
class Exploration;
class ExploreChartCard;
class ExploreTable;
class TrackedApp;

// The page of one saved exploration: header, chart, the rank bar of a ranking exploration,
// and the table with its kept searches. While shown it fills the searches' popularity and top
// results, and it stops filling when it goes away.
class ExplorationPage : public QWidget {
    Q_OBJECT

public:
    ExplorationPage(ScreenContext context, std::shared_ptr<Exploration> exploration,
                    ExploreResults results, QWidget* parent = nullptr);
    ~ExplorationPage() override;

    void setFilter(const QString& filter);
    void setSort(const QList<ExploreLine::Sort>& sort);

    QList<ExploreLine> allLines() const;
    QList<ExploreLine> shownLines() const;
    std::optional<QString> comparedAppId() const;
    // The own app a ranking exploration compares: the window's choice, else its selected app,
    // else the first by name.
    static std::optional<QString> comparedAppId(const ExploreResults& results, const WindowModel& window);
    std::shared_ptr<TrackedApp> comparedApp() const;
    std::optional<QString> comparedName() const;
    // The scoring progress the chart shows, of the exploration's own searches; none while
    // nothing fills them.
    std::optional<QString> scoringStatus() const;
    // What the fill task is started for: the exploration and whether either session runs.
    QString fillIdentity() const;
    int fillsStarted() const { return m_fillsStarted; }
    // The running fill's token; the page cancels it on a new identity and when it goes.
    std::optional<CancellationToken> fillToken() const { return m_fillToken; }

signals:
    void sortChanged(const QList<ExploreLine::Sort>& sort);

private:
    // (done, total) of the exploration's searches in each store, each while it fills them.
    struct Progress {
        std::optional<std::pair<int, int>> popularity;
        std::optional<std::pair<int, int>> difficulty;
        // The chart's line of it.
        std::optional<QString> status() const;
    };
    Progress scoringProgress(const QList<ExploreLine>& all) const;
    void setTier(int tier);
    // Adds the searches of the set, in results order, to the app's followed searches.
    void followInRankings(const QSet<QString>& texts, std::shared_ptr<TrackedApp> app);
    void openRankings(std::shared_ptr<TrackedApp> app);
    void pick(const QString& search);
    void scheduleRefresh();
    void refresh();
    void restartFill();
    static QCoro::Task<void> fill(QPointer<ExplorationPage> page, ScreenContext context,
                                  QString storefront, QStringList texts, bool judge,
                                  CancellationToken token);

    ScreenContext m_context;
    std::shared_ptr<Exploration> m_exploration;
    ExploreResults m_results;
    QString m_filter;
    QList<ExploreLine::Sort> m_sort;
    int m_tier = 200;
    std::optional<QPair<QString, int>> m_addedTo;
    ContentSlot* m_header;
    ExploreChartCard* m_chart;
    ContentSlot* m_rankBar;
    ExploreTable* m_table;
    bool m_refreshQueued = false;
    QString m_fillIdentity;
    std::optional<CancellationToken> m_fillToken;
    int m_fillsStarted = 0;
    // Whether the figures this computer keeps for the searches were read; until then the page
    // stands in for its figures.
    bool m_keptFiguresRead = false;
    QStringList m_topAppIds;
    bool m_firstSelectionDone = false;
    // The app the table's follow offer names, as of the last refresh.
    std::shared_ptr<TrackedApp> m_followTarget;
};

} // namespace vantora
