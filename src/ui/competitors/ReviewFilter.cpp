/*
 * Narrows loaded reviews by stars, version and words, and turns the loaded and the kept ones into
 * figures and sentences. isActive(), apply() and label() read the typed text through words(), so
 * text of white space alone neither filters nor gets a mention. paragraph() does not run the
 * filter: its caller passes the matching list, which has to come from the same filter for the
 * sentence to be true.
 */
#include "ui/competitors/ReviewFilter.h"

#include <algorithm>

#include <QLocale>
#include <QMap>
#include <QRegularExpression>

#include "model/Storefront.h"
#include "platform/CNumber.h"

namespace vantora {

namespace {

// Runs of digits compare as numbers, everything else character by character.
int reviewFilterNumericCompare(const QString& a, const QString& b) {
    // Each string has its own position, because runs of equal value can differ in length. "2.10"
    // ranks above "2.9", since the run 10 is longer than 9, and "1.02" equals "1.2".
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a.at(endA).isDigit()) {
                ++endA;
            }
            while (endB < b.size() && b.at(endB).isDigit()) {
                ++endB;
            }
            // Runs stay text, so a very long one cannot overflow an integer. With leading zeros
            // gone the longer run is the larger number; one digit is kept, so "00" and "0" both
            // become "0".
            QString runA = a.mid(i, endA - i);
            QString runB = b.mid(j, endB - j);
            while (runA.size() > 1 && runA.front() == u'0') {
                runA.remove(0, 1);
            }
            while (runB.size() > 1 && runB.front() == u'0') {
                runB.remove(0, 1);
            }
            if (runA.size() != runB.size()) {
                return runA.size() < runB.size() ? -1 : 1;
            }
            if (const int order = runA.compare(runB); order != 0) {
                return order < 0 ? -1 : 1;
            }
            i = endA;
            j = endB;
            continue;
        }
        if (a.at(i) != b.at(j)) {
            return a.at(i) < b.at(j) ? -1 : 1;
        }
        ++i;
        ++j;
    }
    // One string ran out while all before it was equal, so the longer is higher: "3.1.0" ranks
    // above "3.1".
    if (i < a.size()) {
        return 1;
    }
    return j < b.size() ? -1 : 0;
}

// "a", "a or b", "a, b, or c".
QString reviewFilterOrList(const QStringList& items) {
    if (items.size() <= 1) {
        return items.value(0);
    }
    if (items.size() == 2) {
        return items.at(0) + QStringLiteral(" or ") + items.at(1);
    }
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(", or ") +
           items.last();
}

double reviewFilterMean(const QList<AppReview>& reviews) {
    double sum = 0;
    for (const AppReview& review : reviews) {
        sum += double(review.rating);
    }
    // An empty list gives 0 instead of a division by zero.
    return reviews.isEmpty() ? 0 : sum / double(reviews.size());
}

} // namespace

QStringList ReviewFilter::words() const {
    // The option lets \s match Unicode spaces too. Skipping empty parts matters: an empty word
    // would be found in every review, yet would make the filter count as active.
    static const QRegularExpression kSpace(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    return text.toLower().split(kSpace, Qt::SkipEmptyParts);
}

bool ReviewFilter::isActive() const {
    return !stars.isEmpty() || version.has_value() || !words().isEmpty();
}

QList<AppReview> ReviewFilter::apply(const QList<AppReview>& reviews) const {
    const QStringList needles = words();
    QList<AppReview> kept;
    for (const AppReview& review : reviews) {
        // An empty set stands for no choice of stars, so it lets each rating through.
        if (!stars.isEmpty() && !stars.contains(int(review.rating))) {
            continue;
        }
        if (version && *version != review.version) {
            continue;
        }
        const QString title = review.title.toLower();
        const QString body = review.body.toLower();
        // Each word may be found in either text, so "dark" in the title and "mode" in the body
        // match together. Words match inside longer ones, and with no words all_of() is true.
        const bool allFound = std::all_of(needles.begin(), needles.end(), [&](const QString& word) {
            return title.contains(word) || body.contains(word);
        });
        if (allFound) {
            kept.append(review);
        }
    }
    return kept;
}

QString ReviewFilter::label() const {
    QString result;
    if (stars.isEmpty()) {
        result = QStringLiteral("reviews");
    } else {
        // A QSet has no fixed order, so the stars are sorted to make the label the same each time.
        QList<int> sorted(stars.begin(), stars.end());
        std::sort(sorted.begin(), sorted.end());
        QStringList written;
        for (int star : sorted) {
            written.append(QString::number(star) + QStringLiteral("★"));
        }
        result = reviewFilterOrList(written) + QStringLiteral(" reviews");
    }
    if (version) {
        result += QStringLiteral(" of version ") + *version;
    }
    if (!words().isEmpty()) {
        // The quote comes from the typed text because words() has lost its capitals and spacing.
        QString trimmed = text;
        while (!trimmed.isEmpty() && (trimmed.front() == u' ' || trimmed.front() == u'\t')) {
            trimmed.remove(0, 1);
        }
        while (!trimmed.isEmpty() && (trimmed.back() == u' ' || trimmed.back() == u'\t')) {
            trimmed.chop(1);
        }
        result += QStringLiteral(" that mention “") + trimmed + QStringLiteral("”");
    }
    return result;
}

namespace ReviewSummary {

QString oneDecimal(double value) {
    return CNumber::fixed(value, 1);
}

QList<qint64> starCounts(const QList<AppReview>& reviews) {
    QList<qint64> counts(5, 0);
    for (const AppReview& review : reviews) {
        if (review.rating >= 1 && review.rating <= 5) {
            // Five stars land at index 0 and one star at index 4. A rating outside 1 to 5 would
            // index past the list, so it is not counted.
            counts[5 - review.rating] += 1;
        }
    }
    return counts;
}

QList<ReviewVersionOption> versionOptions(const QList<AppReview>& reviews) {
    QMap<QString, QList<AppReview>> groups;
    for (const AppReview& review : reviews) {
        if (!review.version.isEmpty()) {
            groups[review.version].append(review);
        }
    }
    QList<ReviewVersionOption> options;
    for (auto it = groups.constBegin(); it != groups.constEnd(); ++it) {
        options.append({it.key(), it.value().size(), reviewFilterMean(it.value())});
    }
    // The map hands over its keys in string order, which puts "3.10" before "3.9"; this sort gives
    // 3.10, 3.9, 3.1. Being stable, it keeps string order for versions that compare equal.
    std::stable_sort(options.begin(), options.end(),
                     [](const ReviewVersionOption& a, const ReviewVersionOption& b) {
                         return reviewFilterNumericCompare(a.version, b.version) > 0;
                     });
    return options;
}

std::optional<QDateTime> oldestDate(const QList<AppReview>& reviews) {
    std::optional<QDateTime> oldest;
    for (const AppReview& review : reviews) {
        if (review.date && (!oldest || *review.date < *oldest)) {
            oldest = review.date;
        }
    }
    return oldest;
}

QString paragraph(const QList<AppReview>& loaded, const QList<AppReview>& matching,
                  const QString& country, std::optional<double> overall, bool helpfulSort,
                  bool full, const ReviewFilter& filter) {
    const QString place = storefrontForCode(country).storefrontNameInSentence();
    const double mean = reviewFilterMean(loaded);
    const QString count = QString::number(loaded.size());
    QString text;
    if (full) {
        QString backTo;
        // Without a single dated review backTo stays empty and the sentence closes up around it.
        if (const auto oldest = oldestDate(loaded)) {
            backTo = QStringLiteral(", back to ") +
                     QLocale().toString(oldest->date(), QStringLiteral("MMMM yyyy"));
        }
        // One arg() call fills all the markers at once, so a percent sign inside a value is not
        // taken for a marker.
        text = QStringLiteral("All %1 reviews Apple shares for %2%3, average %4 stars")
                   .arg(count, place, backTo, oneDecimal(mean));
    } else if (helpfulSort) {
        text = QStringLiteral("Its %1 most helpful reviews in %2 average %3 stars")
                   .arg(count, place, oneDecimal(mean));
    } else {
        text = QStringLiteral("Its last %1 reviews in %2 average %3 stars")
                   .arg(count, place, oneDecimal(mean));
    }
    if (overall) {
        text += QStringLiteral(", against %1 overall.").arg(oneDecimal(*overall));
        // "Lately" only holds when the loaded reviews are the latest ones, hence neither the
        // helpful order nor the full set. The unrounded mean must be more than 0.3 below: against
        // 4.5 overall, 4.1 adds the sentence and 4.3 does not.
        if (!helpfulSort && !full && mean < *overall + -0.3) {
            text += QStringLiteral(" Users are less happy lately, which is an opening if you do "
                                   "better on what they complain about.");
        }
    } else {
        text += u'.';
    }
    if (filter.isActive()) {
        text += QStringLiteral(" Showing %1 %2").arg(QString::number(matching.size()), filter.label());
        // With one star rating chosen the average would just repeat it, and with no matches it
        // would read 0.
        if (!matching.isEmpty() && filter.stars.size() != 1) {
            text += QStringLiteral(", averaging ") + oneDecimal(reviewFilterMean(matching));
        }
        text += u'.';
    }
    return text;
}

} // namespace ReviewSummary

} // namespace vantora
