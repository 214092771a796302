/*
 * Copies what is needed from an app and its run into plain strings, from which searches() later
 * builds the followed list without touching either model object.
 */
#include "analysis/FollowedSearchParts.h"

#include <QSet>

#include "model/AnalysisRun.h"
#include "model/RankingList.h"
#include "model/TrackedApp.h"
#include "plan/NameKey.h"

namespace vantora {

FollowedSearchParts FollowedSearchParts::of(const TrackedApp& app, const AnalysisRun& run) {
    FollowedSearchParts parts = ofRun(app, run);
    // Rankings are looked up by lower-case storefront code; a storefront without rankings gives a
    // default list.
    parts.ranked = app.rankings().value(run.storefront().toLower()).searches();
    return parts;
}

FollowedSearchParts FollowedSearchParts::ofRun(const TrackedApp& app, const AnalysisRun& run) {
    const QString storefront = run.storefront();
    FollowedSearchParts parts;
    // Prefers the live name in the storefront, then the name in the run's listing, then the app's
    // general name.
    if (const auto live = app.liveName(storefront)) {
        parts.name = *live;
    } else if (const auto listing = run.listing()) {
        parts.name = listing->name;
    } else {
        parts.name = app.name();
    }
    parts.subtitle = app.subtitle(storefront);
    parts.resultTexts = run.keywordTexts();
    return parts;
}

QStringList FollowedSearchParts::searches() const {
    QStringList result;
    result.reserve(resultTexts.size() + ranked.size() + 3);
    // Only the stored result texts are put into key form here. Own-name and ranked searches are
    // compared as they come, so they match only if already in that form.
    for (const QString& text : resultTexts) {
        result.append(nameKey(text));
    }
    // A set beside the list keeps adding thousands of ranked searches linear.
    QSet<QString> held(result.begin(), result.end());
    QStringList more = ownNameSearches(name, subtitle);
    more.append(ranked);
    for (const QString& text : std::as_const(more)) {
        if (!held.contains(text)) {
            held.insert(text);
            result.append(text);
        }
    }
    return result;
}

} // namespace vantora
