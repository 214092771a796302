/*
 * Answers the assistant's questions from the saved apps, their analysis runs, and the rank and
 * competitor histories, mostly as JSON. Nearly every answer starts by finding the app with
 * resolveApp and its newest run with analysisRun; both throw an MCPToolError whose text tells the
 * assistant what to do next. Exports first have the analysis prepare its look-ups and then read
 * the app and run again, because either may change during the wait. runFindKeywords starts a new
 * analysis, whose results later calls pick up. The analysis access may be absent, so it is checked
 * before each use.
 */
#include "assistant/AppDataSource.h"

#include <algorithm>
#include <cmath>

#include <QMap>

#include "assistant/AnalysisAccess.h"
#include "assistant/MCPSchema.h"
#include "assistant/MCPToolError.h"
#include "model/AnalysisRun.h"
#include "model/ListingSnapshot.h"
#include "model/Storefront.h"
#include "model/TrackedApp.h"
#include "plan/AppliedSubtitles.h"
#include "analysis/RunRows.h"
#include "platform/TextForms.h"
#include "platform/persistence/FetchDescriptor.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "publish/PlanExporter.h"
#include "tracking/CompetitorSnapshot.h"
#include "tracking/CompetitorTracker.h"
#include "tracking/RankPoint.h"
#include "tracking/RankTracker.h"

namespace vantora {

namespace {

// Unranked searches sort after every position the store can give.
constexpr qint64 unrankedOrder = 1000;
// The number of newest points that rankings returns for one search.
constexpr qsizetype historyLength = 30;

// Lists each storefront once, however many runs it has. Sorting by code point keeps the order the
// same whatever the system language.
QStringList analyzedStorefronts(const TrackedApp& app) {
    QStringList storefronts;
    for (const std::shared_ptr<AnalysisRun>& run : app.runs()) {
        if (!storefronts.contains(run->storefront())) {
            storefronts.append(run->storefront());
        }
    }
    std::sort(storefronts.begin(), storefronts.end(), TextForms::codePointLess);
    return storefronts;
}

JSONValue pointObject(const RankPoint& point) {
    return jsonObject(
        {{"date", point.date}, {"rank", point.rank ? JSONValue(*point.rank) : JSONValue()}});
}

// Brings a typed search to the form in which rankings compares it with the stored points: the part
// before the first " · ", trimmed and lower-cased. "Photo Editor · US" becomes "photo editor".
QString searchKey(const QString& filter) {
    // Only blanks go; a line break inside a search is part of what was typed.
    return TextForms::trimSpacesAndTabs(filter.section(QStringLiteral(" \u00b7 "), 0, 0)).toLower();
}

// An absent number becomes null and not 0, so that the assistant can tell unknown from zero.
JSONValue optionalNumber(const std::optional<qint64>& value) {
    return value ? JSONValue(*value) : JSONValue();
}

// For example 0.876 becomes 87.6, rounds to 88 and comes back as 0.88.
double roundedTo2(double value) {
    return std::round(value * 100) / 100;
}

} // namespace

AppDataSource::AppDataSource(ModelContainer& container, RankTracker& ranks,
                             CompetitorTracker& market, UserDefaults& defaults)
    : m_container(container)
    , m_ranks(ranks)
    , m_market(market)
    , m_defaults(defaults) {}

QList<std::shared_ptr<TrackedApp>> AppDataSource::trackedApps() const {
    FetchDescriptor<TrackedApp> descriptor;
    // The app used last comes first, which is also the order of appSummaries and of the search in
    // resolveApp.
    descriptor.sortBefore = sortBy(&TrackedApp::lastUsed, SortOrder::Descending);
    try {
        return m_container.mainContext().fetch(descriptor);
    } catch (const Error&) {
        // An unreadable store lists no apps; the tools say so rather than fail.
        return {};
    }
}

// Both ids are brought to the same Unicode composition, so ids that differ only in how an accented
// letter is encoded still match. It throws when nothing matches, and callers dereference the
// result without a check.
std::shared_ptr<TrackedApp> AppDataSource::resolveApp(const QString& appId) const {
    const QString wanted = appId.normalized(QString::NormalizationForm_C);
    for (const std::shared_ptr<TrackedApp>& app : trackedApps()) {
        if (app->appId().normalized(QString::NormalizationForm_C) == wanted) {
            return app;
        }
    }
    throw MCPToolError(QStringLiteral("No app ") + appId + QStringLiteral(" in Vantora."));
}

QList<MCPAppSummary> AppDataSource::appSummaries() const {
    QList<MCPAppSummary> summaries;
    for (const std::shared_ptr<TrackedApp>& app : trackedApps()) {
        summaries.append(summary(*app));
    }
    return summaries;
}

MCPAppSummary AppDataSource::summary(const TrackedApp& app) {
    MCPAppSummary summary;
    summary.id = app.appId();
    summary.name = app.displayName(app.storefront());
    summary.storefront = app.storefront();
    summary.analyzedStorefronts = analyzedStorefronts(app);
    summary.connected = app.ascConnected();
    summary.primaryLocale = app.primaryLocale();
    // Without a connection the list of live locales stays empty, even if snapshots exist.
    if (app.ascConnected()) {
        for (const std::shared_ptr<ListingSnapshot>& snapshot : app.latestSnapshots(true)) {
            summary.liveLocales.append(snapshot->locale());
        }
    }
    return summary;
}

// Returns a run or throws, never null, which is why callers use the result unchecked. The message
// names the storefronts that do have an analysis, so the assistant can ask for one of those
// instead of starting a new run.
std::shared_ptr<AnalysisRun> AppDataSource::analysisRun(const TrackedApp& app,
                                                        const QString& storefront) {
    if (std::shared_ptr<AnalysisRun> run = PlanExporter::latestRun(app, storefront)) {
        return run;
    }
    QString message = app.displayName(app.storefront()) +
                      QStringLiteral(" has no analysis in the ") +
                      storefrontForCode(storefront).name() + QStringLiteral(" storefront (") +
                      storefront + QStringLiteral("). ");
    const QStringList analyzed = analyzedStorefronts(app);
    if (analyzed.isEmpty()) {
        message += QStringLiteral("Run run_find_keywords first.");
    } else {
        message += QStringLiteral("Analyzed storefronts: ") + analyzed.join(QStringLiteral(", ")) +
                   QStringLiteral(". Or run run_find_keywords for ") + storefront +
                   QLatin1Char('.');
    }
    throw MCPToolError(message);
}

// False covers both a finished wait and having nothing to wait for: no analysis access, an unknown
// app, or no run in the storefront. Errors from the analysis's own wait still reach the caller.
QCoro::Task<bool> AppDataSource::awaitScores(QString appId, QString storefront) {
    if (!m_analysis) {
        co_return false;
    }
    try {
        if (!PlanExporter::latestRun(*resolveApp(appId), storefront)) {
            co_return false;
        }
    } catch (const MCPToolError&) {
        // Nothing to wait for; the answer that follows says what is missing.
        co_return false;
    }
    // The answer is built after the wait: the wait ends early enough for it to fit the bound.
    auto waiting = m_analysis->awaitScores(appId, storefront, readBoundSeconds - answerSeconds);
    // The analysis gets readBoundSeconds less answerSeconds, and its answer is passed on: true
    // means that look-ups were still running at the end of the wait.
    co_return co_await std::move(waiting);
}

QCoro::Task<PlanExport> AppDataSource::planExport(QString appId, QString storefront,
                                                  std::optional<QString> subtitle) {
    // The plan and the searches share one path through exportOf; the flag decides which document
    // is built at its end.
    auto exporting = exportOf(std::move(appId), std::move(storefront), true, std::move(subtitle));
    co_return co_await std::move(exporting);
}

QCoro::Task<PlanExport> AppDataSource::searchesExport(QString appId, QString storefront) {
    auto exporting = exportOf(std::move(appId), std::move(storefront), false, std::nullopt);
    co_return co_await std::move(exporting);
}

QCoro::Task<PlanExport> AppDataSource::exportOf(QString appId, QString storefront, bool withPlan,
                                                std::optional<QString> subtitle) {
    // Called only for its exceptions: an unknown app or a storefront without a run is reported
    // before any look-up is started.
    analysisRun(*resolveApp(appId), storefront);
    if (m_analysis) {
        auto preparing = m_analysis->prepareLookups(appId, storefront);
        co_await std::move(preparing);
    }
    // The app or its analysis may have gone while the look-ups ran: fetch both again.
    const std::shared_ptr<TrackedApp> app = resolveApp(appId);
    const std::shared_ptr<AnalysisRun> run = analysisRun(*app, storefront);
    // Checked after the app and the run, so a missing app or run is reported first even when there
    // is no analysis access. The access is needed from here on for its scores.
    if (!m_analysis) {
        throw MCPToolError(QStringLiteral("The keyword analysis is not available."));
    }
    // The run's scored rows are kept between reads, so an assistant asking again about a run
    // of thousands does not score every search again; any change of the run has them read
    // afresh. Rows out of date while a worker scores them again are not used.
    const std::shared_ptr<RunRows> shared = RunRows::of(run);
    // Holding the rows here keeps them alive after this export. There is one place for them, so
    // exporting another run replaces what was kept.
    m_keptRows = shared;
    // Shared rows are used when they are up to date, or when none exist yet and they have to be
    // read anyway. If rows exist but are out of date, they are read straight from the run for this
    // export.
    QList<KeywordRow> rows =
        shared->isRead() || !shared->hasRows() ? shared->rows() : KeywordRow::rows(*run);
    std::optional<PlanExport> document =
        withPlan ? PlanExporter::build(*app, *run, std::move(rows), m_analysis->scores(),
                                       m_defaults, subtitle)
                 : PlanExporter::buildSearches(*app, *run, std::move(rows), m_analysis->scores());
    // Either builder may return nothing, which is reported as a run without a listing.
    if (!document) {
        throw MCPToolError(QStringLiteral("The analysis for ") + storefront +
                           QStringLiteral(" has no listing; run run_find_keywords again."));
    }
    PlanExport result = std::move(*document);
    co_return result;
}

// Groups the app's rank points by search, orders the searches by their newest rank and gives each
// a short history. The app is not looked up with resolveApp, so one without points gets an empty
// list of searches and not the "No app" error.
JSONValue AppDataSource::rankings(const QString& appId, const QString& storefront,
                                  const std::optional<QString>& search) const {
    // Has to come before points() is read below, which holds what the tracker has loaded.
    m_ranks.load(appId);
    // Points are compared with the lower-cased code, so "US" and "us" give the same answer.
    const QString code = storefront.toLower();
    // Without a search the key stays empty and the points of all searches in the storefront pass.
    const std::optional<QString> key = search ? std::optional(searchKey(*search)) : std::nullopt;
    QMap<QString, QList<RankPoint>> bySearch;
    QStringList order;
    for (const RankPoint& point : m_ranks.points().value(appId)) {
        if (point.storefront != code || (key && point.search != *key)) {
            continue;
        }
        // Each search is noted once, at its first point, so every text in order has a non-empty
        // list in bySearch. The call to first() below relies on that.
        if (!bySearch.contains(point.search)) {
            order.append(point.search);
        }
        bySearch[point.search].append(point);
    }
    struct Row {
        QString search;
        QList<RankPoint> points;
        qint64 latestRank = unrankedOrder;
    };
    QList<Row> rows;
    for (const QString& text : order) {
        const QList<RankPoint>& stored = bySearch[text];
        // The first of the newest day in stored order counts when several share it.
        const RankPoint* latest = &stored.first();
        for (const RankPoint& point : stored) {
            // Strictly later, so among points of the same day the one met first stays.
            if (point.date > latest->date) {
                latest = &point;
            }
        }
        Row row{text, stored, latest->rank.value_or(unrankedOrder)};
        // Stable, so points that share a day keep their stored order.
        std::stable_sort(row.points.begin(), row.points.end(),
                         [](const RankPoint& a, const RankPoint& b) { return a.date < b.date; });
        rows.append(row);
    }
    // With newest ranks 12, none and 3 the order is 3, 12, none, since none counts as 1000. Equal
    // ranks fall back to the search text, which is unique here, so the order does not vary between
    // calls.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.latestRank != b.latestRank) {
            return a.latestRank < b.latestRank;
        }
        return TextForms::codePointLess(a.search, b.search);
    });
    JSONValue::Array searches;
    for (const Row& row : rows) {
        JSONValue::Array history;
        // Keeps the newest points, as the list runs from old to new: of 45 points the copy starts
        // at index 15 and holds 30, while with 10 points the start is held at 0 and all are kept.
        for (const RankPoint& point :
             row.points.mid(std::max<qsizetype>(0, row.points.size() - historyLength))) {
            history.append(pointObject(point));
        }
        searches.append(jsonObject({{"search", row.search},
                                    {"latest", pointObject(row.points.last())},
                                    {"history", history}}));
    }
    return jsonObject(
        {{"storefront", code},
         {"depth", 200},
         {"note", "rank is the position in Apple's first 200 results; null means not in them "
                  "that day."},
         {"searches", searches}});
}

// Joins the competitors saved in the run's meta with the newest chart snapshot of each. Unlike the
// exports, it answers a missing app or run with an "unavailable" object instead of an exception.
JSONValue AppDataSource::competitors(const QString& appId, const QString& storefront) const {
    std::shared_ptr<AnalysisRun> run;
    try {
        run = analysisRun(*resolveApp(appId), storefront);
    } catch (const MCPToolError&) {
        // Either way the assistant learns the one thing it can act on.
        return unavailable(QStringLiteral("No analysis in this storefront."));
    }
    // Loads the snapshots before history() is asked for each competitor in the loop.
    m_market.load(appId);
    const JSONValue entries = run->meta().asObject().value("competitors");
    JSONValue::Array rows;
    for (const JSONValue& entry : entries.asArray()) {
        const JSONValue::Object& fields = entry.asObject();
        const QString id = fields.value("app_id").asString();
        const QList<CompetitorSnapshot> history = m_market.history(appId, storefront, id);
        // The last snapshot is taken as the newest, which relies on history() giving them from old
        // to new. A competitor without snapshots stays in the list with null ranks and a null
        // date.
        const std::optional<CompetitorSnapshot> latest =
            history.isEmpty() ? std::nullopt : std::optional(history.last());
        // JSON has no form for infinity or NaN, so a value that is not finite is given as null,
        // just like a missing one.
        const std::optional<double> sameKind = fields.value("same_kind").doubleValue();
        rows.append(jsonObject(
            {{"app_id", id},
             {"name", fields.value("name").asString()},
             {"same_kind", sameKind && std::isfinite(*sameKind) ? JSONValue(roundedTo2(*sameKind))
                                                                : JSONValue()},
             {"searches_ranked", JSONValue(fields.value("hits").intValue().value_or(0))},
             {"ratings", JSONValue(fields.value("ratings").intValue().value_or(0))},
             {"top_grossing_rank", optionalNumber(latest ? latest->grossingRank : std::nullopt)},
             {"top_free_rank", optionalNumber(latest ? latest->freeRank : std::nullopt)},
             {"snapshot_date", latest ? JSONValue(latest->date) : JSONValue()}}));
    }
    return jsonObject({{"available", true}, {"storefront", storefront}, {"competitors", rows}});
}

// Checks everything that can prevent a start before changing anything: the app, the analysis
// access, a run already under way and the sign-in. Each has its own message, because the assistant
// passes on or acts on the text.
JSONValue AppDataSource::runFindKeywords(const QString& appId, const QString& storefront) {
    const std::shared_ptr<TrackedApp> app = resolveApp(appId);
    if (!m_analysis) {
        throw MCPToolError(QStringLiteral("The analysis did not start. Open Vantora to see why."));
    }
    if (const std::optional<QString> running = m_analysis->runningAppId()) {
        // Stays in the message when the running app is not among the tracked ones.
        QString name = QStringLiteral("another app");
        for (const std::shared_ptr<TrackedApp>& other : trackedApps()) {
            if (other->appId() == *running) {
                name = other->displayName(other->storefront());
                break;
            }
        }
        throw MCPToolError(QStringLiteral("An analysis is already running for ") + name +
                           QStringLiteral(". Vantora runs one at a time; try again when keywords "
                                          "shows analysis.running false."));
    }
    if (!m_analysis->isSignedIn()) {
        throw MCPToolError(QStringLiteral("Sign in to Vantora in the app to find keywords."));
    }
    // Must come before findKeywords, which takes no storefront and analyses the one the app shows.
    // It changes the tracked app itself.
    app->setStorefront(storefront);
    m_analysis->findKeywords(appId);
    // findKeywords returns nothing, so a running app id right after the call is the sign that the
    // analysis started.
    if (!m_analysis->runningAppId()) {
        throw MCPToolError(QStringLiteral("The analysis did not start. Open Vantora to see why."));
    }
    return jsonObject({{"status", "started"},
                       {"app_id", appId},
                       {"storefront", storefront},
                       {"expected_minutes", "2 to 4"},
                       {"next", "Call keywords for this app and storefront in a few minutes; "
                                "analysis.running turns false when it is done."}});
}

void AppDataSource::recordAppliedSubtitle(const QString& appId, const QString& storefront,
                                          const QString& subtitle) {
    // Written to the same defaults that exportOf hands to PlanExporter::build for later plans.
    setAppliedSubtitle(m_defaults, appId, storefront, subtitle);
}

} // namespace vantora
