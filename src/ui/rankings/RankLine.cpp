#include "ui/rankings/RankLine.h"

#include "appstore/AppInfoStore.h"
#include "appstore/SearchKey.h"
#include "appstore/SearchTopStore.h"
#include "scoring/PopularityStore.h"
#include "scoring/StoreDifficulty.h"
#include "ui/domain/KeywordDifficultyMemo.h"
#include "ui/kit/ShortDayText.h"
#include "ui/domain/RankTexts.h"

namespace vantora {

RankLine RankLine::make(const RankingList::Entry& entry, const QString& storefront,
                        const RankSources& sources) {
    return make(entry, storefront, SearchKey::inStorefront(storefront, entry.search),
                entry.search.toLower(), sources);
}

RankLine RankLine::make(const RankingList::Entry& entry, const QString& storefront,
                        const QString& key, const QString& lower, const RankSources& sources) {
    RankLine line;
    line.entry = entry;
    // A search without recorded points yields an empty list here, which rankOrder and rankHelp
    // read as never checked.
    line.history = sources.histories.value(lower);
    const auto foundTop = sources.tops.tops().constFind(key);
    const SearchTop* topFound = foundTop == sources.tops.tops().constEnd() ? nullptr : &*foundTop;
    const std::optional<SearchTop> top =
        topFound ? std::optional<SearchTop>(*topFound) : std::nullopt;
    const auto evidence = sources.popularity.allSignals().constFind(key);
    if (evidence != sources.popularity.allSignals().constEnd()) {
        line.evidence = *evidence;
        // Popularity is estimated only where there are signals; the top list may be missing and is
        // then passed as none.
        line.popularity = estimatePopularity(*line.evidence, top, storefront);
    }
    // Only the memo can clear this, so without one lookingUpTop rests on the storefront's filling
    // alone.
    bool known = true;
    if (sources.difficulties != nullptr) {
        line.difficulty =
            sources.difficulties->difficulty(sources.tops, key, topFound, entry.search, &known);
    } else {
        line.difficulty = storeDifficulty(sources.tops, storefront, entry.search);
    }
    line.readingSuggestions = !line.evidence && sources.popularity.filling().contains(storefront);
    // One being worked out shows as looking up until its figure comes.
    line.lookingUpTop = !line.difficulty && (!known || sources.tops.filling().contains(storefront));
    if (top) {
        // A top list of 3 entries gives 3 apps, one of 200 gives 5. RankLineCache::holds relies on
        // topApps keeping the list's order from its start.
        const qsizetype count = std::min<qsizetype>(5, top->entries.size());
        for (qsizetype i = 0; i < count; ++i) {
            const SearchTop::Entry& app = top->entries[i];
            const auto info = sources.infos.infos().constFind(app.id);
            if (info != sources.infos.infos().constEnd()) {
                line.topApps.append({app.id, info->name, info->artworkURL});
            } else {
                line.topApps.append({app.id, app.name, std::nullopt});
            }
        }
    }
    return line;
}

std::optional<qint64> RankLine::latestRank() const {
    return history.isEmpty() ? std::nullopt : RankTexts::place(history.last().rank);
}

qint64 RankLine::rankOrder() const {
    if (history.isEmpty()) {
        // Larger than the 201 of a search outside the first 200, so 7, 201 and 1000 sort in that
        // order.
        return 1000;
    }
    return RankTexts::plotted(history.last().rank);
}

int RankLine::popularityOrder() const {
    // -1 puts a missing popularity below an estimate of 0.
    return popularity.value_or(-1);
}

int RankLine::difficultyOrder() const {
    // 101 puts a missing difficulty after a score of 100.
    return difficulty ? difficulty->value : 101;
}

qint64 RankLine::weekChange() const {
    return RankTexts::weekChange(history);
}

QString RankLine::rankHelp() const {
    if (history.isEmpty()) {
        return QStringLiteral("Rank not checked yet");
    }
    const RankPoint& last = history.last();
    if (const std::optional<qint64> rank = RankTexts::place(last.rank)) {
        return QStringLiteral("You rank #%1 for this search in Apple's results, checked %2.")
            .arg(*rank)
            .arg(last.date);
    }
    return QStringLiteral("Not in Apple's first 200 results, checked %1.").arg(last.date);
}

QString RankLine::searchHelp() const {
    return (entry.addedByUser ? QStringLiteral("You added it on %1")
                              : QStringLiteral("Vantora found you ranking for it on %1"))
        .arg(shortDayText(entry.since));
}

} // namespace vantora
