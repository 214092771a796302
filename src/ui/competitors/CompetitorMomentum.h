#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "tracking/CompetitorSnapshot.h"
#include "ui/kit/Hue.h"

namespace vantora {

// One tile of the chart section: its value, an optional note and the note's tone and arrow.
struct ChartTile {
    QString label;
    QString value;
    std::optional<QString> note;
    Hue tone = Hue::neutral;
    QString symbol;

    bool operator==(const ChartTile& other) const = default;
};

// How a competitor moves in Apple's top charts, from the tracker's daily snapshots.
namespace CompetitorMomentum {

// "#11" or "Not in top 100".
QString chartRankText(std::optional<qint64> position);
// "up 4 since last week · you: #40"; none without parts.
std::optional<QString> chartNote(std::optional<qint64> now, std::optional<qint64> previous,
                                 bool hasPrevious, std::optional<qint64> own, bool sameChart);
// A chart tile; which field of the snapshots it shows is chosen by the getter.
ChartTile chartTile(const QString& label, std::optional<qint64> now,
                    std::optional<qint64> previous, bool hasPrevious,
                    std::optional<qint64> own, bool sameChart);
// "New ratings": the gain since the comparison snapshot, or a dash and since when it is
// tracked; today is the program's day text.
ChartTile ratingsTile(const std::optional<CompetitorSnapshot>& latest,
                      const std::optional<CompetitorSnapshot>& comparison,
                      const std::optional<QString>& firstDay, const QString& today);
// The snapshot a week before the latest, or the oldest when less than a week is recorded.
std::optional<CompetitorSnapshot> comparison(const QList<CompetitorSnapshot>& history,
                                             const std::optional<CompetitorSnapshot>& weekBack);

} // namespace CompetitorMomentum

} // namespace vantora
