#pragma once

#include <optional>
#include <utility>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "appstore/SearchTop.h"
#include "model/RankingList.h"
#include "tracking/RankPointIndex.h"
#include "ui/domain/KeywordDifficultyMemo.h"
#include "ui/rankings/RankLine.h"

namespace vantora {

class RankTracker;

// The Rankings rows as last built, each with what it was built from. A refresh builds again
// only the rows whose search's points, top results, popularity, difficulty or top apps' names
// changed: the stores tell which keys changed since the last call, and only the rows of those
// keys are looked at, so a rank result costs its own row, not the thousands beside it. The
// searches' keys are made once per followed list; the histories are the tracker's, kept by search
// as points are recorded.
class RankLineCache {
public:
    // The sources of the rows but the histories, which the cache gathers itself.
    struct Stores {
        const RankTracker& ranks;
        const SearchTopStore& tops;
        const PopularityStore& popularity;
        const AppInfoStore& infos;
        KeywordDifficultyMemo& difficulties;
    };

    // The rows of the list's entries in its order, for the app in the storefront. Valid until
    // the next call; the rows not built again are the very ones of the call before.
    const QList<RankLine>& lines(const RankingList& list, const QString& appId,
                                 const QString& storefront, const Stores& stores);
    // How many rows the last call built afresh, and whether its rows differ from the call's
    // before (a row built again, or the list changed).
    int built() const { return m_built; }
    bool changed() const { return m_changed; }
    // Whether the last call's list of searches differs from the call's before; when it does not,
    // builtRows() is every row whose line differs.
    bool listChanged() const { return m_listChanged; }
    // The places of the rows the last call built afresh, in the list's order.
    const QList<qsizetype>& builtRows() const { return m_builtRows; }
    // Whether a row built afresh by the last call shows other top apps than before.
    bool topAppsChanged() const { return m_topAppsChanged; }
    // The searches whose rows were built since the last time this was asked, for the tests that
    // follow what a change costs.
    QSet<QString> takeMadeSearches() { return std::exchange(m_made, {}); }
    // How many rows were looked at, built again or not, since the last time this was asked, for
    // the same tests.
    qsizetype takeLookedAt() { return std::exchange(m_lookedAt, 0); }

private:
    struct Row {
        QString key;
        QString lower;
        // The top list the line was made from, kept so that its lists stay its own to compare.
        std::optional<SearchTop> top;
        bool made = false;
    };

    // The counts of the stores' changes and the states every row reads, as the last call saw
    // them.
    struct Seen {
        quint64 points = 0;
        quint64 tops = 0;
        quint64 signalChanges = 0;
        quint64 infos = 0;
        KeywordDifficultyMemo::Entries difficulties;
        bool readingSuggestions = false;
        bool lookingUpTops = false;
    };

    Seen seenNow(const QString& storefront, const Stores& stores) const;
    // The places of the rows whose sources changed since the last call, in the list's order;
    // none when every row must be looked at.
    std::optional<QList<qsizetype>> changedRows(const QString& appId, const QString& storefront,
                                                const Stores& stores) const;
    // Finds the rows by the keys the stores tell changes by.
    void placeRows();
    void placeApps(qsizetype index);
    // Whether the row's line is still what the stores would make of its entry.
    bool holds(const Row& row, const RankLine& line, const RankingList::Entry& entry,
               const QString& storefront, const RankPointIndex::BySearch& histories,
               const Stores& stores) const;

    QString m_appId;
    QString m_storefront;
    QList<RankingList::Entry> m_entries;
    QList<Row> m_rows;
    // Each row's line, at the row's place.
    QList<RankLine> m_lines;
    int m_built = 0;
    bool m_changed = true;
    bool m_listChanged = true;
    bool m_topAppsChanged = false;
    QList<qsizetype> m_builtRows;
    QSet<QString> m_made;
    qsizetype m_lookedAt = 0;
    std::optional<Seen> m_seen;
    // Each row's place by its search in lower case, by its key in the stores, and by the apps
    // its top list shows (an app the row no longer shows may stay listed).
    QHash<QString, qsizetype> m_byLower;
    QHash<QString, qsizetype> m_byKey;
    // An app shown first for most searches lists most rows: a set keeps adding one row a step.
    QHash<QString, QSet<qsizetype>> m_byApp;
};

} // namespace vantora
