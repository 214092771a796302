#include "ui/keywords/KeywordLine.h"

#include <algorithm>
#include <limits>

#include "appstore/AppInfoStore.h"
#include "appstore/SearchTopStore.h"
#include "plan/NameKey.h"
#include "platform/FiniteScore.h"
#include "platform/TextForms.h"
#include "scoring/PopularityStore.h"
#include "scoring/StoreDifficulty.h"
#include "tracking/RankTracker.h"
#include "ui/kit/RankTexts.h"
#include "ui/keywords/KeywordDifficultyMemo.h"

namespace vantora {

namespace {

KeywordTopApp keywordLineTopApp(const QString& id, const QString& name, const AppInfoStore& infos) {
    const auto found = infos.infos().constFind(id);
    if (found == infos.infos().cend()) {
        return {id, name, std::nullopt};
    }
    return {id, found->name.isEmpty() ? name : found->name, found->artworkURL};
}

} // namespace

KeywordLine KeywordLine::build(const KeywordRow& row, const QString& appId,
                               const QString& storefront, const KeywordStores& stores) {
    KeywordLine line{.row = row};
    const QString key = nameKey(row.text);
    const QString code = storefront.toLower();
    line.history = stores.ranks.history(appId, storefront, key);
    // The store's key is made once, for its top list and the difficulty memo alike.
    const QString topKey = SearchTopStore::searchKey(storefront, key);
    const auto foundTop = stores.tops.tops().constFind(topKey);
    const std::optional<SearchTop> top = foundTop == stores.tops.tops().constEnd()
                                             ? std::nullopt
                                             : std::optional<SearchTop>(*foundTop);

    if (top && !top->entries.isEmpty()) {
        for (const SearchTop::Entry& entry :
             top->entries.first(std::min<qsizetype>(5, top->entries.size()))) {
            line.topApps.append(keywordLineTopApp(entry.id, entry.name, stores.infos));
        }
    } else {
        for (const SerpEntry& entry : row.serp.first(std::min<qsizetype>(5, row.serp.size()))) {
            line.topApps.append(keywordLineTopApp(entry.appId, entry.name, stores.infos));
        }
    }

    line.place = currentRank(line.history, top, appId);

    line.suggestionSignals = stores.popularity.signalsFor(storefront, key);
    if (line.suggestionSignals) {
        line.popularity = estimatePopularity(*line.suggestionSignals, top, code);
    } else {
        line.readingSuggestions = stores.popularity.filling().contains(code);
    }

    bool known = true;
    const std::optional<Difficulty::Score> score =
        stores.difficulties ? stores.difficulties->difficulty(stores.tops, topKey, key, &known)
                            : storeDifficulty(stores.tops, storefront, key);
    line.lookingUpTop = !score && (!known || stores.tops.filling().contains(code));
    if (top && score) {
        line.difficulty = score;
        if (const std::optional<qint64> own = stores.tops.ownRatingCount(appId, storefront)) {
            line.chance = Difficulty::chance(*score, *own, line.place, row.composite);
        }
    }
    return line;
}

std::optional<int> KeywordLine::currentRank(const QList<RankPoint>& history,
                                            const std::optional<SearchTop>& liveTop,
                                            const QString& appId) {
    if (!history.isEmpty() && history.last().rank) {
        return int(std::clamp<qint64>(*history.last().rank, 0, std::numeric_limits<int>::max()));
    }
    if (liveTop) {
        for (qsizetype index = 0; index < liveTop->entries.size(); ++index) {
            if (liveTop->entries[index].id == appId) {
                return int(index + 1);
            }
        }
    }
    return std::nullopt;
}

std::optional<qint64> KeywordLine::lastRank() const {
    if (history.isEmpty()) {
        return std::nullopt;
    }
    return history.last().rank;
}

UseIn keywordGroup(const QString& placement) {
    if (placement.startsWith(u"title")) {
        return UseIn::title;
    }
    if (placement.startsWith(u"keyword field")) {
        return UseIn::keywordField;
    }
    if (placement == u"review") {
        return UseIn::consider;
    }
    return UseIn::weakFit;
}

qint64 rankChange(const QList<RankPoint>& history) {
    // The number the trend cell shows, so that sorting by it agrees with what is read.
    return RankTexts::weekChange(history);
}

QStringList keywordLookupTerms(const QList<KeywordRow>& rows) {
    QStringList terms;
    for (const UseIn group : allUseInCases) {
        QList<KeywordRow> members;
        for (const KeywordRow& row : rows) {
            if (keywordGroup(row.placement) == group) {
                members.append(row);
            }
        }
        std::stable_sort(members.begin(), members.end(),
                         [](const KeywordRow& a, const KeywordRow& b) {
                             return finiteScore(a.composite) > finiteScore(b.composite);
                         });
        for (const KeywordRow& row : members) {
            const qsizetype cut = row.text.indexOf(QStringLiteral(" · "));
            terms.append(
                TextForms::trimSpacesAndTabs(cut < 0 ? row.text : row.text.left(cut)).toLower());
        }
    }
    return terms;
}

} // namespace vantora
