#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "plan/CandidateMiner.h"
#include "plan/MinedCandidate.h"
#include "model/Candidate.h"
#include "model/Judgment.h"
#include "model/ScoredKeyword.h"
#include "model/SerpEntry.h"

namespace vantora {

// Top results of searches, by exact search text.
using TopResults = QHash<QString, QList<SerpEntry>>;

// The list operations the stages of a keyword analysis share. Searches are compared by their
// normalised text (lower-cased, white space collapsed) unless a rule says otherwise.

QStringList normalisedTexts(const QList<Candidate>& candidates);

// Each prompt with its suggestions, up to the shorter list.
QList<PromptSuggestions> pairTermsWithResults(const QStringList& prompts,
                                              const QList<QStringList>& suggestions);

// The number of suggestions over all prompts.
qsizetype suggestionCount(const QList<PromptSuggestions>& pairs);

// Whether the store suggested the prompt back, ignoring accents and letter case.
bool hintsContain(const QString& prompt, const QStringList& suggestions);

// The first candidate of each normalised text, in order; texts without words are dropped.
QList<Candidate> dedupeCandidates(const QList<Candidate>& candidates);

// Mined searches as candidates of a storefront, their origins giving the source letters.
QList<Candidate> candidatesFromMined(const QList<MinedCandidate>& mined, const QString& country);

// The candidates whose normalised text is in neither set.
QList<Candidate> excludingTerms(const QList<Candidate>& candidates, const QSet<QString>& first,
                                const QSet<QString>& second);

// The texts that have no top results in the table, in order.
QStringList withoutTopResults(const QStringList& texts, const TopResults& topResults);

// The scored keywords whose normalised text is in the set, in order.
QList<ScoredKeyword> keepingTerms(const QList<ScoredKeyword>& keywords, const QSet<QString>& terms);

// The first keyword whose plural-folded text equals the folded text.
std::optional<qsizetype> indexOfFolded(const QList<ScoredKeyword>& keywords,
                                       const QString& folded);

QStringList keywordTexts(const QList<ScoredKeyword>& keywords);
QList<Candidate> keywordCandidates(const QList<ScoredKeyword>& keywords);

// A new scored keyword of a judged candidate, not yet weighted.
ScoredKeyword scoredKeyword(const Candidate& candidate, const Judgment& judgment);

// Whether a placement keeps a keyword out of the places the run fills by score.
bool isSkippedPlacement(const QString& placement);

} // namespace vantora
