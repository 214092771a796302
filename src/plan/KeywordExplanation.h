#pragma once

#include <cstddef>
#include <optional>

#include <QList>
#include <QString>

#include "model/SerpEntry.h"
#include "plan/KeywordRow.h"
#include "plan/UseIn.h"
#include "plan/WeakReason.h"

namespace vantora {

// Plain sentences that say where a judged search belongs and why.
struct KeywordExplanation {
    UseIn useIn = UseIn::weakFit;
    // The headline reason, one short sentence.
    QString why;
    // What the people who type the search want, with the intent as a percentage.
    QString searcher;
    // What the store shows for the search, with the store fit as a percentage.
    QString store;
    // Whether people really type the phrase.
    QString phrase;
    // What kind of search it is and where that kind belongs.
    QString type;
    // Present only for a weak fit.
    std::optional<WeakReason> weakReason;

    // The explanation of one row; a classifier score that is not finite reads as 0.
    static KeywordExplanation sentences(const KeywordRow& row);
    // Its headline reason alone (`why`), for lists that show nothing else: a plan lists
    // thousands of rows and would otherwise write four sentences a row for none to read.
    static QString headline(const KeywordRow& row);

    bool operator==(const KeywordExplanation& other) const = default;
};

size_t qHash(const KeywordExplanation& explanation, size_t seed = 0);

// A fraction as a whole percentage, halves away from zero: 0.456 -> "46%". A value that is not
// finite reads as 0.
QString percentText(double fraction);

// The short names of the first `limit` top results for a sentence: "A", "A and B", "A, B and C",
// or "other apps" when there are none.
QString topResultNames(const QList<SerpEntry>& serp, qsizetype limit);

} // namespace vantora
