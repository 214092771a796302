#pragma once

#include <optional>
#include <utility>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "appstore/AimAnswer.h"
#include "appstore/SearchTop.h"

namespace vantora {

// How hard the first results of a search are to reach, and an app's chance of reaching them.
// Pure functions over a search's stored top results.
namespace Difficulty {

// The difficulty of a search with the counts behind it; computed on demand, never stored.
struct Score {
    // 0 to 100.
    int value = 0;
    // The rating counts of the largest of the first ten apps, largest first, at most five.
    QList<qint64> biggest;
    // Examined result names that share more than half of the search's words.
    int competing = 0;
    // Result names examined, at most 100.
    int looked = 0;
    // Of the first ten apps, those that count as built for the search.
    int builtFor = 0;
    // Some top app exists and every one of the first ten has a store-fit verdict.
    bool judged = false;
    // Top apps considered, at most 10.
    int counted = 0;

    bool operator==(const Score& other) const = default;
};

// The search's words for the word-sharing tests: its tokens without stop words, singular,
// diacritics folded and lower-cased; order and repeats kept.
QStringList searchWords(const QString& search);

// Rates the search from the sizes of its first apps, how many result names share its words
// and how well its first ten apps fit it (judged fits by app id win over shared words).
Score score(const QList<SearchTop::Entry>& entries, const QStringList& names, const QString& search,
            const QHash<QString, double>& fits);

// The chance from 0 to 100 that an app reaches the top 10 of the search: at least 90 when its
// rank is already 10 or better, at most 89 otherwise. A quality (0 to 100) that is not a finite
// number counts as 0.
int chance(const Score& score, qint64 ownRatings, std::optional<int> rank, double quality);

} // namespace Difficulty

} // namespace vantora
