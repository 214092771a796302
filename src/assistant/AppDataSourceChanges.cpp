/*
 * Answers what the app's newest listing change did to its search traffic and ranks. The member
 * function resolves the app, loads its ranks and performance figures, picks the change and hands
 * everything to the impact measurement, whose result the helpers turn into JSON. A missing app,
 * analysis or change ends the call early with a reason in place of figures, while missing reports
 * only leave the traffic side without data. The loads have to come before the reads of metrics and
 * rank points further down.
 */
#include "assistant/AppDataSource.h"

#include "assistant/AnalysisAccess.h"
#include "assistant/MCPSchema.h"
#include "assistant/MCPToolError.h"
#include "assistant/ReportsAccess.h"
#include "model/TrackedApp.h"
#include "plan/Coverage.h"
#include "platform/Clock.h"
#include "platform/DayString.h"
#include "publish/ChangeHistory.h"
#include "publish/ChangeImpact.h"
#include "appstore/AppInfoStore.h"
#include "tracking/RankTracker.h"

namespace vantora {

namespace {

// A rank outside the first 200 results counts as one place below them.
constexpr qint64 unrankedPlace = 201;
// Results are read two weeks after the change.
constexpr qint64 resultsAfterDays = 14;

JSONValue stateJSON(const ListingState& state) {
    return jsonObject({{"title", state.title},
                       {"subtitle", state.subtitle},
                       {"keywords", state.keywords},
                       {"version", state.version}});
}

// A change can be both written from Vantora and on a release day; the write is tested first and
// wins. With neither flag set, the day is only when the change was first seen.
JSONValue changeJSON(const ListingChange& change) {
    const char* datedBy = change.writtenByVantora ? "write_from_vantora"
                          : change.isReleaseDay   ? "app_store_release"
                                                  : "first_seen";
    return jsonObject({{"day", change.day},
                       {"locale", change.locale},
                       {"fields", JSONValue::stringArray(changedFields(change.before, change.after))},
                       {"dated_by", datedBy},
                       {"before", stateJSON(change.before)},
                       {"after", stateJSON(change.after)}});
}

JSONValue searchJSON(const SearchMove& move) {
    const auto rank = [](const std::optional<qint64>& value) {
        return value ? JSONValue(*value) : JSONValue();
    };
    // Positive means the search climbed: 12 to 5 gives 7, unranked to 150 gives 51, and 190 to
    // unranked gives -11. Both sides must have been tracked; otherwise a search followed only
    // since the change would look like a climb from 201.
    const JSONValue gained =
        move.trackedBefore && move.trackedAfter
            ? JSONValue(move.rankBefore.value_or(unrankedPlace) -
                        move.rankAfter.value_or(unrankedPlace))
            : JSONValue();
    return jsonObject({{"search", move.search},
                       {"coverage_before", coverageWords(move.before)},
                       {"coverage_after", coverageWords(move.after)},
                       {"rank_before", rank(move.rankBefore)},
                       {"rank_after", rank(move.rankAfter)},
                       {"places_gained", gained}});
}

} // namespace

JSONValue AppDataSource::listingChanges(const QString& appId, const QString& storefront,
                                        const PublishLogStore& log) const {
    std::shared_ptr<TrackedApp> app;
    try {
        app = resolveApp(appId);
    } catch (const MCPToolError&) {
        // An app removed while the call waited is answered like one that never was.
        return unavailable(QStringLiteral("No such app."));
    }
    if (!m_analysis) {
        return unavailable(QStringLiteral("The keyword analysis is not available."));
    }
    m_ranks.load(appId);
    if (m_reports) {
        m_reports->loadPerformanceFile(appId);
    }
    AppInfoStore& infos = m_analysis->appInfo();
    // Facts looked up now serve the next call; this one dates the change with what is cached.
    infos.request({appId}, storefront);
    const std::optional<ListingChange> change =
        ChangeHistory::latestListingChange(*app, storefront, infos, log);
    if (!change) {
        return unavailable(
            app->ascConnected()
                ? QStringLiteral("No change to the title, subtitle or keyword field seen or "
                                 "written yet in this storefront's locale.")
                : QStringLiteral("Connect App Store Connect so Vantora can see listing changes."));
    }
    // Without reports the list is empty, and the rank moves are still measured and returned.
    const QList<DailyMetric> metrics = m_reports ? m_reports->dailyMetrics(appId)
                                                 : QList<DailyMetric>();
    const QList<RankPoint> points = m_ranks.points().value(appId);
    const ChangeImpact impact =
        ChangeImpact::measure(*change, storefront, metrics, points,
                              m_analysis->followedSearches(*app, storefront));

    // A change on the 1st has its results day on the 15th. When the day cannot be read as a day
    // number, the results day falls back to the change's own day.
    const std::optional<qint64> changeDay = dayNumber(change->day);
    const QString resultsDay =
        changeDay ? dayString(*changeDay + resultsAfterDays) : change->day;
    JSONValue::Array searches;
    for (const SearchMove& move : impact.searches) {
        searches.append(searchJSON(move));
    }
    // The figures go out even before the results day; "results_ready" tells the reader whether the
    // two weeks have passed, and turns true on that day itself.
    return jsonObject(
        {{"available", true},
         {"change", changeJSON(*change)},
         {"results_ready", Clock::current().today() >= resultsDay},
         {"results_day", resultsDay},
         {"search_traffic_per_day", jsonObject({{"before", funnelTotals(impact.before)},
                                                {"before_days", JSONValue(impact.beforeDays)},
                                                {"after", funnelTotals(impact.after)},
                                                {"after_days", JSONValue(impact.afterDays)}})},
         {"searches", searches}});
}

} // namespace vantora
