/*
 * Puts counts into the status texts of an analysis that need them, each built from its arguments
 * alone.
 */
#include "analysis/RunStatus.h"

namespace vantora::RunStatus {

QString searchingStore(qsizetype mainSearches) {
    return QStringLiteral("Searching the store for competitors (%1 main searches)")
        .arg(mainSearches);
}

QString foundApps(qsizetype apps) {
    return QStringLiteral("Found %1 apps ranking for those searches").arg(apps);
}

// Each arg() fills the lowest-numbered marker left, so candidates must come first: 40 and 6 give
// "40 candidate keywords from 6 competitors and autocomplete".
QString candidatesFound(qsizetype candidates, qsizetype competitors) {
    return QStringLiteral("%1 candidate keywords from %2 competitors and autocomplete")
        .arg(candidates)
        .arg(competitors);
}

QString topResultsMissing(qsizetype searches) {
    return QStringLiteral("Top results unavailable for %1 keywords (Apple throttled); SERP fit "
                          "skipped for them")
        .arg(searches);
}

} // namespace vantora::RunStatus
