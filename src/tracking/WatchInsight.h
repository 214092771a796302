#pragma once

#include <cstddef>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "tracking/WatchSnapshot.h"

namespace vantora {

// One change found in a watched app's snapshot history. Computed on demand, never stored.
struct WatchInsight {
    // In their order of display among the insights of one day.
    enum class Kind {
        NewVersion,
        Renamed,
        Description,
        Screenshots,
        Price,
        ChartUp,
        ChartDown,
        RatingSpike,
        Started,
    };

    // The day string the change belongs to.
    QString date;
    Kind kind = Kind::Started;
    QString title;
    std::optional<QString> detail;

    // date, "|", the kind's raw value, "|", title.
    QString id() const;

    // Every insight of a history given oldest first, newest day first.
    static QList<WatchInsight> derive(const QList<WatchSnapshot>& history);

    // The day string of an ISO 8601 date and time with seconds and a zone, in local time.
    static std::optional<QString> releaseDay(const std::optional<QString>& text);
    // The detail of a description change: lines added and removed, and the first added line.
    static QString textChangeSummary(const QString& oldText, const QString& newText);
    // The text's lines, trimmed of spaces at both ends, empty ones dropped.
    static QStringList meaningfulLines(const QString& text);
    // A rise or fall of 10 places or more, an entry or a drop-out in one chart.
    static std::optional<WatchInsight>
    chartMove(const QString& chart, const std::optional<QString>& genre,
              std::optional<qint64> newRank, std::optional<qint64> oldRank, const QString& date);
    // Newest day first, then by kind; a stable sort keeps the rest in the order made.
    static void displayOrder(QList<WatchInsight>& insights);

    bool operator==(const WatchInsight& other) const = default;
};

// The kind's case name ("newVersion", "chartUp", ...), and back; other texts give no kind.
QString watchInsightKindRawValue(WatchInsight::Kind kind);
std::optional<WatchInsight::Kind> watchInsightKindFromRawValue(const QString& raw);

size_t qHash(const WatchInsight& insight, size_t seed = 0);

} // namespace vantora
