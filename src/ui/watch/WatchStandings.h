#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "tracking/RankPoint.h"
#include "tracking/WatchedApp.h"

namespace vantora {

class AnalysisRun;
class AnalysisSession;
class RankTracker;
class TrackedApp;

// Where a watched app places for the searches the user's own apps follow in its storefront,
// against those apps' own ranks, from the rank data already in memory.
class WatchStandings {
public:
    struct Standing {
        QString search;
        // The watched app's place in the own app's stored first 50 results.
        qint64 theirs = 0;
        std::optional<qint64> yours;
        // Positive: the own app moved up at its latest check.
        qint64 yourChange = 0;
        // The own app places at or above the watched one.
        bool ahead() const { return yours.value_or(999) <= theirs; }
        bool operator==(const Standing&) const = default;
    };
    struct Comparison {
        std::shared_ptr<TrackedApp> app;
        std::shared_ptr<AnalysisRun> run;
        QList<Standing> standings;
        bool checked = false;
        qsizetype followed = 0;
    };

    // One entry per own app with an analysis in the watched storefront, the watched app's own
    // app first, then by standings, more first; apps given most recently used first.
    static QList<Comparison> comparisonApps(const WatchedApp& watched,
                                            const QList<std::shared_ptr<TrackedApp>>& apps,
                                            const RankTracker& ranks, const AnalysisSession& session);
    // The entry of the chosen app, else the first; none without entries.
    static std::optional<Comparison> compared(const QList<Comparison>& entries,
                                              const std::optional<QString>& compareWith);
    // The last check's move: the place before minus the last place, 201 for none or beyond.
    static qint64 rankChange(const QList<RankPoint>& history);
    // The sentence at the head of the standing card.
    static QString sentence(const std::optional<Comparison>& entry, const QString& storefront);
    // The own app's brand name in its own storefront.
    static QString ownName(const TrackedApp& app);
    // How assistive technology reads a row: "photo editor, Acme #5, Tidewell #12".
    static QString spokenRow(const Standing& standing, const QString& theirName, const QString& ownName);
};

} // namespace vantora
