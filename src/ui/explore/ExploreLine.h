#pragma once

#include <optional>

#include <QList>
#include <QSet>
#include <QString>

#include "appstore/SearchTop.h"
#include "model/ExploreResults.h"
#include "scoring/Difficulty.h"
#include "scoring/PopularitySignals.h"

namespace vantora {

class PopularityStore;
class SearchTopStore;

// One row of an exploration's results with what the stores know of it, and the keys its
// columns sort by. Rows are told apart by the search's text.
struct ExploreLine {
    // The columns a table of lines sorts by, and the position in the results.
    enum class Key { kept, text, rank, ownRank, popularity, difficulty, foundIn, order };
    struct Sort {
        Key key = Key::order;
        bool descending = false;
        bool operator==(const Sort&) const = default;
    };

    ExploreResults::Search search;
    int order = 0;
    bool kept = false;
    std::optional<PopularitySignals> evidence;
    std::optional<int> popularity;
    std::optional<SearchTop> top;
    std::optional<Difficulty::Score> difficulty;
    std::optional<qint64> ownRank;

    const QString& id() const { return search.text; }
    int keptKey() const { return kept ? 1 : 0; }
    qint64 rankKey() const { return search.rank.value_or(1000); }
    qint64 ownRankKey() const { return ownRank.value_or(1000); }
    int popularityKey() const { return popularity.value_or(-1); }
    int difficultyKey() const { return difficulty ? difficulty->value : 101; }
    QString foundIn() const;
    // Both scores known.
    bool scored() const { return popularity.has_value() && difficulty.has_value(); }
    // Popularity 25 or more and difficulty under 40.
    bool popularAndEasy() const;

    // One line per search of the results, in their order, with the stores' data for the
    // storefront and the compared own app's places.
    static QList<ExploreLine> build(const ExploreResults& results, const QSet<QString>& kept,
                                    const QString& storefront,
                                    const std::optional<QString>& comparedAppId,
                                    const SearchTopStore& tops, const PopularityStore& popularity);
    // The lines within the first `tier` places; every line when the results rank nothing.
    static QList<ExploreLine> inTier(const QList<ExploreLine>& lines, bool ranked, int tier);
    // The lines whose search text holds the filter, case aside.
    static QList<ExploreLine> filtered(const QList<ExploreLine>& lines, const QString& filter);
    // Stably sorted by the rules, each later rule breaking the ties of the earlier ones.
    static QList<ExploreLine> sorted(QList<ExploreLine> lines, const QList<Sort>& rules);
    // The order a fresh exploration opens in: by rank for a ranking, else by popularity.
    static QList<Sort> defaultSort(bool ranked);
};

// Where the search was found, by the first matching origin: label and explanation.
QString exploreOriginLabel(int kind);
QString exploreOriginExplanation(int kind, bool ranked);

} // namespace vantora
