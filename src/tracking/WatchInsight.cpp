/*
 * Holds the parts that insights are made with: the stored names of the kinds, the wording of
 * description and chart changes, the day of a release and the display order. The text helpers
 * build on each other, as the change summary compares the lines that meaningfulLines() yields.
 * Nothing here keeps state, so each result follows from the arguments alone, save that release
 * days depend on the local time zone.
 */
#include "tracking/WatchInsight.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include <QHashFunctions>

#include "appstore/StoreFeed.h"
#include "model/ValueHashing.h"
#include "platform/Clock.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

constexpr int kChartMovePlaces = 10;
// The limit is the first length that gets cut: 120 graphemes are quoted whole, while 121 become
// the first 117 and an ellipsis.
constexpr qsizetype kQuotedLineLimit = 121;
constexpr qsizetype kQuotedLineKept = 117;

// Both look-ups walk this one table, so a kind and its name convert back and forth alike. A new
// kind needs an entry here and a larger array size; without one its raw value is empty.
constexpr std::array<std::pair<WatchInsight::Kind, const char*>, 9> kKindNames{{
    {WatchInsight::Kind::NewVersion, "newVersion"},
    {WatchInsight::Kind::Renamed, "renamed"},
    {WatchInsight::Kind::Description, "description"},
    {WatchInsight::Kind::Screenshots, "screenshots"},
    {WatchInsight::Kind::Price, "price"},
    {WatchInsight::Kind::ChartUp, "chartUp"},
    {WatchInsight::Kind::ChartDown, "chartDown"},
    {WatchInsight::Kind::RatingSpike, "ratingSpike"},
    {WatchInsight::Kind::Started, "started"},
}};

bool isLineBreak(QChar c) {
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == u'\u0085' ||
           u == u'\u2028' || u == u'\u2029';
}

} // namespace

// The detail takes no part, so insights of the same day, kind and title share an id.
QString WatchInsight::id() const {
    return date + u'|' + watchInsightKindRawValue(kind) + u'|' + title;
}

// An absent or unparsable text gives no day, which leaves the fallback to the caller. The day is
// local: a release late in the evening UTC falls on the next day further east.
std::optional<QString> WatchInsight::releaseDay(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    const std::optional<QDateTime> moment = parseFeedDate(*text);
    if (!moment) {
        return std::nullopt;
    }
    return localDayString(*moment);
}

QStringList WatchInsight::meaningfulLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    // Runs one step past the last character so that a final line without a break is taken too. A
    // "\r\n" pair yields an empty piece between its two characters, which is dropped like a blank
    // line.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isLineBreak(text[i])) {
            const QString line = TextForms::trimWhitespaceAndNewlines(text.mid(start, i - start));
            if (!line.isEmpty()) {
                lines.append(line);
            }
            start = i + 1;
        }
    }
    return lines;
}

// Compares lines as wholes, whatever their position. From lines A, B to A, C, D the result is "2
// lines added, 1 removed, “C”.", since a line with one changed word counts as both added and
// removed.
QString WatchInsight::textChangeSummary(const QString& oldText, const QString& newText) {
    const QStringList oldLines = meaningfulLines(oldText);
    const QStringList newLines = meaningfulLines(newText);
    QStringList added;
    for (const QString& line : newLines) {
        if (!oldLines.contains(line)) {
            added.append(line);
        }
    }
    qsizetype removed = 0;
    for (const QString& line : oldLines) {
        if (!newLines.contains(line)) {
            ++removed;
        }
    }
    QStringList parts;
    if (!added.isEmpty()) {
        parts.append(QString::number(added.size()) +
                     (added.size() == 1 ? QStringLiteral(" line") : QStringLiteral(" lines")) +
                     QStringLiteral(" added"));
    }
    if (removed > 0) {
        parts.append(QString::number(removed) + QStringLiteral(" removed"));
    }
    if (!added.isEmpty()) {
        QString quoted = added.first();
        if (TextForms::graphemeCount(quoted) >= kQuotedLineLimit) {
            quoted = TextForms::firstGraphemes(quoted, kQuotedLineKept) + QStringLiteral("…");
        }
        parts.append(QStringLiteral("“") + quoted + QStringLiteral("”"));
    }
    // Reached when both texts hold the same set of lines, as after a change of order, of blank
    // lines or of spaces at the ends of lines.
    if (parts.isEmpty()) {
        return QStringLiteral("Reworded.");
    }
    return parts.join(QStringLiteral(", ")) + u'.';
}

// Ranks count from the top, so a smaller number is a rise: from 25 to 12 gives "Up 13 places in"
// the chart with "#25 → #12.", and the reverse gives "Down 13 places in". A move of exactly 10 is
// told, one of 9 is not. An absent rank means outside the chart.
std::optional<WatchInsight> WatchInsight::chartMove(const QString& chart,
                                                    const std::optional<QString>& genre,
                                                    std::optional<qint64> newRank,
                                                    std::optional<qint64> oldRank,
                                                    const QString& date) {
    // A day out of the chart or a move too small to tell, the most common cases, makes none of
    // the texts.
    if ((!newRank && !oldRank) ||
        (newRank && oldRank && std::abs(*oldRank - *newRank) < kChartMovePlaces)) {
        return std::nullopt;
    }
    const QString label = genre ? chart + QStringLiteral(", ") + *genre : chart;
    if (newRank && oldRank) {
        const QString detail = QStringLiteral("#%1 → #%2.").arg(*oldRank).arg(*newRank);
        if (*oldRank - *newRank >= kChartMovePlaces) {
            return WatchInsight{date, Kind::ChartUp,
                                QStringLiteral("Up %1 places in ").arg(*oldRank - *newRank) + label,
                                detail};
        }
        // The early return has ruled out moves under the threshold, so what is not a rise that
        // large is a fall that large.
        return WatchInsight{
            date, Kind::ChartDown,
            QStringLiteral("Down %1 places in ").arg(*newRank - *oldRank) + label, detail};
    }
    if (newRank) {
        return WatchInsight{date, Kind::ChartUp, QStringLiteral("Entered ") + label,
                            QStringLiteral("At #%1.").arg(*newRank)};
    }
    return WatchInsight{date, Kind::ChartDown, QStringLiteral("Dropped out of ") + label,
                        QStringLiteral("It was #%1.").arg(*oldRank)};
}

void WatchInsight::displayOrder(QList<WatchInsight>& insights) {
    // Days compare as text, which follows the calendar for year-first day strings of fixed width.
    // Kinds compare by their place in the enum, so reordering the enum changes the display.
    std::stable_sort(insights.begin(), insights.end(),
                     [](const WatchInsight& a, const WatchInsight& b) {
                         if (a.date != b.date) {
                             return b.date < a.date;
                         }
                         return int(a.kind) < int(b.kind);
                     });
}

QString watchInsightKindRawValue(WatchInsight::Kind kind) {
    for (const auto& [value, name] : kKindNames) {
        if (value == kind) {
            return QString::fromLatin1(name);
        }
    }
    return QString();
}

std::optional<WatchInsight::Kind> watchInsightKindFromRawValue(const QString& raw) {
    for (const auto& [value, name] : kKindNames) {
        if (raw == QLatin1String(name)) {
            return value;
        }
    }
    return std::nullopt;
}

// Covers the same four fields as the defaulted equality, so equal insights hash alike.
size_t qHash(const WatchInsight& insight, size_t seed) {
    seed = qHashMulti(seed, insight.date, int(insight.kind), insight.title);
    return ValueHashing::combine(seed, insight.detail);
}

} // namespace vantora
