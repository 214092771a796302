/*
 * Turns a review's fields into the texts shown for it and copied from it. The meta lines gather
 * only the parts a review has before joining them, so a missing one leaves no stray separator.
 */
#include "ui/competitors/ReviewTexts.h"

#include <QLocale>
#include <QStringList>

#include "ui/domain/CompetitorDates.h"
#include "ui/kit/ShortDayText.h"

namespace vantora::ReviewTexts {

QString stars(qint64 rating) {
    QString row;
    // The row is five characters long for whatever rating: 0 gives five outlines, 7 five filled
    // stars.
    for (int place = 1; place <= 5; ++place) {
        row += place <= rating ? QStringLiteral("★") : QStringLiteral("☆");
    }
    return row;
}

QString cardMeta(const AppReview& review) {
    return cardMeta(review, QLocale());
}

QString cardMeta(const AppReview& review, const QLocale& locale) {
    QStringList parts;
    if (review.date) {
        // Local time comes first because it can change the day: 23:30 UTC is already tomorrow one
        // hour further east.
        parts.append(shortDayText(review.date->toLocalTime().date(), locale));
    }
    if (!review.version.isEmpty()) {
        parts.append(QStringLiteral("v") + review.version);
    }
    return parts.join(QStringLiteral(" · "));
}

QString detailMeta(const AppReview& review) {
    QStringList parts;
    if (!review.author.isEmpty()) {
        parts.append(review.author);
    }
    if (review.date) {
        parts.append(CompetitorDates::dayMonthYearText(*review.date, true));
    }
    if (!review.version.isEmpty()) {
        parts.append(QStringLiteral("version ") + review.version);
    }
    return parts.join(QStringLiteral(" · "));
}

QString copyText(const AppReview& review) {
    return review.title + QStringLiteral("\n\n") + review.body;
}

} // namespace vantora::ReviewTexts
