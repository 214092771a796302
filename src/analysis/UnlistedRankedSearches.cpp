/*
 * Filters the followed searches in one pass, against sets built first from the list's entries and
 * removals, so each search costs a few hash lookups.
 */
#include "analysis/UnlistedRankedSearches.h"

#include <QSet>

#include "model/RankingList.h"

namespace vantora {

QStringList unlistedRankedSearches(const QStringList& followed, const RankingList& list,
                                   const RankPointIndex::BySearch& histories) {
    QSet<QString> known;
    known.reserve(list.entries.size());
    for (const auto& entry : list.entries) {
        known.insert(entry.search);
    }
    const QSet<QString> removed(list.removed.begin(), list.removed.end());
    QStringList unlisted;
    for (const QString& search : followed) {
        const auto history = histories.constFind(search.toLower());
        if (history == histories.constEnd() || history->isEmpty() || !history->last().rank) {
            continue;
        }
        // Two keys are in play: histories are looked up in lower case, the list by its normalized
        // form. Entries and removals are compared as stored, so they must already be normalized to
        // match.
        const QString compared = RankingList::normalizedSearch(search);
        if (!known.contains(compared) && !removed.contains(compared)) {
            unlisted.append(search);
        }
    }
    return unlisted;
}

} // namespace vantora
