/*
 * Merges the two sources in a fixed order through one helper that skips repeats by exact text, so
 * spellings differing in case both stay.
 */
#include "explore/FollowedSearches.h"

#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/TrackedApp.h"

namespace vantora {

QStringList followedSearches(const TrackedApp& app, const AnalysisRun& run) {
    QStringList followed;
    const auto note = [&followed](const QString& text) {
        if (!followed.contains(text)) {
            followed.append(text);
        }
    };
    for (const auto& result : run.keywords()) {
        note(result->text());
    }
    const QMap<QString, RankingList> rankings = app.rankings();
    // Looked up by the lower-cased storefront; without a list there, the keywords stand alone.
    const auto list = rankings.constFind(run.storefront().toLower());
    if (list != rankings.cend()) {
        for (const RankingList::Entry& entry : list->entries) {
            note(entry.search);
        }
    }
    return followed;
}

} // namespace vantora
