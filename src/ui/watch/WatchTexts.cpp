/*
 * Turns stored watch records into the strings, symbols, tints and trend cards that the watch
 * screens show. Histories are read as oldest first: the last snapshot is the current state, and
 * WatchSnapshot picks the earlier one to compare it with. The small helpers at the top reduce a
 * missing snapshot, a missing field or an unusable number to an empty optional, and the public
 * methods then choose a dash, a fallback text or no text at all. Days travel as "yyyy-MM-dd" text,
 * which day() writes and relativeDay() reads, so both must keep the same pattern. Nothing is kept
 * between calls apart from constants, so a result depends on the arguments and the locale.
 */
#include "ui/watch/WatchTexts.h"

#include <algorithm>
#include <cmath>

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include "model/Storefront.h"
#include "platform/NumberFormats.h"
#include "ui/domain/CompetitorDates.h"

namespace vantora {

namespace {

// The en dash fills the place of a missing rating, chart place or price, so a value's slot is not
// left blank.
const QString watchTextsDash = QStringLiteral("–");
const QString watchTextsDot = QStringLiteral(" · ");

QString watchTextsOneDecimal(double value) {
    return QString::number(value, 'f', 1);
}

// A whole number only for a finite value well inside qint64, so no cast overflows.
std::optional<qint64> watchTextsRounded(double value) {
    // The finite test is needed beside the range test: NaN compares false with everything, so the
    // range test alone would let it through to the cast.
    if (!std::isfinite(value) || std::fabs(value) > 1e15) {
        return std::nullopt;
    }
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3, while -0.4 gives 0.
    return qint64(std::round(value));
}

// An empty result means either that there is no snapshot or that the app had no place in that
// chart. A caller that must tell the two apart has to test the snapshot itself, as trends() does
// for the week.
std::optional<qint64> watchTextsPlace(const std::optional<WatchSnapshot>& snapshot, bool grossing) {
    if (!snapshot) {
        return std::nullopt;
    }
    return grossing ? snapshot->grossingRank : snapshot->freeRank;
}

// A rating that is NaN or infinite counts as missing, so the callers can format the result without
// testing it again.
std::optional<double> watchTextsRating(const std::optional<WatchSnapshot>& latest) {
    if (!latest || !latest->rating || !std::isfinite(*latest->rating)) {
        return std::nullopt;
    }
    return latest->rating;
}

} // namespace

// Year first and zero-padded, the text sorts in date order and equal days give equal texts.
// relativeDay() and checkedCaption() compare such strings directly and depend on this.
QString WatchTexts::day(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString WatchTexts::relativeDay(const QString& text, const QDate& today) {
    if (text == day(today)) {
        return QStringLiteral("today");
    }
    // A strict parse: anything that does not fit the pattern, or names a day that does not exist
    // such as "2024-02-30", is handed back as it came.
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) {
        return text;
    }
    // Tested before the year, so on 2024-01-01 the text "2023-12-31" reads "yesterday" and not a
    // date with its year. A day after today matches neither word and is shown as a date.
    if (date == today.addDays(-1)) {
        return QStringLiteral("yesterday");
    }
    // The month's name comes from the default locale, while the order of month, day and year is
    // fixed by the pattern.
    const QLocale locale;
    if (date.year() == today.year()) {
        return locale.toString(date, QStringLiteral("MMM d"));
    }
    return locale.toString(date, QStringLiteral("MMM d, yyyy"));
}

std::optional<QDateTime> WatchTexts::internetDateTime(const QString& text) {
    // Built once and reused by later calls. The pattern is there because the Qt::ISODate parse
    // below accepts more than this form, for example a time without a zone, which would be taken
    // as local time.
    static const QRegularExpression shape(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (!shape.match(text).hasMatch()) {
        return std::nullopt;
    }
    // The pattern checks digits and separators but not their ranges: "2024-13-01T00:00:00Z" passes
    // it and is turned down here because there is no month 13.
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
    if (!moment.isValid()) {
        return std::nullopt;
    }
    return moment;
}

// The list is taken by value, so the sort works on a copy and the caller's order stays as it was.
QList<WatchedApp> WatchTexts::sortedByName(QList<WatchedApp> apps) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(apps.begin(), apps.end(), [&collator](const WatchedApp& a, const WatchedApp& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return apps;
}

QString WatchTexts::overviewSubtitle(qsizetype count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" app") : QStringLiteral(" apps")) +
           QStringLiteral(", checked once a day");
}

QString WatchTexts::placeLine(const QString& storefront, const std::optional<QString>& seller) {
    QString line = flagEmoji(storefront) + QLatin1Char(' ') + storefrontForCode(storefront).name();
    if (seller) {
        line += watchTextsDot + *seller;
    }
    return line;
}

QString WatchTexts::switcherToolTip(const WatchedApp& app) {
    return app.name + QStringLiteral(", ") + storefrontForCode(app.storefront).name() +
           QStringLiteral(". Switch to another watched app.");
}

QString WatchTexts::ratingValue(const std::optional<WatchSnapshot>& latest) {
    const std::optional<double> rating = watchTextsRating(latest);
    return rating ? QStringLiteral("★ ") + watchTextsOneDecimal(*rating) : watchTextsDash;
}

QString WatchTexts::ratingCaption(const std::optional<WatchSnapshot>& latest) {
    // The caption depends on the count alone, so it can show a number of ratings while
    // ratingValue() shows the dash for the same snapshot.
    if (!latest || !latest->ratingCount) {
        return QStringLiteral("Rating");
    }
    return formatCount(*latest->ratingCount) + QStringLiteral(" ratings");
}

std::optional<QString> WatchTexts::weeklyRate(std::optional<double> rate) {
    const std::optional<qint64> whole = rate ? watchTextsRounded(*rate) : std::nullopt;
    if (!whole) {
        return std::nullopt;
    }
    // The sign is chosen after rounding: 84.6 gives "+85", and -0.4 rounds to 0 and gives "+0"
    // rather than a minus sign before a zero.
    return (*whole >= 0 ? QStringLiteral("+") : QString()) + formatCount(*whole);
}

QString WatchTexts::grossingValue(const std::optional<WatchSnapshot>& latest) {
    const std::optional<qint64> place = watchTextsPlace(latest, true);
    return place ? QStringLiteral("#") + QString::number(*place) : watchTextsDash;
}

std::optional<WatchInsight> WatchTexts::latestChange(const QList<WatchInsight>& insights) {
    // The first match wins, so the result is the newest change only if the caller passes the
    // insights newest first.
    for (const WatchInsight& insight : insights) {
        if (insight.kind != WatchInsight::Kind::Started) {
            return insight;
        }
    }
    return std::nullopt;
}

QString WatchTexts::insightSymbol(std::optional<WatchInsight::Kind> kind) {
    if (!kind) {
        return QStringLiteral("clock");
    }
    // The switch has no default, so a compiler can warn when a kind is added without a symbol. The
    // return after it covers a value outside the named kinds and uses the same clock as no kind at
    // all.
    switch (*kind) {
    case WatchInsight::Kind::NewVersion:
        return QStringLiteral("shippingbox");
    case WatchInsight::Kind::Renamed:
        return QStringLiteral("character.cursor.ibeam");
    case WatchInsight::Kind::Description:
        return QStringLiteral("text.alignleft");
    case WatchInsight::Kind::Screenshots:
        return QStringLiteral("photo.on.rectangle");
    case WatchInsight::Kind::Price:
        return QStringLiteral("tag");
    case WatchInsight::Kind::ChartUp:
        return QStringLiteral("arrow.up.right");
    case WatchInsight::Kind::ChartDown:
        return QStringLiteral("arrow.down.right");
    case WatchInsight::Kind::RatingSpike:
        return QStringLiteral("star");
    case WatchInsight::Kind::Started:
        return QStringLiteral("eye");
    }
    return QStringLiteral("clock");
}

std::optional<Hue> WatchTexts::insightHue(WatchInsight::Kind kind) {
    switch (kind) {
    case WatchInsight::Kind::ChartUp:
    case WatchInsight::Kind::RatingSpike:
        return Hue::success;
    case WatchInsight::Kind::ChartDown:
        return Hue::warning;
    case WatchInsight::Kind::Started:
        return std::nullopt;
    // A kind added later lands here and gets the accent colour without a compiler warning, unlike
    // in insightSymbol().
    default:
        return Hue::accent;
    }
}

QString WatchTexts::latestChangeText(const std::optional<WatchInsight>& change, const QDate& today) {
    if (!change) {
        return QStringLiteral("No changes seen yet");
    }
    return change->title + watchTextsDot + relativeDay(change->date, today);
}

// Builds each sentence on its own and leaves it out when its data is missing, so the result can
// hold any of the three, or be empty. The parts are joined by single spaces, so no gap shows where
// one is left out.
QString WatchTexts::factsSentence(const QList<WatchSnapshot>& history, const QDateTime& now) {
    if (history.isEmpty()) {
        return {};
    }
    const WatchSnapshot& latest = history.last();
    QStringList sentences;
    const std::optional<double> rating = watchTextsRating(latest);
    if (rating && latest.ratingCount) {
        QString text = QStringLiteral("Rated ") + watchTextsOneDecimal(*rating) +
                       QStringLiteral(" from ") + formatCount(*latest.ratingCount) +
                       QStringLiteral(" ratings");
        const std::optional<double> rate = WatchSnapshot::ratingsPerWeek(history, 30);
        // The threshold is applied before rounding: 0.9 a week would round to 1 but is left out,
        // while 1.4 is told as "gaining about 1 a week".
        const std::optional<qint64> weekly = rate && *rate >= 1.0 ? watchTextsRounded(*rate)
                                                                  : std::nullopt;
        if (weekly) {
            text += QStringLiteral(", gaining about ") + formatCount(*weekly) +
                    QStringLiteral(" a week");
        }
        sentences << text + QLatin1Char('.');
    }
    // Top Grossing takes precedence when the app has a place in both charts. The choice is kept in
    // a flag because the chart's name and the earlier place below must come from the same chart.
    const bool grossing = latest.grossingRank.has_value();
    const std::optional<qint64> place = grossing ? latest.grossingRank : latest.freeRank;
    if (place) {
        QString text = QStringLiteral("#") + QString::number(*place) + QStringLiteral(" in ") +
                       (grossing ? QStringLiteral("Top Grossing") : QStringLiteral("Top Free"));
        if (latest.genre) {
            text += QStringLiteral(", ") + *latest.genre;
        }
        // Reads last week's place from the chart chosen above; a place in the other chart would
        // give a move that never happened.
        const std::optional<qint64> earlier =
            watchTextsPlace(WatchSnapshot::comparisonSnapshot(history, 7), grossing);
        if (earlier && *earlier != *place) {
            // A larger number is a worse place: from 7 to 12 reads "down 5", from 12 to 7 reads
            // "up 5". The subtraction is ordered in each branch so the number shown is positive.
            text += *place > *earlier
                        ? QStringLiteral(", down ") + QString::number(*place - *earlier)
                        : QStringLiteral(", up ") + QString::number(*earlier - *place);
            text += QStringLiteral(" in a week");
        }
        sentences << text + QLatin1Char('.');
    } else if (latest.genre) {
        sentences << QStringLiteral("Not in the top 100 of ") + *latest.genre +
                         QStringLiteral(" charts.");
    }
    // The version is mentioned only inside this sentence, so a date that is missing or does not
    // parse drops the version as well.
    const std::optional<QDateTime> updated =
        latest.versionDate ? internetDateTime(*latest.versionDate) : std::nullopt;
    if (updated) {
        QString text = QStringLiteral("Last updated ") + CompetitorDates::ageInDays(*updated, now);
        if (latest.version) {
            text += QStringLiteral(" (version ") + *latest.version + QLatin1Char(')');
        }
        sentences << text + QLatin1Char('.');
    }
    return sentences.join(QLatin1Char(' '));
}

QString WatchTexts::checkedCaption(const WatchedApp& app, const QList<WatchSnapshot>& history,
                                   const QDate& today) {
    // The moment the app was added is turned into a local day before it is compared, because today
    // is a local date too; near midnight the UTC day could differ by one.
    const QString since = day(app.addedAt.toLocalTime().date());
    QStringList parts{QStringLiteral("Watching since ") + relativeDay(since, today)};
    if (!history.isEmpty()) {
        // A plain text comparison works because both sides are "yyyy-MM-dd". The part appears when
        // the first snapshot is older than the watch: history from 2024-03-01 is mentioned for a
        // watch begun on 2024-03-04.
        if (history.first().date < since) {
            parts << QStringLiteral("history from ") + relativeDay(history.first().date, today);
        }
        const QString last = history.last().date;
        parts << (last == day(today) ? QStringLiteral("checked today")
                                     : QStringLiteral("last checked ") + relativeDay(last, today));
    }
    return parts.join(watchTextsDot);
}

std::optional<qint64> WatchTexts::rateWindowDays(const QList<WatchSnapshot>& history) {
    // The 30 must match the window trends() passes to ratingsPerWeek(), or the card would name a
    // different span from the one its rate was taken over.
    const std::optional<WatchSnapshot> comparison = WatchSnapshot::comparisonSnapshot(history, 30);
    if (!comparison) {
        return std::nullopt;
    }
    return WatchSnapshot::daysBetween(comparison->date, history.last().date);
}

std::optional<QString> WatchTexts::moveText(std::optional<qint64> earlier, const QString& label,
                                            std::optional<qint64> current) {
    // With both places present and different, the branches below have a positive difference to
    // print: 20 earlier and 12 now gives "up 8".
    if (!earlier || !current || *earlier == *current) {
        return std::nullopt;
    }
    const QString move = *current > *earlier
                             ? QStringLiteral("down ") + QString::number(*current - *earlier)
                             : QStringLiteral("up ") + QString::number(*earlier - *current);
    return move + QStringLiteral(" in ") + label;
}

// Picks the first note that applies: never placed in the snapshots compared, then moves over 7 and
// 30 days, then dropped out, then unchanged, then the genre. With place 12 now, 12 a week ago and
// 20 a month ago, the week gives no text and the note is "up 8 in 30 days". The order matters,
// since later branches rely on the earlier ones having failed.
QString WatchTexts::chartNote(std::optional<qint64> current, std::optional<qint64> week,
                              std::optional<qint64> month, bool weekExists,
                              const std::optional<QString>& genre) {
    if (!current && !week && !month) {
        return QStringLiteral("Not in the top 100") +
               (genre ? QStringLiteral(" of ") + *genre : QString());
    }
    QStringList moves;
    for (const auto& move : {moveText(week, QStringLiteral("7 days"), current),
                             moveText(month, QStringLiteral("30 days"), current)}) {
        if (move) {
            moves << *move;
        }
    }
    if (!moves.isEmpty()) {
        return moves.join(watchTextsDot);
    }
    // moveText() gives nothing without a current place, so a missing one leads here. The first
    // test has already ensured that the week or the month had a place, which makes "dropped out"
    // true.
    if (!current) {
        return QStringLiteral("Dropped out of the top 100");
    }
    // An absent week place can mean an unranked app or no snapshot at all, so the caller passes
    // separately whether there was a snapshot to compare with.
    if (weekExists) {
        return QStringLiteral("No change this week");
    }
    return genre ? *genre : QStringLiteral("Its category");
}

QList<WatchTexts::Trend> WatchTexts::trends(const QList<WatchSnapshot>& history) {
    if (history.isEmpty()) {
        return {};
    }
    const WatchSnapshot& latest = history.last();
    const std::optional<WatchSnapshot> week = WatchSnapshot::comparisonSnapshot(history, 7);
    const std::optional<WatchSnapshot> month = WatchSnapshot::comparisonSnapshot(history, 30);
    const std::optional<double> rate = WatchSnapshot::ratingsPerWeek(history, 30);
    QList<Trend> cards;

    const std::optional<double> rating = watchTextsRating(latest);
    // The std::optional(...) around the text gives both branches of the conditional a common type;
    // a bare QString and std::nullopt have none.
    cards << Trend{QStringLiteral("Rating"),
                   rating ? MetricValue::plain(ratingValue(latest)) : MetricValue::empty(),
                   latest.ratingCount ? std::optional(formatCount(*latest.ratingCount) +
                                                      QStringLiteral(" ratings"))
                                      : std::nullopt,
                   std::nullopt};

    const std::optional<QString> weekly = weeklyRate(rate);
    const std::optional<qint64> window = rateWindowDays(history);
    // The card stays in place without a rate, with an empty value and a note on when it fills, so
    // the row of cards keeps its length and order.
    cards << Trend{QStringLiteral("New ratings a week"),
                   weekly ? MetricValue::plain(*weekly) : MetricValue::empty(),
                   weekly && window ? QStringLiteral("Over the last ") + QString::number(*window) +
                                          QStringLiteral(" days")
                                    : QStringLiteral("Shows after a second day"),
                   QStringLiteral("Apple publishes rating counts, not downloads; how fast they grow "
                                  "is the closest public sign of how many people install it.")};

    // One flag selects the title, the current place, both earlier places and the help text, so a
    // card cannot mix the two charts. The lambda captures locals by reference and is called only
    // within this method.
    const auto chartCard = [&](bool grossing) {
        const std::optional<qint64> place = grossing ? latest.grossingRank : latest.freeRank;
        return Trend{
            grossing ? QStringLiteral("Top Grossing") : QStringLiteral("Top Free"),
            MetricValue::plain(place ? QStringLiteral("#") + QString::number(*place)
                                     : watchTextsDash),
            chartNote(place, watchTextsPlace(week, grossing), watchTextsPlace(month, grossing),
                      week.has_value(), latest.genre),
            grossing ? QStringLiteral("Its place in Apple's Top Grossing chart for its category, "
                                      "which ranks apps by revenue. The chart stops at 100.")
                     : QStringLiteral("Its place in Apple's Top Free chart for its category, "
                                      "which ranks free apps by downloads. The chart stops at 100.")};
    };
    cards << chartCard(true) << chartCard(false);

    std::optional<QString> priceNote;
    // The place in the overall chart comes before the version as the note; with neither, the price
    // card has no note.
    if (latest.overallGrossingRank) {
        priceNote = QStringLiteral("#") + QString::number(*latest.overallGrossingRank) +
                    QStringLiteral(" in Top Grossing overall");
    } else if (latest.version) {
        priceNote = QStringLiteral("Version ") + *latest.version;
    }
    cards << Trend{QStringLiteral("Price"), MetricValue::plain(latest.price.value_or(watchTextsDash)),
                   priceNote, std::nullopt};
    return cards;
}

qsizetype WatchTexts::visibleChangeCount(qsizetype total, bool all) {
    // The condition groups as (all || total <= 8): 5 changes give 5, 12 give 8, and 12 with all
    // set give 12.
    return all || total <= 8 ? total : 8;
}

std::optional<QString> WatchTexts::showAllTitle(qsizetype total, bool all) {
    // Nine is the first total of which visibleChangeCount() hides something, so this limit and the
    // eight there must change together. The title remains once all are shown, because the same
    // button folds the list again.
    if (total < 9) {
        return std::nullopt;
    }
    return all ? QStringLiteral("Show Few") : QStringLiteral("Show All ") + QString::number(total);
}

} // namespace vantora
