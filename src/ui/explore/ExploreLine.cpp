#include "ui/explore/ExploreLine.h"

#include <algorithm>

#include "appstore/SearchTopStore.h"
#include "explore/ExploreMining.h"
#include "scoring/PopularityStore.h"
#include "scoring/StoreDifficulty.h"

namespace vantora {

namespace {

// Gives -1, 0 or 1 for an ascending comparison by one key. Direction is left to the caller, which
// needs 0 to mean a tie so that it can move on to its next rule.
int exploreLineCompare(const ExploreLine& a, const ExploreLine& b, ExploreLine::Key key) {
    const auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (key) {
    case ExploreLine::Key::kept:
        return order(a.keptKey(), b.keptKey());
    case ExploreLine::Key::text:
        // localeAwareCompare already returns a signed number, so comparing it with 0 just cuts it
        // down to its sign.
        return order(a.search.text.localeAwareCompare(b.search.text), 0);
    case ExploreLine::Key::rank:
        return order(a.rankKey(), b.rankKey());
    case ExploreLine::Key::ownRank:
        return order(a.ownRankKey(), b.ownRankKey());
    case ExploreLine::Key::popularity:
        return order(a.popularityKey(), b.popularityKey());
    case ExploreLine::Key::difficulty:
        return order(a.difficultyKey(), b.difficultyKey());
    case ExploreLine::Key::foundIn:
        return order(a.foundIn().localeAwareCompare(b.foundIn()), 0);
    case ExploreLine::Key::order:
        return order(a.order, b.order);
    }
    return 0;
}

} // namespace

QString exploreOriginLabel(int kind) {
    switch (kind) {
    case 0:
        return QStringLiteral("You typed it");
    case 1:
        return QStringLiteral("Its name");
    case 2:
        return QStringLiteral("Autocomplete");
    case 3:
        return QStringLiteral("App names");
    case 4:
        return QStringLiteral("Your searches");
    default:
        return QStringLiteral("Descriptions");
    }
}

// Kinds 0 to 4 read the same for both sorts of exploration; ranked changes the wording only for
// the remaining kinds.
QString exploreOriginExplanation(int kind, bool ranked) {
    switch (kind) {
    case 0:
        return QStringLiteral("What you typed");
    case 1:
        return QStringLiteral("In the name of the app looked up");
    case 2:
        return QStringLiteral("Suggested by App Store autocomplete, so people type it");
    case 3:
        return QStringLiteral("A phrase from the names of apps in this niche");
    case 4:
        return QStringLiteral("One of the searches your apps track here");
    default:
        return ranked ? QStringLiteral("A phrase its description repeats")
                      : QStringLiteral("A phrase that several of the apps' descriptions share");
    }
}

QString ExploreLine::foundIn() const {
    return exploreOriginLabel(Explore::originKind(search.origins));
}

bool ExploreLine::popularAndEasy() const {
    // Both optionals are tested before they are read, so a row with an unknown score is never
    // counted. Popularity 25 with difficulty 39 passes; 24 with 39, or 25 with 40, does not.
    return popularity && difficulty && *popularity >= 25 && difficulty->value < 40;
}

QList<ExploreLine> ExploreLine::build(const ExploreResults& results, const QSet<QString>& kept,
                                      const QString& storefront,
                                      const std::optional<QString>& comparedAppId,
                                      const SearchTopStore& tops, const PopularityStore& popularity) {
    QList<ExploreLine> lines;
    lines.reserve(results.searches.size());
    int order = 0;
    for (const ExploreResults::Search& search : results.searches) {
        ExploreLine line;
        line.search = search;
        line.order = order++;
        line.kept = kept.contains(search.text);
        line.top = tops.top(storefront, search.text);
        line.evidence = popularity.signalsFor(storefront, search.text);
        // The estimate also takes the top results, so line.top has to be filled in first. Without
        // evidence popularity stays empty and its key is -1.
        if (line.evidence) {
            line.popularity = estimatePopularity(*line.evidence, line.top, storefront);
        }
        line.difficulty = storeDifficulty(tops, storefront, search.text);
        // ownRank stays empty when no app is compared, when the search carries no own ranks, or
        // when the compared app is not among them. Its key is then 1000.
        if (comparedAppId && search.ownRanks) {
            const auto place = search.ownRanks->constFind(*comparedAppId);
            if (place != search.ownRanks->cend()) {
                line.ownRank = *place;
            }
        }
        lines << line;
    }
    return lines;
}

QList<ExploreLine> ExploreLine::inTier(const QList<ExploreLine>& lines, bool ranked, int tier) {
    if (!ranked) {
        return lines;
    }
    QList<ExploreLine> within;
    for (const ExploreLine& line : lines) {
        // The limit is inclusive: with a tier of 10, rank 10 stays and rank 11 goes. A search
        // without a rank is dropped.
        if (line.search.rank && *line.search.rank <= tier) {
            within << line;
        }
    }
    return within;
}

QList<ExploreLine> ExploreLine::filtered(const QList<ExploreLine>& lines, const QString& filter) {
    if (filter.isEmpty()) {
        return lines;
    }
    QList<ExploreLine> passing;
    for (const ExploreLine& line : lines) {
        if (line.search.text.contains(filter, Qt::CaseInsensitive)) {
            passing << line;
        }
    }
    return passing;
}

QList<ExploreLine> ExploreLine::sorted(QList<ExploreLine> lines, const QList<Sort>& rules) {
    std::stable_sort(lines.begin(), lines.end(), [&rules](const ExploreLine& a, const ExploreLine& b) {
        for (const Sort& rule : rules) {
            const int comparison = exploreLineCompare(a, b, rule.key);
            if (comparison != 0) {
                // Descending flips the test rather than the result, so equal rows still give false
                // in both directions, as stable_sort requires. Popularities 30, 50, 30 at
                // positions 0, 1, 2, sorted by popularity descending and then order, come out as
                // positions 1, 0, 2.
                return rule.descending ? comparison > 0 : comparison < 0;
            }
        }
        return false;
    });
    return lines;
}

QList<ExploreLine::Sort> ExploreLine::defaultSort(bool ranked) {
    if (ranked) {
        return {{Key::rank, false}, {Key::order, false}};
    }
    return {{Key::popularity, true}, {Key::order, false}};
}

} // namespace vantora
