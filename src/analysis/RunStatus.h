#pragma once

#include <QString>

namespace vantora {

// The fixed status texts of a keyword analysis; the progress checklist knows each step by the
// start of its text, so they never change wording.
namespace RunStatus {

inline QString fetchingListing() { return QStringLiteral("Fetching the App Store listing"); }
inline QString readingSuggestions() {
    return QStringLiteral("Reading App Store autocomplete suggestions");
}
inline QString checkingMainSearches() { return QStringLiteral("Checking your main searches"); }
QString searchingStore(qsizetype mainSearches);
QString foundApps(qsizetype apps);
inline QString judgingCompetitors() {
    return QStringLiteral("Judging which apps are real competitors");
}
QString candidatesFound(qsizetype candidates, qsizetype competitors);
inline QString judgingCandidates() { return QStringLiteral("Judging candidates"); }
inline QString expanding() {
    return QStringLiteral("Expanding with autocomplete for the best candidates");
}
inline QString judgingExpansion() { return QStringLiteral("Judging autocomplete candidates"); }
inline QString fetchingTopResults() {
    return QStringLiteral("Fetching top results for the shortlist");
}
QString topResultsMissing(qsizetype searches);
inline QString finalJudgement() { return QStringLiteral("Final judgement with top results"); }

} // namespace RunStatus

} // namespace vantora
