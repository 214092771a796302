#include "ui/keywords/KeywordLine.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <vector>

#include "appstore/AppInfoStore.h"
#include "appstore/SearchTopStore.h"
#include "platform/FiniteScore.h"
#include "platform/TextForms.h"
#include "scoring/PopularityStore.h"
#include "scoring/StoreDifficulty.h"
#include "tracking/RankTracker.h"
#include "ui/domain/RankTexts.h"
#include "ui/domain/KeywordDifficultyMemo.h"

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

KeywordLine KeywordLine::figures(const KeywordRow& row, const KeywordSearchKeys& keys,
                                 const QString& appId, const QString& storefront,
                                 const KeywordStores& stores, std::optional<KeywordColumn> only) {
    const auto wants = [&only](std::initializer_list<KeywordColumn> columns) {
        return !only || std::find(columns.begin(), columns.end(), *only) != columns.end();
    };
    KeywordLine line;
    const QString& key = keys.search;
    if (wants({KeywordColumn::rank, KeywordColumn::trend, KeywordColumn::chance})) {
        line.history = stores.ranks.history(appId, storefront, key);
    }
    if (!wants({KeywordColumn::popularity, KeywordColumn::difficulty, KeywordColumn::chance})) {
        return line;
    }
    const QString code = storefront.toLower();
    // Only popularity reads the suggestion signals.
    const auto signalsFound = wants({KeywordColumn::popularity})
                                  ? stores.popularity.allSignals().constFind(keys.store)
                                  : stores.popularity.allSignals().constEnd();
    const bool hasSignals = signalsFound != stores.popularity.allSignals().constEnd();
    // Popularity alone reads the top results only to refine signals it has.
    const SearchTop* top = nullptr;
    if (wants({KeywordColumn::difficulty, KeywordColumn::chance}) || hasSignals) {
        top = keys.topIn(stores.tops);
    }

    if (!only) {
        if (top && !top->entries.isEmpty()) {
            for (const SearchTop::Entry& entry :
                 top->entries.first(std::min<qsizetype>(5, top->entries.size()))) {
                line.topApps.append(keywordLineTopApp(entry.id, entry.name, stores.infos));
            }
        } else {
            const QList<SerpEntry>& serp = row.serp.entries();
            for (const SerpEntry& entry : serp.first(std::min<qsizetype>(5, serp.size()))) {
                line.topApps.append(keywordLineTopApp(entry.appId, entry.name, stores.infos));
            }
        }
    }

    if (wants({KeywordColumn::chance})) {
        line.place = placeFor(line.history, top, appId);
    }

    if (wants({KeywordColumn::popularity})) {
        if (hasSignals) {
            line.suggestionSignals = *signalsFound;
            line.popularity = estimatePopularity(
                *line.suggestionSignals, top ? std::optional<SearchTop>(*top) : std::nullopt, code);
        } else if (!only) {
            // Loading only while this search's own probe is under way: a fill that gave up,
            // or one for other searches, leaves the cell on its dash.
            line.readingSuggestions = stores.popularity.probing().contains(keys.store);
        }
    }

    if (!wants({KeywordColumn::difficulty, KeywordColumn::chance})) {
        return line;
    }
    bool known = true;
    const std::optional<Difficulty::Score> score =
        stores.difficulties ? stores.difficulties->difficulty(stores.tops, keys.store, top, key, &known)
                            : storeDifficulty(stores.tops, storefront, key);
    if (!only) {
        line.lookingUpTop = !score && (!known || stores.tops.reading().contains(keys.store) ||
                                       stores.tops.asking().contains(keys.store));
    }
    if (top && score) {
        line.difficulty = score;
        const std::optional<qint64> own =
            wants({KeywordColumn::chance}) ? stores.tops.ownRatingCount(appId, storefront)
                                           : std::nullopt;
        if (own) {
            line.chance = Difficulty::chance(*score, *own, line.place, row.composite);
        }
    }
    return line;
}

std::optional<int> KeywordLine::placeFor(const QList<RankPoint>& history, const SearchTop* liveTop,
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

std::optional<int> KeywordLine::currentRank(const QList<RankPoint>& history,
                                            const std::optional<SearchTop>& liveTop,
                                            const QString& appId) {
    return placeFor(history, liveTop ? &*liveTop : nullptr, appId);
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
        // The rows are sorted by reference: a run's thousands of rows are not copied.
        std::vector<const KeywordRow*> members;
        for (const KeywordRow& row : rows) {
            if (keywordGroup(row.placement) == group) {
                members.push_back(&row);
            }
        }
        std::stable_sort(members.begin(), members.end(),
                         [](const KeywordRow* a, const KeywordRow* b) {
                             return finiteScore(a->composite) > finiteScore(b->composite);
                         });
        for (const KeywordRow* row : members) {
            const qsizetype cut = row->text.indexOf(QStringLiteral(" · "));
            terms.append(
                TextForms::trimSpacesAndTabs(cut < 0 ? row->text : row->text.left(cut)).toLower());
        }
    }
    return terms;
}

} // namespace vantora
