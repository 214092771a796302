/*
 * Turns daily search counts into a card with two matching charts, one for impressions and one for
 * downloads. The constructor groups the days into buckets, maps the buckets to points once per
 * chart and takes the headline totals from the ungrouped days. Both charts share one set of
 * options apart from their texts, points and tint.
 */
#include "ui/performance/SearchChartsCard.h"

#include <cmath>

#include <QDateTime>
#include <QTimeZone>
#include <QVBoxLayout>

#include "platform/DayString.h"
#include "platform/NumberFormats.h"
#include "ui/kit/Hue.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SectionHeader.h"
#include "ui/kit/TrendChart.h"
#include "ui/performance/PerformancePageData.h"
#include "ui/kit/SideBySide.h"

namespace vantora {

namespace {

// Counts are shown whole, and a value that is not finite becomes a dash, since casting it to an
// integer would be undefined.
QString searchChartsValue(double value) {
    return std::isfinite(value) ? formatCount(qint64(std::round(value))) : QStringLiteral("\u2013");
}

} // namespace

QString SearchChartsCard::title(bool weekly) {
    return weekly ? QStringLiteral("Week by week") : QStringLiteral("Day by day");
}

QString SearchChartsCard::info(const QString& name, bool weekly) {
    // Both arguments go into a single arg() call, so a "%1" within the name is not replaced in
    // turn.
    return QStringLiteral("Each bar is one %1 of search traffic in %2. Small apps see a lot of "
                          "noise from one day to the next, so read the trend over weeks rather "
                          "than single days. Hover a bar for its value.")
        .arg(weekly ? QStringLiteral("week") : QStringLiteral("day"), name);
}

QList<TrendPoint> SearchChartsCard::points(const QList<SearchDay>& buckets, bool downloads) {
    QList<TrendPoint> points;
    points.reserve(buckets.size());
    for (const SearchDay& bucket : buckets) {
        const std::optional<qint64> day = dayNumber(QStringView(bucket.date));
        // Day numbers count from the Unix epoch: 19000 becomes 1641600000 seconds, midnight UTC on
        // 8 January 2022. A local time zone could move the point to a neighbouring day.
        const QDateTime date =
            day ? QDateTime::fromSecsSinceEpoch(*day * 86400, QTimeZone::utc())
                : QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
        points.append({date, double(downloads ? bucket.downloads : bucket.impressions)});
    }
    return points;
}

SearchChartsCard::SearchChartsCard(const QList<SearchDay>& days, const QString& name, bool weekly,
                                   QWidget* parent)
    : CardFrame(20, parent) {
    const QList<SearchDay> buckets = searchBuckets(days, weekly);
    qint64 seen = 0;
    qint64 downloads = 0;
    for (const SearchDay& day : days) {
        seen += day.impressions;
        downloads += day.downloads;
    }
    TrendChart::Options seenChart;
    seenChart.title = QStringLiteral("Seen in search");
    seenChart.points = points(buckets, false);
    seenChart.summary = formatCount(seen);
    seenChart.tint = Palette::accentLight();
    seenChart.weekly = weekly;
    seenChart.unit = QStringLiteral("seen in search");
    seenChart.format = searchChartsValue;
    // The copy comes after weekly and format are set and so carries them over; what differs is
    // overwritten below.
    TrendChart::Options downloadChart = seenChart;
    downloadChart.title = QStringLiteral("Downloads from search");
    downloadChart.points = points(buckets, true);
    downloadChart.summary = formatCount(downloads);
    downloadChart.tint = hueSolid(Hue::accent);
    downloadChart.unit = QStringLiteral("downloads");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    layout->addWidget(new SectionHeader(title(weekly), info(name, weekly)));
    m_charts = new SideBySide({new TrendChart(seenChart), new TrendChart(downloadChart)},
                              {.from = 620, .gap = 32, .stackGap = 28});
    layout->addWidget(m_charts);
}

} // namespace vantora
