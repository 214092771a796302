/*
 * Turns an app's lookup record into short display texts. The tile builder delegates size and
 * language wording to the helpers below it and dates to CompetitorDates, while the remaining
 * functions prepare longer texts and their titles. Nothing is kept between calls, and ages are
 * measured against the time the caller passes in. An absent rating, price, date or size shows as a
 * dash, so the grid keeps its shape.
 */
#include "ui/competitors/CompetitorFacts.h"

#include <QLocale>

#include "platform/NumberFormats.h"
#include "ui/domain/CompetitorDates.h"
#include "ui/competitors/ReviewFilter.h"

namespace vantora::CompetitorFacts {

namespace {

const QString kFactsDash = QStringLiteral("–");

} // namespace

QList<FactTile> tiles(const ITunesAppDetail& detail, const QDateTime& now) {
    QList<FactTile> result;
    FactTile rating{QStringLiteral("Rating"), kFactsDash, std::nullopt};
    if (detail.averageUserRating) {
        rating.value = QStringLiteral("★ ") + ReviewSummary::oneDecimal(*detail.averageUserRating);
    }
    // Set apart from the average, so a record with a count but no average still shows the count
    // under the dash.
    if (detail.userRatingCount) {
        rating.note = formatCount(*detail.userRatingCount) + QStringLiteral(" ratings");
    }
    result.append(rating);
    result.append({QStringLiteral("Price"), detail.formattedPrice.value_or(kFactsDash), std::nullopt});

    // The date may be missing or fail to parse; the version can then still stand alone in the
    // note, without an age.
    const std::optional<QDateTime> updated = CompetitorDates::parse(detail.currentVersionReleaseDate);
    QStringList updateNote;
    if (detail.version) {
        updateNote.append(QStringLiteral("version ") + *detail.version);
    }
    if (updated) {
        updateNote.append(CompetitorDates::ageInDays(*updated, now));
    }
    result.append({QStringLiteral("Last update"),
                   updated ? CompetitorDates::dayMonthYearText(*updated, false) : kFactsDash,
                   updateNote.join(QStringLiteral(" · "))});
    const std::optional<QDateTime> released = CompetitorDates::parse(detail.releaseDate);
    result.append({QStringLiteral("On the store since"),
                   released ? CompetitorDates::monthYearText(*released) : kFactsDash,
                   released ? std::optional(CompetitorDates::ageInYears(*released, now))
                            : std::nullopt});

    const std::optional<qint64> size = detail.fileSize();
    result.append({QStringLiteral("Size"), size ? fileSizeText(*size) : kFactsDash,
                   detail.minimumOsVersion
                       ? std::optional(QStringLiteral("iOS %1 or later").arg(*detail.minimumOsVersion))
                       : std::nullopt});
    // A record without a language list is treated as an empty list, so the value reads 0 here, not
    // a dash.
    const QStringList codes = detail.languageCodesISO2A.value_or(QStringList());
    result.append({QStringLiteral("Languages"), QString::number(codes.size()), languagesNote(codes)});
    return result;
}

QString fileSizeText(qint64 bytes) {
    if (bytes == 0) {
        return QStringLiteral("Zero KB");
    }
    static const char* const kUnits[] = {"bytes", "KB", "MB", "GB", "TB", "PB"};
    double value = double(bytes);
    int unit = 0;
    // The bound of 5 is the last index of kUnits, so larger values stay in PB instead of reading
    // past the table.
    while (std::abs(value) >= 1000.0 && unit < 5) {
        value /= 1000.0;
        ++unit;
    }
    if (unit == 0) {
        return QStringLiteral("%1 %2").arg(bytes).arg(QLatin1String(bytes == 1 ? "byte" : "bytes"));
    }
    // KB gets no decimals, MB one and larger units two: 1500000000 bytes becomes "1.50 GB".
    const int decimals = unit == 1 ? 0 : (unit == 2 ? 1 : 2);
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(value, 'f', decimals) + u' ' +
           QLatin1String(kUnits[unit]);
}

QString languagesNote(const QStringList& codes) {
    QStringList names;
    // Codes that Qt can't map to a language are skipped without a later one taking their place, so
    // fewer than four names may appear.
    for (const QString& code : codes.mid(0, 4)) {
        const QLocale::Language language = QLocale::codeToLanguage(code.toLower());
        if (language != QLocale::AnyLanguage && language != QLocale::C) {
            names.append(QLocale::languageToString(language));
        }
    }
    QString note = names.join(QStringLiteral(", "));
    // Counts codes, not names found: a fifth code brings the ellipsis.
    if (codes.size() >= 5) {
        note += QStringLiteral("…");
    }
    return note;
}

std::optional<QString> trimmedText(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    return trimmed;
}

QString whatsNewTitle(const std::optional<QString>& version) {
    return QStringLiteral("What's new in ") +
           (version ? QStringLiteral("version ") + *version : QStringLiteral("its latest version"));
}

// Either test is enough. Blank lines don't count: "a\n\nb\nc" has three lines and fits a limit of
// 3.
bool needsMoreLink(const QString& text, int lineLimit) {
    return text.size() > 280 || text.split(u'\n', Qt::SkipEmptyParts).size() > lineLimit;
}

} // namespace vantora::CompetitorFacts
