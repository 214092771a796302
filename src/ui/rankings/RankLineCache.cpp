/*
 * Keeps the built rows between refreshes and makes a row anew only where its sources differ.
 * lines() first fits the kept rows to the current list, then has changedRows pick the places to
 * look at, tests those with holds and passes the failing ones to RankLine::make. m_rows and
 * m_lines run in parallel, and m_byLower, m_byKey and m_byApp lead from a store's key to a place
 * in them, so they must be redone whenever rows move. At its end the call records the stores'
 * counts in m_seen, from which the next call asks for changes.
 */
#include "ui/rankings/RankLineCache.h"

#include <algorithm>

#include "appstore/AppInfoStore.h"
#include "appstore/SearchKey.h"
#include "appstore/SearchTopStore.h"
#include "scoring/PopularityStore.h"
#include "tracking/RankTracker.h"
#include "ui/domain/KeywordDifficultyMemo.h"

namespace vantora {

namespace {

// The same top list: the store hands back the lists it holds, so identity settles most rows
// without comparing their texts.
bool sameTop(const SearchTop& a, const SearchTop& b) {
    // Qt's lists copy on write: while the row holds its copy, a change in the store goes to a new
    // buffer, so equal pointers and sizes mean equal contents. Lists with other buffers may still
    // be equal, hence the full comparison last.
    return (a.entries.constData() == b.entries.constData() &&
            a.entries.size() == b.entries.size() && a.names.constData() == b.names.constData() &&
            a.names.size() == b.names.size() && a.date == b.date &&
            a.resultCount == b.resultCount) ||
           a == b;
}

} // namespace

const QList<RankLine>& RankLineCache::lines(const RankingList& list, const QString& appId,
                                            const QString& storefront, const Stores& stores) {
    const bool sameApp = appId == m_appId && storefront == m_storefront;
    // m_seen can stay as it is: m_listChanged keeps changedRows from being asked in this call, and
    // m_seen is taken again at the end.
    if (!sameApp) {
        m_appId = appId;
        m_storefront = storefront;
        m_entries.clear();
        m_rows.clear();
        m_lines.clear();
    }
    // The tracker keeps each search's history as points are recorded: a row asks for its own.
    const RankPointIndex::BySearch& histories = stores.ranks.historiesOf(appId, storefront);
    m_changed = false;
    m_listChanged = !sameApp;
    if (m_entries != list.entries) {
        // Rows follow their searches into the new list; a new search gets its keys made.
        QHash<QString, qsizetype> kept;
        kept.reserve(m_rows.size());
        for (qsizetype index = 0; index < m_rows.size(); ++index) {
            kept.insert(m_lines[index].entry.search, index);
        }
        QList<Row> rows;
        QList<RankLine> lines;
        rows.reserve(list.entries.size());
        lines.reserve(list.entries.size());
        for (const RankingList::Entry& entry : list.entries) {
            const auto found = kept.constFind(entry.search);
            if (found != kept.constEnd()) {
                // Going from a, b, c to c, a, d, place 0 takes old row 2, place 1 takes old row 0,
                // and d starts with new keys. A moved row keeps its made flag and top list, so
                // holds can still spare it; if only its entry's other fields changed, holds fails
                // on the entry and it is built again.
                rows.append(std::move(m_rows[*found]));
                lines.append(std::move(m_lines[*found]));
            } else {
                Row row;
                row.key = SearchKey::inStorefront(storefront, entry.search);
                row.lower = entry.search.toLower();
                rows.append(std::move(row));
                lines.append(RankLine());
            }
        }
        m_rows = std::move(rows);
        m_lines = std::move(lines);
        m_entries = list.entries;
        m_changed = true;
        m_listChanged = true;
    }
    const RankSources sources{histories, stores.tops, stores.popularity, stores.infos,
                              &stores.difficulties};
    // This must follow the move, as the places have shifted, and precede lookAt, which adds the
    // apps of rebuilt rows to the same indexes.
    if (m_listChanged) {
        placeRows();
    }
    // With the same list, only the rows whose sources the stores tell changed are looked at.
    const std::optional<QList<qsizetype>> changed =
        m_listChanged ? std::nullopt : changedRows(appId, storefront, stores);
    m_built = 0;
    m_topAppsChanged = false;
    m_builtRows.clear();
    const auto lookAt = [&](qsizetype index) {
        ++m_lookedAt;
        Row& row = m_rows[index];
        const RankingList::Entry& entry = list.entries[index];
        if (row.made && holds(row, m_lines[index], entry, storefront, histories, stores)) {
            return;
        }
        row.made = true;
        RankLine line = RankLine::make(entry, storefront, row.key, row.lower, sources);
        // Compared before the new line replaces the old one, which is the only record of the apps
        // shown until now.
        m_topAppsChanged = m_topAppsChanged || !(line.topApps == m_lines[index].topApps);
        m_lines[index] = std::move(line);
        const auto top = stores.tops.tops().constFind(row.key);
        // The copy is what holds later compares with the store's current list.
        row.top = top == stores.tops.tops().constEnd() ? std::nullopt
                                                       : std::optional<SearchTop>(*top);
        // This only adds places. An app that dropped out of the row stays listed until the next
        // placeRows, which costs at most a needless look at the row.
        placeApps(index);
        ++m_built;
        m_builtRows.append(index);
        m_made.insert(entry.search);
    };
    if (changed) {
        for (const qsizetype index : *changed) {
            lookAt(index);
        }
    } else {
        for (qsizetype index = 0; index < m_rows.size(); ++index) {
            lookAt(index);
        }
    }
    // Taken after the rows were built: building asks the memo for difficulties it lacks.
    m_seen = seenNow(storefront, stores);
    m_changed = m_changed || m_built > 0;
    return m_lines;
}

RankLineCache::Seen RankLineCache::seenNow(const QString& storefront, const Stores& stores) const {
    // The counts are the points from which changedRows asks each store for later changes. The
    // difficulties are kept as a shared copy instead, so that a write by the memo parts the two
    // and shows as a change.
    return Seen{stores.ranks.changes().count(),
                stores.tops.changes().count(),
                stores.popularity.changes().count(),
                stores.infos.changes().count(),
                stores.difficulties.entries(),
                stores.popularity.filling().contains(storefront),
                stores.tops.filling().contains(storefront)};
}

std::optional<QList<qsizetype>> RankLineCache::changedRows(const QString& appId,
                                                           const QString& storefront,
                                                           const Stores& stores) const {
    // Whether a search's figures are still being read is shown on every row lacking them.
    if (!m_seen || m_seen->readingSuggestions != stores.popularity.filling().contains(storefront) ||
        m_seen->lookingUpTops != stores.tops.filling().contains(storefront)) {
        return std::nullopt;
    }
    const std::optional<QSet<QString>> histories = stores.ranks.changes().since(m_seen->points);
    const std::optional<QSet<QString>> tops = stores.tops.changes().since(m_seen->tops);
    const std::optional<QSet<QString>> signalKeys =
        stores.popularity.changes().since(m_seen->signalChanges);
    const std::optional<QSet<QString>> apps = stores.infos.changes().since(m_seen->infos);
    // An empty set means nothing changed and is a usable answer; none means the store cannot tell,
    // so every row has to be looked at.
    if (!histories || !tops || !signalKeys || !apps) {
        return std::nullopt;
    }
    // Each row marked once, in a flag per row: hashing thousands of places cost more than the
    // flags and their walk.
    QList<bool> marked(m_lines.size(), false);
    const auto mark = [&marked](qsizetype place) { marked[place] = true; };
    // With an empty search the key is just the part before the search, so what follows the prefix
    // is the search in lower case, as m_byLower has it. Points of other apps or storefronts fail
    // the prefix test.
    const QString prefix = RankTracker::historyKey(appId, storefront, QString());
    for (const QString& key : *histories) {
        if (key.startsWith(prefix)) {
            if (const auto found = m_byLower.constFind(key.mid(prefix.size()));
                found != m_byLower.constEnd()) {
                mark(*found);
            }
        }
    }
    // Both stores name their changes by the key kept in Row::key, so one index serves them; keys
    // of searches not in the list are not found and are passed over.
    for (const QSet<QString>* keys : {&*tops, &*signalKeys}) {
        for (const QString& key : *keys) {
            if (const auto found = m_byKey.constFind(key); found != m_byKey.constEnd()) {
                mark(*found);
            }
        }
    }
    for (const QString& id : *apps) {
        if (const auto found = m_byApp.constFind(id); found != m_byApp.constEnd()) {
            for (const qsizetype place : *found) {
                mark(place);
            }
        }
    }
    // Difficulties worked out since come to the rows that lacked one and have a top list to work
    // one out from; a row without one shows no difficulty whatever the memo holds, and a row
    // whose inputs changed is among those its top list's key named.
    if (!m_seen->difficulties.isSharedWith(stores.difficulties.entries())) {
        const QHash<QString, SearchTop>& lists = stores.tops.tops();
        for (qsizetype index = 0; index < m_lines.size(); ++index) {
            if (!m_lines[index].difficulty && lists.contains(m_rows[index].key)) {
                mark(index);
            }
        }
    }
    QList<qsizetype> rows;
    // Walking the flags by place gives the list's order without sorting: marks on 4, 1 and 4 again
    // come out as 1, 4. builtRows() gets its order from this.
    for (qsizetype index = 0; index < marked.size(); ++index) {
        if (marked[index]) {
            rows.append(index);
        }
    }
    return rows;
}

// Starts from empty indexes, which also drops the apps that rows no longer show.
void RankLineCache::placeRows() {
    m_byLower.clear();
    m_byKey.clear();
    m_byApp.clear();
    m_byLower.reserve(m_rows.size());
    m_byKey.reserve(m_rows.size());
    for (qsizetype index = 0; index < m_rows.size(); ++index) {
        m_byLower.insert(m_rows[index].lower, index);
        m_byKey.insert(m_rows[index].key, index);
        placeApps(index);
    }
}

void RankLineCache::placeApps(qsizetype index) {
    for (const TopAppsStack::App& app : m_lines[index].topApps) {
        m_byApp[app.id].insert(index);
    }
}

// Repeats the reads of RankLine::make and compares each with the line, so a source added there
// needs a test here and a way to be noticed in changedRows. Popularity has no test of its own,
// since it is worked out from the evidence, the top list and the storefront, which are covered.
bool RankLineCache::holds(const Row& row, const RankLine& line, const RankingList::Entry& entry,
                          const QString& storefront, const RankPointIndex::BySearch& histories,
                          const Stores& stores) const {
    if (!(line.entry == entry)) {
        return false;
    }
    const auto history = histories.constFind(row.lower);
    // No history in the index counts as equal to an empty one, as make gives such a row an empty
    // list.
    if (history == histories.constEnd() ? !line.history.isEmpty() : !(line.history == *history)) {
        return false;
    }
    const auto topFound = stores.tops.tops().constFind(row.key);
    const SearchTop* top = topFound == stores.tops.tops().constEnd() ? nullptr : &*topFound;
    if (bool(top) != row.top.has_value() || (top && !sameTop(*row.top, *top))) {
        return false;
    }
    const auto evidence = stores.popularity.allSignals().constFind(row.key);
    if (evidence == stores.popularity.allSignals().constEnd()
            ? line.evidence.has_value()
            : !(line.evidence && *line.evidence == *evidence)) {
        return false;
    }
    bool known = true;
    // Asking has a side effect: the memo lists a difficulty it lacks as wanted, so a row that is
    // looked at also requests its figure.
    const std::optional<Difficulty::Score> difficulty =
        stores.difficulties.difficulty(stores.tops, row.key, top, entry.search, &known);
    if (difficulty != line.difficulty) {
        return false;
    }
    if (line.readingSuggestions !=
        (!line.evidence && stores.popularity.filling().contains(storefront))) {
        return false;
    }
    if (line.lookingUpTop !=
        (!difficulty && (!known || stores.tops.filling().contains(storefront)))) {
        return false;
    }
    // The top apps show the names and icons the app records hold, once they come.
    const QHash<QString, AppInfo>& infos = stores.infos.infos();
    // A line has top apps only if it was made from a top list, and the test above found that list
    // unchanged. So top is not null here, and each index fits its entries.
    for (qsizetype index = 0; index < line.topApps.size(); ++index) {
        const TopAppsStack::App& shown = line.topApps[index];
        const auto info = infos.constFind(shown.id);
        if (info != infos.constEnd()) {
            if (shown.name != info->name || shown.artworkURL != info->artworkURL) {
                return false;
            }
        } else if (shown.artworkURL || shown.name != top->entries[index].name) {
            return false;
        }
    }
    return true;
}

} // namespace vantora
