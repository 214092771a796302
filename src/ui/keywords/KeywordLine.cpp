/*
 * Joins a run's rows with rank history, popularity, difficulty, chance and first apps. One
 * template, readFigures, works for both the live stores and a copy of them, because both sources
 * offer the same methods. For a sort, KeywordStoreCopy::of takes the copy, then sortNumbers makes
 * the histories and any missing keys before it reads a figure for each row. Difficulty lookups can
 * add wanted searches to the copy's own memo, so a copy is not to be read by two threads at once.
 * The last functions group rows by placement and order their search texts.
 */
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

// A stored name wins unless it is empty; the artwork comes from the stored facts alone, so an app
// without them has none.
KeywordTopApp keywordLineTopApp(const QString& id, const QString& name, const AppInfoStore& infos) {
    const auto found = infos.infos().constFind(id);
    if (found == infos.infos().cend()) {
        return {id, name, std::nullopt};
    }
    return {id, found->name.isEmpty() ? name : found->name, found->artworkURL};
}

} // namespace

namespace {

// Where a line's figures come from: the stores themselves, on the window's thread.
struct LiveFigures {
    const QString& appId;
    const QString& storefront;
    const KeywordStores& stores;
    static constexpr bool readsWholeLines = true;

    QList<RankPoint> history(const KeywordSearchKeys& keys) const {
        return stores.ranks.history(appId, storefront, keys.search);
    }
    const QHash<QString, PopularitySignals>& suggestionSignals() const {
        return stores.popularity.allSignals();
    }
    const SearchTop* top(const KeywordSearchKeys& keys) const { return keys.topIn(stores.tops); }
    std::optional<Difficulty::Score> difficulty(const KeywordSearchKeys& keys, const SearchTop* top,
                                                bool* known) const {
        // Without a memo the score is worked out on the spot and `known` keeps the value the
        // caller gave it.
        return stores.difficulties
                   ? stores.difficulties->difficulty(stores.tops, keys.store, top, keys.search, known)
                   : storeDifficulty(stores.tops, storefront, keys.search);
    }
    std::optional<qint64> ownRatingCount() const {
        return stores.tops.ownRatingCount(appId, storefront);
    }
};

// Or a copy of them, on any thread; it reads only what a sort compares.
struct CopiedFigures {
    // Not const, because a difficulty lookup may list the search as wanted in the copy's memo.
    KeywordStoreCopy& copy;
    // Initialised from `copy`, which must therefore stay declared before it.
    const QString& appId = copy.appId;
    static constexpr bool readsWholeLines = false;

    QList<RankPoint> history(const KeywordSearchKeys& keys) const {
        // The histories are keyed by lower-cased search and must be made first; a search without
        // one yields an empty list.
        return copy.histories.value(keys.search.toLower());
    }
    const QHash<QString, PopularitySignals>& suggestionSignals() const {
        return copy.suggestionSignals;
    }
    const SearchTop* top(const KeywordSearchKeys& keys) const {
        const auto found = copy.tops.constFind(keys.store);
        return found == copy.tops.constEnd() ? nullptr : &*found;
    }
    std::optional<Difficulty::Score> difficulty(const KeywordSearchKeys& keys, const SearchTop* top,
                                                bool* known) const {
        return copy.difficulties.difficulty(copy.asking, copy.aims, keys.store, top, keys.search,
                                            known);
    }
    std::optional<qint64> ownRatingCount() const { return copy.ownRatingCount; }
};

// One rule for a line's figures, whichever the source: the lines drawn and the numbers a
// sort reads aside must never disagree.
template<typename Source>
KeywordLine readFigures(const KeywordRow& row, const KeywordSearchKeys& keys,
                        const Source& source, const QString& storefront,
                        std::optional<KeywordColumn> only) {
    // With no column given every question is answered yes, so the whole line is read.
    const auto wants = [&only](std::initializer_list<KeywordColumn> columns) {
        return !only || std::find(columns.begin(), columns.end(), *only) != columns.end();
    };
    KeywordLine line;
    // Chance needs the history too, since placeFor looks at the last check before the live list.
    if (wants({KeywordColumn::rank, KeywordColumn::trend, KeywordColumn::chance})) {
        line.history = source.history(keys);
    }
    // A sort by rank or trend ends here, without reading signals or top lists.
    if (!wants({KeywordColumn::popularity, KeywordColumn::difficulty, KeywordColumn::chance})) {
        return line;
    }
    const QString code = storefront.toLower();
    // Only popularity reads the suggestion signals.
    const QHash<QString, PopularitySignals>& suggestions = source.suggestionSignals();
    // The end iterator stands both for signals not wanted and for signals not found, so the one
    // test below covers the two cases.
    const auto signalsFound = wants({KeywordColumn::popularity})
                                  ? suggestions.constFind(keys.store)
                                  : suggestions.constEnd();
    const bool hasSignals = signalsFound != suggestions.constEnd();
    // Popularity alone reads the top results only to refine signals it has.
    const SearchTop* top = nullptr;
    if (wants({KeywordColumn::difficulty, KeywordColumn::chance}) || hasSignals) {
        top = source.top(keys);
    }

    // The copy has no `stores` member, so this block must be dropped at compile time for it; a
    // plain `if` would not compile.
    if constexpr (Source::readsWholeLines) {
        if (!only) {
            const AppInfoStore& infos = source.stores.infos;
            // The live list comes first; the row's own results fill in when that list is absent or
            // empty. The minimum keeps first() within range: three entries give three apps, eight
            // give five.
            if (top && !top->entries.isEmpty()) {
                for (const SearchTop::Entry& entry :
                     top->entries.first(std::min<qsizetype>(5, top->entries.size()))) {
                    line.topApps.append(keywordLineTopApp(entry.id, entry.name, infos));
                }
            } else {
                const QList<SerpEntry>& serp = row.serp.entries();
                for (const SerpEntry& entry : serp.first(std::min<qsizetype>(5, serp.size()))) {
                    line.topApps.append(keywordLineTopApp(entry.appId, entry.name, infos));
                }
            }
        }
    }

    // The place has to be set before the difficulty part, which passes it on to
    // Difficulty::chance.
    if (wants({KeywordColumn::chance})) {
        line.place = KeywordLine::placeFor(line.history, top, source.appId);
    }

    if (wants({KeywordColumn::popularity})) {
        if (hasSignals) {
            line.suggestionSignals = *signalsFound;
            line.popularity = estimatePopularity(
                *line.suggestionSignals, top ? std::optional<SearchTop>(*top) : std::nullopt, code);
        } else if constexpr (Source::readsWholeLines) {
            // Loading only while this search's own probe is under way: a fill that gave up,
            // or one for other searches, leaves the cell on its dash.
            if (!only) {
                line.readingSuggestions = source.stores.popularity.probing().contains(keys.store);
            }
        }
    }

    if (!wants({KeywordColumn::difficulty, KeywordColumn::chance})) {
        return line;
    }
    // Starts true because a source without a memo never sets it; otherwise a missing score would
    // read as still being worked out.
    bool known = true;
    const std::optional<Difficulty::Score> score = source.difficulty(keys, top, &known);
    if constexpr (Source::readsWholeLines) {
        if (!only) {
            const SearchTopStore& tops = source.stores.tops;
            // A missing score shows as loading when its job is queued or the store is reading or
            // asking for this key. Otherwise the search simply has no score.
            line.lookingUpTop = !score && (!known || tops.reading().contains(keys.store) ||
                                           tops.asking().contains(keys.store));
        }
    }
    if (top && score) {
        line.difficulty = score;
        const std::optional<qint64> own =
            wants({KeywordColumn::chance}) ? source.ownRatingCount() : std::nullopt;
        // Without an own rating count the chance stays absent, though the difficulty is still
        // shown.
        if (own) {
            line.chance = Difficulty::chance(*score, *own, line.place, row.composite);
        }
    }
    return line;
}

} // namespace

KeywordLine KeywordLine::figures(const KeywordRow& row, const KeywordSearchKeys& keys,
                                 const QString& appId, const QString& storefront,
                                 const KeywordStores& stores, std::optional<KeywordColumn> only) {
    return readFigures(row, keys, LiveFigures{appId, storefront, stores}, storefront, only);
}

KeywordLine KeywordLine::figures(const KeywordRow& row, const KeywordSearchKeys& keys,
                                 KeywordStoreCopy& copy, KeywordColumn only) {
    return readFigures(row, keys, CopiedFigures{copy}, copy.storefront, only);
}

// Leaves the histories and keys unmade, as sortNumbers makes them on the thread that reads the
// copy. An app without checks gets an empty list of points.
KeywordStoreCopy KeywordStoreCopy::of(const KeywordStores& stores, const QString& appId,
                                      const QString& storefront) {
    KeywordStoreCopy copy;
    copy.appId = appId;
    copy.storefront = storefront;
    copy.points = stores.ranks.points().value(appId);
    copy.tops = stores.tops.tops();
    copy.aims = stores.tops.aims();
    copy.asking = stores.tops.asking();
    copy.suggestionSignals = stores.popularity.allSignals();
    copy.ownRatingCount = stores.tops.ownRatingCount(appId, storefront);
    if (stores.difficulties) {
        copy.difficulties = stores.difficulties->copyAside();
    }
    return copy;
}

void KeywordStoreCopy::makeHistories() {
    histories = RankTracker::histories(points, storefront);
}

QList<double> KeywordStoreCopy::sortNumbers(const QList<KeywordRow>& rows, KeywordColumn column) {
    makeHistories();
    // Keys made beforehand are kept when their count equals the rows'. They are matched by
    // position, so they must be in the same order as the rows.
    if (!keys || qsizetype(keys->size()) != rows.size()) {
        keys = std::make_shared<const std::vector<KeywordSearchKeys>>(
            KeywordSearchKeyTable::ofAll(rows, storefront));
    }
    const std::vector<KeywordSearchKeys>& rowKeys = *keys;
    // Sized up front so that each number sits at its row's index; the rows themselves are not
    // reordered.
    QList<double> numbers(rows.size());
    for (qsizetype index = 0; index < rows.size(); ++index) {
        numbers[index] = keywordSortNumber(
            KeywordLine::figures(rows.at(index), rowKeys[size_t(index)], *this, column), column);
    }
    return numbers;
}

std::optional<int> KeywordLine::placeFor(const QList<RankPoint>& history, const SearchTop* liveTop,
                                         const QString& appId) {
    // A rank from the last check beats the live list: with a last rank of 12, an app now first in
    // the list still gets 12. The clamp keeps a 64-bit rank within int.
    if (!history.isEmpty() && history.last().rank) {
        return int(std::clamp<qint64>(*history.last().rank, 0, std::numeric_limits<int>::max()));
    }
    // Reached without checks or when the last one found no rank; an older rank is not used. Places
    // count from 1, so a match at index 0 gives 1.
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

// Title and keyword field match by prefix, so text may follow them, but "review" must be the whole
// placement. Everything else, an empty text included, becomes a weak fit.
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
    // The group outranks the score: a row scoring 10 in an earlier group comes before one scoring
    // 90 in a later group.
    for (const UseIn group : allUseInCases) {
        // The rows are sorted by reference: a run's thousands of rows are not copied.
        std::vector<const KeywordRow*> members;
        for (const KeywordRow& row : rows) {
            if (keywordGroup(row.placement) == group) {
                members.push_back(&row);
            }
        }
        // Equal scores keep the order of the rows. Both sides go through finiteScore, as a NaN in
        // the comparison would break the strict ordering the sort requires.
        std::stable_sort(members.begin(), members.end(),
                         [](const KeywordRow* a, const KeywordRow* b) {
                             return finiteScore(a->composite) > finiteScore(b->composite);
                         });
        for (const KeywordRow* row : members) {
            // "Photo Editor · x" is cut at index 12 and gives "photo editor"; a text without the
            // separator is used whole. Rows that end up with the same text each add their term, so
            // the list can hold duplicates.
            const qsizetype cut = row->text.indexOf(QStringLiteral(" · "));
            terms.append(
                TextForms::trimSpacesAndTabs(cut < 0 ? row->text : row->text.left(cut)).toLower());
        }
    }
    return terms;
}

} // namespace vantora
