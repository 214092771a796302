/*
 * Rates how hard a search is to win from 0 to 100, then estimates an app's chance in it. score()
 * blends the size of the top apps, the number of competing names and how well the top apps fit the
 * search; chance() takes that result and weighs it against the app's own ratings, rank and
 * quality. Both sides of a name comparison go through wordForm, so they must keep using the same
 * form.
 */
#include "scoring/Difficulty.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QSet>

#include "platform/FiniteScore.h"
#include "plan/Packer.h"
#include "platform/TextForms.h"
#include "platform/DayString.h"

namespace vantora::Difficulty {

namespace {

constexpr qsizetype kTopCount = 10;
constexpr qsizetype kNameCount = 100;
constexpr qsizetype kBiggestCount = 5;
// log10(61): sixty or more competing names make the competition full.
constexpr double kCompetitionScale = 1.7853298350107671;

// Adding one keeps zero ratings at 0 instead of minus infinity; 999 ratings give 3. Negative
// counts are treated as zero.
double ratingLog(qint64 ratings) {
    return std::log10(double(std::max<qint64>(ratings, 0)) + 1.0);
}

QString wordForm(const QString& token) {
    return TextForms::fold(Packer::singular(token));
}

QSet<QString> nameWords(const QString& name) {
    QSet<QString> words;
    for (const QString& token : Packer::tokenize(name)) {
        words.insert(wordForm(token));
    }
    return words;
}

// The part of the search's words (repeats counted) that the name holds; words must not be empty.
double wordShare(const QStringList& words, const QString& name) {
    const QSet<QString> held = nameWords(name);
    const auto present = std::count_if(words.begin(), words.end(),
                                       [&](const QString& word) { return held.contains(word); });
    return double(present) / double(words.size());
}

// std::clamp would pass NaN through, so it is turned into 0 first.
double clamp01(double value) {
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

} // namespace

// Repeated words stay, so they weigh more in wordShare. A search of stop words only gives an empty
// list, which callers must check before dividing by its size.
QStringList searchWords(const QString& search) {
    QStringList words;
    for (const QString& token : Packer::tokenize(search)) {
        if (!Packer::isStopWord(token)) {
            words.append(wordForm(token));
        }
    }
    return words;
}

Score score(const QList<SearchTop::Entry>& entries, const QStringList& names, const QString& search,
            const QHash<QString, double>& fits) {
    const QList<SearchTop::Entry> top = entries.first(std::min(entries.size(), kTopCount));
    const QStringList words = searchWords(search);

    QList<double> sizes;
    for (const SearchTop::Entry& entry : top) {
        // Maps 999 ratings to 0 and 999,999 to 1 on a log scale.
        const double size = (ratingLog(entry.ratings) + -3.0) / 3.0;
        sizes.append(std::min(size < 0.0 ? 0.0 : size, 1.0));
    }
    // Padding with zeros makes the five reads below valid and lets a short result list count as
    // weaker: two full-size apps alone give 2 / 5 = 0.4.
    sizes.resize(kTopCount, 0.0);
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    double big = 0.0;
    for (qsizetype i = 0; i < kBiggestCount; ++i) {
        big += sizes[i];
    }
    big /= double(kBiggestCount);

    Score result;
    result.looked = int(std::min(names.size(), kNameCount));
    for (qsizetype i = 0; i < result.looked; ++i) {
        // Exactly half is not enough, so a two-word search needs both words in the name.
        if (!words.isEmpty() && wordShare(words, names[i]) > 0.5) {
            ++result.competing;
        }
    }
    const double comp =
        std::clamp(std::log10(double(result.competing) + 1.0) / kCompetitionScale, 0.0, 1.0);

    double sumFit = 0.0;
    for (const SearchTop::Entry& entry : top) {
        const auto judged = fits.constFind(entry.id);
        // A verdict in fits replaces the name comparison for that app, even when it is low.
        if (judged != fits.constEnd()) {
            // A verdict that is not a number counts as no fit at all.
            const double fit = finiteScore(*judged);
            sumFit += fit;
            result.builtFor += fit >= 0.5 ? 1 : 0;
        } else if (!words.isEmpty()) {
            const double share = wordShare(words, entry.name);
            sumFit += share;
            result.builtFor += share > 0.5 ? 1 : 0;
        }
    }
    // The fit sum is divided by ten however few apps there are. With big 0.4, comp 0.5 and sumFit
    // 5 this is 0.2 + 0.15 + 0.1, so 45.
    result.value = int(std::round(((big * 0.5 + comp * 0.3) + (sumFit / 10.0) * 0.2) * 100.0));

    QList<qint64> ratings;
    for (const SearchTop::Entry& entry : top) {
        ratings.append(entry.ratings);
    }
    std::sort(ratings.begin(), ratings.end(), std::greater<>());
    result.biggest = ratings.first(std::min(ratings.size(), kBiggestCount));
    // all_of is true for an empty list, hence the separate test.
    result.judged = !top.isEmpty() && std::all_of(top.begin(), top.end(), [&](const auto& entry) {
        return fits.contains(entry.id);
    });
    result.counted = int(top.size());
    return result;
}

int chance(const Score& score, qint64 ownRatings, std::optional<int> rank, double quality) {
    double avgBig = 0.0;
    for (qint64 ratings : score.biggest) {
        avgBig += ratingLog(ratings);
    }
    avgBig /= double(kBiggestCount);
    const double rel = ratingLog(ownRatings) - avgBig;
    // Equal footing gives 0.5; about a hundred times more or fewer ratings than the biggest apps
    // reaches 1 or 0.
    const double standing = clamp01(rel * 0.25 + 0.5);
    const double ease = double(score.value) / -100.0 + 1.0;
    const double q = clamp01(finiteScore(quality) / 100.0);
    // Value 40, standing 1 and quality 50 give 10 + 33 + 25 = 68; rank 30 lifts that to 83, rank
    // 80 to 73 and rank 5 to 90.
    double x = (q * 0.2 + (ease * 0.55 + standing * 0.25)) * 100.0;
    if (rank && *rank <= 10) {
        return x <= 90.0 ? 90 : int(std::round(std::min(x, 100.0)));
    }
    if (rank && *rank <= 50) {
        x += 15.0;
    } else if (rank) {
        x += 5.0;
    }
    // The cap of 89 keeps apps outside the top ten below the 90 that a top-ten rank guarantees.
    return int(std::round(std::min(x, 89.0)));
}

} // namespace vantora::Difficulty
