#pragma once

#include <utility>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "plan/MinedCandidate.h"

namespace vantora {

class CompetitorApp;
struct Listing;

// The store's suggestions for one prompt, in the store's order.
using PromptSuggestions = std::pair<QString, QStringList>;

// Candidate searches from the names and descriptions of competitors and from suggestions,
// strongest first, at most maxCandidates. Words of the app's own brand or a competitor's brand
// keep a text out; a text met only in descriptions needs minDescriptionCount of them.
QList<MinedCandidate> mineCandidates(const Listing& listing,
                                     const QList<CompetitorApp>& competitors,
                                     const QList<PromptSuggestions>& suggestions,
                                     const QSet<QString>& commonWords, qsizetype maxCandidates,
                                     int minDescriptionCount);

// The phrases of a text (at most maxWords words) with their counts, in code-point order, so that
// the written form a candidate key keeps never depends on hashing.
QList<std::pair<QString, int>> phrasesInOrder(const QString& text, int maxWords);

// The label under which an app's phrases are recorded: its name up to the first colon (leading
// colons skipped, spaces kept), else the head of its title.
QString originLabel(const QString& name);

// Generic words of this market (folded singulars): name words that apps of two or more
// sellers use, plus every word of the app's own keyword field.
QSet<QString> commonNameWords(const QList<CompetitorApp>& apps, const QString& keywordField);

// The words whose folded singular is no common word, unchanged.
QSet<QString> withoutCommonWords(const QSet<QString>& words, const QSet<QString>& common);

// Whether a one-word text reads as a made-up brand grown from a common word ("sleepzo" from
// "sleep"), as opposed to an ordinary ending ("sleepy", "sleeper").
bool isBrandLikeVariant(const QString& text, const QSet<QString>& common);

// "T", "D" and "A" for title, description and suggestion origins, in that order, joined by ",".
QString sourceLetters(const QStringList& origins);

} // namespace vantora
