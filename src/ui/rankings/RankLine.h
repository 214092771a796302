#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "model/RankingList.h"
#include "scoring/Difficulty.h"
#include "scoring/PopularitySignals.h"
#include "tracking/RankPoint.h"
#include "ui/kit/TopAppsStack.h"

namespace vantora {

class KeywordDifficultyMemo;

class AppInfoStore;
class PopularityStore;
class SearchTopStore;

// The sources a Rankings row is read from, all living on the interface thread. The histories are
// the app's in the storefront, keyed by the search in lower case, gathered once for all rows.
struct RankSources {
    const QHash<QString, QList<RankPoint>>& histories;
    const SearchTopStore& tops;
    const PopularityStore& popularity;
    const AppInfoStore& infos;
    // Remembers difficulties between refreshes and lists those it lacks as wanted, for their
    // owner to work out away from this thread; without one each is worked out at once.
    KeywordDifficultyMemo* difficulties = nullptr;
};

// One followed search of the Rankings table, built afresh from the stores on each refresh.
struct RankLine {
    RankingList::Entry entry;
    QList<RankPoint> history;
    std::optional<PopularitySignals> evidence;
    std::optional<int> popularity;
    std::optional<Difficulty::Score> difficulty;
    QList<TopAppsStack::App> topApps;
    bool readingSuggestions = false;
    bool lookingUpTop = false;

    bool operator==(const RankLine& other) const = default;

    static RankLine make(const RankingList::Entry& entry, const QString& storefront,
                         const RankSources& sources);
    // The same with the search's keys already made: the stores' key of it in the storefront
    // (SearchKey::inStorefront) and the search in lower case, as the histories are keyed.
    static RankLine make(const RankingList::Entry& entry, const QString& storefront,
                         const QString& key, const QString& lower, const RankSources& sources);

    // Ranks 1 to 200 first, then the searches outside the first 200 (201), then those never
    // checked (1000).
    qint64 rankOrder() const;
    int popularityOrder() const;
    int difficultyOrder() const;
    qint64 weekChange() const;
    std::optional<qint64> latestRank() const;
    // The tooltips of the rank cell and of the search cell.
    QString rankHelp() const;
    QString searchHelp() const;
};

} // namespace vantora
