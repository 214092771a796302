#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "plan/Coverage.h"
#include "plan/ListingChange.h"
#include "plan/ListingState.h"
#include "plan/ListingWords.h"
#include "tracking/RankPoint.h"
#include "ui/kit/MetricCard.h"

namespace vantora {

// One followed search as the tracking section sees it.
struct TrackingLine {
    QString search;
    Coverage now = Coverage::none;
    Coverage plan = Coverage::none;
    std::optional<RankPoint> latest;
    QList<RankPoint> history;

    qint64 rankKey() const;
};

// The tracking section's figures and words, away from any widget.
struct TrackingSummary {
    static constexpr int resultsDelay = 14;
    static constexpr qsizetype weighedInPartsFrom = 1000;
    // How many searches a thread weighs at a time once they are weighed in parts.
    static constexpr qsizetype weighedPart = 250;

    // The followed searches weighed against the live and planned listings, with the history of
    // each in the storefront out of the app's points, sorted. Plain values only: any thread.
    // From weighedInPartsFrom searches on, the pool's idle workers help; on a worker too.
    static QList<TrackingLine> lines(const QStringList& searches, const QList<RankPoint>& points,
                                     const QString& storefront, const ListingWords& live,
                                     const ListingWords& planned);
    // Lines sorted by rank (1000 without a point, 201 without a rank), then by the coverage now
    // and with the plan, then by text.
    static QList<TrackingLine> sorted(QList<TrackingLine> lines);
    // The three headline cards.
    static QList<MetricCard::Content> cards(const QList<TrackingLine>& sorted, bool ascConnected);
    // The change day plus 14 days; the day itself when it does not parse.
    static QString resultsDay(const QString& changeDay);
    static bool ready(const QString& today, const QString& changeDay);
    static QString updateLine(const ListingChange& change);
    static std::optional<QString> resultsLine(const ListingChange& change, const QString& today);
    static QString buttonHelp(const ListingChange& change, const QString& today);
    static QString whyInfo();
};

} // namespace vantora
