/*
 * Asks the assistant's tools real questions over the socket and compares their JSON answers with a
 * small, fixed set of data. The fixture fills in-memory models and stores under the test home,
 * puts fakes in place of the analysis and the reports, registers the tools and prompts on a server
 * and starts the host. A test then sends a tool call, reads back the parsed answer, and may look
 * at what the fakes and callbacks recorded. Many expected values are derived from the fixture's
 * data, so a change there moves results in several tests. Storefront and number arguments are also
 * tested directly, without the fixture.
 */
#include <cstdio>

#include <unistd.h>

#include <QUuid>

#include <gtest/gtest.h>

#include "SocketClient.h"
#include "appstore/AppInfoStore.h"
#include "assistant/AnalysisAccess.h"
#include "assistant/AppDataSource.h"
#include "assistant/MCPHost.h"
#include "assistant/MCPServer.h"
#include "assistant/MCPSocket.h"
#include "assistant/MetadataOption.h"
#include "assistant/MetadataPrompts.h"
#include "assistant/ReportsAccess.h"
#include "assistant/ToolArguments.h"
#include "assistant/ToolCatalogue.h"
#include "connect/PublishLogEntry.h"
#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/ListingSnapshot.h"
#include "model/Schema.h"
#include "model/ScoredKeyword.h"
#include "model/TrackedApp.h"
#include "platform/FileWriting.h"
#include "platform/ManualClock.h"
#include "platform/OwnFileSaves.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "plan/MetadataTools.h"
#include "publish/DraftStore.h"
#include "publish/PlanScores.h"
#include "publish/PublishLogStore.h"
#include "publish/ReviewRequest.h"
#include "plan/AppliedSubtitles.h"
#include "support/TestHome.h"
#include "tracking/CompetitorTracker.h"
#include "tracking/RankTracker.h"

using namespace vantora;

namespace {

// The moment the fixture's dates are counted from: runs, snapshots, drafts and the logged write
// sit on it or a few days or seconds away.
const QDateTime T0(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// The last-used time decides the place in list_apps, which answers the newest first.
std::shared_ptr<TrackedApp> addApp(ModelContext& context, const QString& id, const QString& name,
                                   const QDateTime& lastUsed) {
    auto app = std::make_shared<TrackedApp>(id, name, "Seller", "us", "", "", "", std::nullopt);
    app->setLastUsed(lastUsed);
    context.insert(app);
    return app;
}

// With the default meta a run has a date and a storefront but no listing and no competitors. That
// is enough for the storefront to count as analyzed, while get_plan on such a run answers that the
// analysis has no listing.
void addRun(TrackedApp& app, const QString& storefront, const QDateTime& createdAt,
            const QByteArray& meta = "{}") {
    auto run = std::make_shared<AnalysisRun>();
    run->setMetaJSON(meta);
    run->setId(QUuid::createUuid());
    run->setCreatedAt(createdAt);
    run->setStorefront(storefront);
    app.appendRun(run);
}

// An empty rank stands for a day on which the search was looked up and the app had no position;
// the tools answer it as a null rank, not as a missing day.
RankPoint point(const QString& date, const QString& storefront, const QString& search,
                std::optional<qint64> rank) {
    return RankPoint{date, storefront, search, rank};
}

// Intent is the one judgment the callers vary. Realism and kind are the same for both keywords, so
// intent is what puts "timer" at 0.9 ahead of "focus clock" at 0.5.
ScoredKeyword judged(const char* text, double intent) {
    ScoredKeyword keyword;
    keyword.id = QUuid::createUuid();
    keyword.candidate.text = text;
    keyword.candidate.source = "M";
    keyword.judgment.intent = intent;
    keyword.judgment.realism = 3;
    keyword.judgment.kind = "generic_category";
    return keyword;
}

// Scores for "timer" only; the look-ups are still running and may run a step while waited for.
class FakeAnalysis : public AnalysisAccess, public PlanScores {
public:
    // The fake is its own score table, so one object answers both the questions about the analysis
    // and those about scores.
    const PlanScores& scores() const override { return *this; }
    // Runs the test's hook in the middle of a tool call, at the point where a tool waits for its
    // look-ups. Tests use it to remove an app that the tool has already resolved.
    QCoro::Task<void> prepareLookups(QString, QString) override {
        if (duringLookups) {
            duringLookups();
        }
        co_return;
    }
    // Answers at once whatever the time limit, so no test waits for scores; the answers built on
    // it are expected to say still_looking_up true.
    QCoro::Task<bool> awaitScores(QString, QString, double) override { co_return true; }
    JSONValue analysisStatus(const QString&) const override {
        return JSONValue::object({{"running", false}});
    }
    std::optional<QString> runningAppId() const override { return running; }
    bool isSignedIn() const override { return signedIn; }
    // With starts off the request is swallowed and runningAppId stays empty. That is how a test
    // brings about the answer that the analysis did not start, since this method has no result to
    // report a failure with.
    void findKeywords(const QString& appId) override {
        if (starts) {
            running = appId;
        }
    }

    // One search with a score and the rest without lets a test see both a number and a null in the
    // same answer.
    std::optional<qint64> popularity(const QString&, const QString& key) const override {
        return key == u"timer" ? std::optional<qint64>(40) : std::nullopt;
    }
    std::optional<qint64> difficulty(const QString&, const QString&) const override {
        return std::nullopt;
    }
    std::optional<qint64> chance(const QString&, const QString&, const QString&,
                                 std::optional<qint64>, double) const override {
        return std::nullopt;
    }
    std::optional<qint64> trackedRank(const QString&, const QString&,
                                      const QString&) const override {
        return std::nullopt;
    }
    QStringList topResultIds(const QString&, const QString&) const override { return {}; }
    AppInfoStore& appInfo() const override { return infos; }
    QStringList followedSearches(const TrackedApp&, const QString&) const override {
        return {"timer", "clock"};
    }

    std::function<void()> duringLookups;
    // Without a client: tests mark the ids they ask about as in flight, so nothing is fetched.
    mutable AppInfoStore infos{nullptr};
    // Set by findKeywords and not cleared by the fake, so after one successful start the app
    // counts as running until the test ends.
    std::optional<QString> running;
    bool signedIn = true;
    bool starts = true;
};

// Reports for app 222 only: a week and a quarter of performance, and a month of revenue.
class FakeReports : public ReportsAccess {
public:
    bool isConnected() const override { return true; }
    // Loads nothing and just notes the app, which lets tests check how often and for which app a
    // tool asked for the file.
    void loadPerformanceFile(const QString& appId) override { loaded.append(appId); }
    std::optional<PerformanceReport> performanceReport(const QString& appId,
                                                       PerformancePeriod period) override {
        if (!serves(appId, period)) {
            return std::nullopt;
        }
        PerformanceReport report;
        report.period = period;
        // The window opens on 1 February but the data starts on the 3rd, and the performance test
        // expects partial to be true for it.
        report.window = {"2026-02-01", "2026-02-07", 7};
        report.firstDate = "2026-02-03";
        report.lastDate = "2026-02-07";
        // Chosen to give a fraction that needs rounding: 1 first download and 1 redownload make 2
        // downloads from 3 impressions, a conversion of 0.6667. The proceeds of 2.005 must come
        // out as 2.01.
        report.total.search.impressions = 3;
        report.total.search.firstDownloads = 1;
        report.total.search.redownloads = 1;
        report.total.search.proceeds = 2.005;
        // Five rows more than the performance answer gives, which is cut to 15.
        for (int index = 0; index < 20; ++index) {
            StorefrontPerformance row;
            row.territory = QString::number(index);
            report.storefronts.append(row);
        }
        return report;
    }
    std::optional<FinanceReport> financeReport(const QString& appId,
                                               PerformancePeriod period) override {
        if (!serves(appId, period)) {
            return std::nullopt;
        }
        FinanceReport report;
        // 21 days of January and 7 of February, both ends included, make the 28 days stated.
        report.window = {"2026-01-11", "2026-02-07", 28};
        report.proceeds = 10.125;
        report.mrr = 4.5;
        // The three counts differ so that mixed-up columns would show: the answer must read paid
        // 3, cancelling 1 and trials 2. The two empty amounts at the end have to reach the
        // assistant as null, not as zero.
        report.products = {
            ProductSummary{"Pro", "1 month", 3, 1, 2, 0, std::nullopt, std::nullopt}};
        report.territories = {{"us", 7.777, 2}};
        return report;
    }

    // Notes the period asked for; only app 222 has reports.
    bool serves(const QString& appId, PerformancePeriod period) {
        // Noted before the app is looked at, so periods asked for app 111 are recorded too,
        // although it gets no report.
        asked.append(qint64(period));
        return appId == "222";
    }

    // Two days of App Store search in the US around the listing write of 1 March, and one row
    // found elsewhere that must not count.
    QList<DailyMetric> dailyMetrics(const QString& appId) const override {
        if (appId != "111") {
            return {};
        }
        DailyMetric before{{.date = "2026-02-25", .territory = "us",
                            .source = DiscoverySource::search},
                           {.impressions = 10, .pageViews = 4, .firstDownloads = 2}};
        // A copy with more impressions and the same 2 downloads, so the conversion drops from
        // 2/10, 0.2, to 2/30, 0.0667.
        DailyMetric after = before;
        after.date = "2026-03-05";
        after.impressions = 30;
        // Has the day and counts of the search row after the write and differs in its source
        // alone; the 30 impressions the impact test expects are those of the search row.
        DailyMetric browsing = after;
        browsing.source = DiscoverySource::browse;
        return {before, after, browsing};
    }

    // Both lists grow in call order and are compared whole, so an extra, missing or reordered
    // request fails the test.
    QStringList loaded;
    QList<qint64> asked;
};

// A program with two tracked apps, their analyses, ranks, drafts and one write, serving the
// whole catalogue on the real socket.
class DataToolsTest : public ::testing::Test {
protected:
    // The order of the steps matters at both ends. The models, fakes and stores are filled before
    // a tool is registered, and the host starts last, when the catalogue it serves is complete.
    // Paths lie under the test home, so the user's own files are not touched.
    DataToolsTest()
        : store(ModelContainer::inMemory(Schema::current()))
        , ranks(nullptr, test::TestHome::path() + "/ranks")
        , market(nullptr, test::TestHome::path() + "/competitors")
        , defaults(test::TestHome::path() + "/defaults.ini")
        , drafts(test::TestHome::path())
        , log(test::TestHome::path())
        , data(*store, ranks, market, defaults)
        , server("1.0")
        , host(server, UserDefaults(test::TestHome::path() + "/host.ini")) {
        ModelContext& context = store->mainContext();
        // Keeps the context from saving on its own while the fixture and the tests change models.
        context.setAutosaveEnabled(false);
        auto timer = addApp(context, "111", "Timer", T0);
        // Used a day later than Timer, so it comes first in list_apps and in the error texts that
        // name both apps.
        auto pro = addApp(context, "222", "Timer Pro", T0.addDays(1));
        addJudgedRun(*pro);
        data.setAnalysis(&analysis);
        data.setReports(&reports);
        // The newest us run carries the competitors. The similarity 0.8349 shows the rounding to
        // 0.83, and the second app's null must stay null. The older us run below checks that a
        // storefront is listed once among the analyzed ones.
        addRun(*timer, "us", T0,
               R"({"competitors":[{"app_id":"900","name":"Clocky","same_kind":0.8349,"hits":4,)"
               R"("ratings":120},{"app_id":"901","name":"Alarmo","same_kind":null,"hits":1,)"
               R"("ratings":0}]})");
        addRun(*timer, "gb", T0.addDays(-1));
        addRun(*timer, "us", T0.addDays(-2));
        timer->setAscConnected(true);
        timer->setPrimaryLocale("en-US");
        // Two live locales for Timer, which is also marked as connected; both appear in its
        // live_locales.
        for (const char* locale : {"en-US", "pt-BR"}) {
            timer->appendSnapshot(std::make_shared<ListingSnapshot>(
                T0, locale, "Timer", "", "", "", "", "1.0", "READY_FOR_SALE", true));
        }
        // Timer Pro has a live listing too but is left unconnected: list_apps is expected to show
        // no live locales for it, and change_impact to ask for the connection.
        pro->appendSnapshot(std::make_shared<ListingSnapshot>(T0, "en-US", "Timer Pro", "", "", "",
                                                              "", "1.0", "READY_FOR_SALE", true));

        QList<RankPoint> points;
        // One rank a day, equal to the day's number: day 1 is 2 January and day 45 is 15 February.
        // That is 15 more than the 30 entries a history may hold, so the answer has to begin with
        // day 16, 17 January, at rank 16.
        for (int day = 1; day <= 45; ++day) {
            points.append(
                point(QDate(2026, 1, 1).addDays(day).toString(Qt::ISODate), "us", "timer", day));
        }
        // The us ranks cover a better place than that of "timer" and two searches without one. The
        // gb row repeats "clock" with another rank, so an answer that mixed storefronts would show
        // 1 in place of 3.
        points.append(point("2026-02-20", "us", "clock", 3));
        points.append(point("2026-02-21", "us", "alarm", std::nullopt));
        points.append(point("2026-02-21", "us", "stopwatch", std::nullopt));
        points.append(point("2026-02-21", "gb", "clock", 1));
        ranks.setPoints({{"111", points}});
        CompetitorSnapshot older;
        older.date = "2026-02-01";
        older.storefront = "us";
        older.appId = "900";
        older.freeRank = 40;
        // The copy keeps the app and storefront and changes the day and the ranks.
        CompetitorSnapshot newer = older;
        newer.date = "2026-02-02";
        newer.freeRank = 12;
        newer.grossingRank = 80;
        // The newer snapshot stands first, so a reader that took the last in the list as the
        // latest would answer rank 40 where 12 is expected.
        market.setSnapshots({{"111", {newer, older}}});

        // Created one second apart so that newest first has a definite meaning. The fields are
        // validated as they are saved, which gives the drafts their status of valid.
        for (int index = 0; index < 3; ++index) {
            drafts.add(PlanDraft::create(
                "111", "us", "en-US", "Timer", "Focus clock", std::nullopt, "why",
                PlanDraft::Origin::mcp,
                MetadataTools::validateFields("Timer", "Focus clock", std::nullopt),
                T0.addSecs(index)));
        }
        // Leaves two pending drafts, the number list_apps must give. The list test expects one
        // from 12:00:02 as the newest, so the draft discarded here has to be an older one.
        drafts.setStatus(drafts.drafts().first().id, PlanDraft::Status::discarded);

        PublishLogEntry entry;
        // A fixed id, since the history test compares it as text; it is written in lower case here
        // and answered in capitals.
        entry.id = QUuid::fromString(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
        entry.date = T0;
        entry.appId = "111";
        entry.appName = "Timer";
        entry.version = "1.1";
        entry.source = PublishSource::mcp;
        // The value before the write, "Old", differs from the empty subtitle in the snapshot on
        // purpose of telling the two sources apart: the history shows "Old", while change_impact
        // shows the empty one.
        entry.locales = {{"en-US", {{MetadataField::subtitle, "Old", "New/er"}}, true, {}}};
        log.append(entry);

        // Both callbacks are given, so the tools that depend on them can be served as well.
        // Instead of opening a window they append to lists that the tests read.
        for (const QString& name : mcpToolOrder()) {
            const auto openReview = [this](const ReviewRequest& request) {
                reviews.append(request);
            };
            const auto present = [this](const MetadataTools::OptionsPresentation& shown) {
                presentations.append(shown);
            };
            // The table answers nothing for a tool it cannot serve with what it was given, and
            // such a tool is left unregistered.
            if (std::optional<MCPTool> tool =
                    mcpToolTable(name, {data, drafts, log, openReview, present})) {
                server.registerTool(*tool);
            }
        }
        for (const MCPPrompt& prompt : MetadataTools::metadataPrompts()) {
            server.registerPrompt(prompt);
        }
        host.start();
    }

    // Gives the app a run with a full listing and two judged keywords, which get_plan and keywords
    // need. The bare runs of addRun would make get_plan fail.
    void addJudgedRun(TrackedApp& app) {
        AnalysisResults results;
        results.listing.appId = app.appId();
        results.listing.country = "us";
        results.listing.name = "Timer Pro";
        // The three weights add up to 1.
        results.weights = Weights{0.55, 0.30, 0.15};
        results.judge = "kelo:kelo-latest";
        results.generatedAt = T0;
        auto run = std::make_shared<AnalysisRun>(results);
        // The run and its results are put into the context before they are linked to each other
        // and to the app.
        store->mainContext().insert(run);
        for (const ScoredKeyword& keyword : {judged("timer", 0.9), judged("focus clock", 0.5)}) {
            auto result = std::make_shared<KeywordResult>(keyword);
            store->mainContext().insert(result);
            run->appendKeyword(result);
        }
        app.appendRun(run);
        // Kept so that a test can change a keyword behind the tools' back and read again.
        judgedRun = run;
    }

    // The tool's answer as the assistant reads it from the socket.
    JSONValue call(const QString& tool, const JSONValue& arguments, bool* isError = nullptr) {
        const QByteArray line = test::toolCallLine(tool, arguments);
        // The host lives in this same process, so it has to go on being served while the client
        // waits for its reply. The lambda takes the line by value and therefore does not depend on
        // this call's locals.
        const QByteArray reply = test::whileServing([line] { return test::askHost(line); });
        const JSONValue result = JSONValue::fromJson(reply).asObject().value("result");
        // Written on each call that passes the pointer, so a test can reuse one flag without
        // resetting it. Callers that leave it out still get the error object as the answer.
        if (isError) {
            *isError = result.asObject().value("isError").asBool();
        }
        // The answer is packed twice: the reply's result holds a list of contents, and the text of
        // the first one is itself JSON, which is parsed again below.
        const QString text = result.asObject()
                                 .value("content")
                                 .asArray()
                                 .value(0)
                                 .asObject()
                                 .value("text")
                                 .asString();
        return JSONValue::fromJson(text.toUtf8());
    }

    // Members are built in the order of declaration and destroyed in reverse. The data source is
    // built on the store, trackers and defaults and keeps to the two fakes set on it, and the host
    // is built on the server, so they must stay below what they depend on.
    std::unique_ptr<ModelContainer> store;
    std::shared_ptr<AnalysisRun> judgedRun;
    FakeAnalysis analysis;
    FakeReports reports;
    RankTracker ranks;
    CompetitorTracker market;
    UserDefaults defaults;
    DraftStore drafts;
    PublishLogStore log;
    AppDataSource data;
    MCPServer server;
    MCPHost host;
    // Filled by the review callback. An empty list after a refused call shows that nothing was put
    // in front of the user.
    QList<ReviewRequest> reviews;
    QList<MetadataTools::OptionsPresentation> presentations;
};

TEST_F(DataToolsTest, OffersTheToolsItCanServeInCatalogueOrder) {
    QStringList offered;
    for (const QString& name : mcpToolOrder()) {
        // Without the two callbacks, apply_subtitle and present_options must be left out, while
        // the other tools keep their catalogue order.
        if (const std::optional<MCPTool> tool = mcpToolTable(name, {data, drafts, log})) {
            EXPECT_EQ(tool->name, name);
            offered.append(name);
        }
    }
    EXPECT_EQ(offered,
              (QStringList{"list_apps", "keywords", "get_plan", "keyword_rankings", "performance",
                           "revenue", "change_impact", "competitors", "get_metadata_context",
                           "list_drafts", "get_publish_history", "preview_subtitle",
                           "run_find_keywords", "export_plan", "validate_metadata",
                           "propose_plan_draft"}));
    // The empty fourth member is the review callback: present_options can do without it and needs
    // just the last one. The check after it shows the reverse for apply_subtitle.
    EXPECT_TRUE(mcpToolTable("present_options", {data, drafts, log, {}, [](const auto&) {
                                                 }}));
    EXPECT_TRUE(mcpToolTable("apply_subtitle", {data, drafts, log, [](const auto&) {
                                                }}));
    // Tool names are matched with their case.
    EXPECT_EQ(mcpToolTable("List_apps", {data, drafts, log}), std::nullopt);
    // A source on which no analysis was set cannot serve keywords, so the tool is withheld instead
    // of failing when it is called.
    AppDataSource bare(*store, ranks, market, defaults);
    EXPECT_EQ(mcpToolTable("keywords", {bare, drafts, log}), std::nullopt);
}

TEST_F(DataToolsTest, ListsTheAppsNewestFirstWithTheirPendingDrafts) {
    const JSONValue answer = call("list_apps", JSONValue::object({}));
    // Pending drafts of Timer are 2 because one of its three was discarded. The storefronts of its
    // three runs, us, gb and us, shrink to two and come sorted.
    const JSONValue expected = JSONValue::fromJson(R"({"apps":[
        {"app_id":"222","name":"Timer Pro","storefront":"us","analyzed_storefronts":["us"],
         "connected_to_app_store_connect":false,"primary_locale":"","live_locales":[],
         "pending_drafts":0},
        {"app_id":"111","name":"Timer","storefront":"us","analyzed_storefronts":["gb","us"],
         "connected_to_app_store_connect":true,"primary_locale":"en-US",
         "live_locales":["en-US","pt-BR"],"pending_drafts":2}]})");
    EXPECT_EQ(answer, expected) << answer.toJson().toStdString();
}

TEST_F(DataToolsTest, AnswersRankHistoryBestLatestRankFirst) {
    const JSONValue answer = call("keyword_rankings", JSONValue::object({{"app", "111"}}));
    const JSONValue::Object& object = answer.asObject();
    EXPECT_EQ(object.value("storefront"), JSONValue("us"));
    EXPECT_EQ(object.value("depth"), JSONValue(200));
    QStringList order;
    for (const JSONValue& row : object.value("searches").asArray()) {
        order.append(row.asObject().value("search").asString());
    }
    // Rank 3 comes before rank 45, and searches whose latest rank is null go last, not first as
    // they would if null counted as zero.
    EXPECT_EQ(order, (QStringList{"clock", "timer", "alarm", "stopwatch"}));
    const JSONValue::Object timer = object.value("searches").asArray().at(1).asObject();
    EXPECT_EQ(timer.value("history").asArray().size(), 30);
    EXPECT_EQ(timer.value("history").asArray().first(),
              JSONValue::fromJson(R"({"date":"2026-01-17","rank":16})"));
    EXPECT_EQ(timer.value("latest"), JSONValue::fromJson(R"({"date":"2026-02-15","rank":45})"));
    EXPECT_EQ(object.value("searches").asArray().at(2).asObject().value("latest"),
              JSONValue::fromJson(R"({"date":"2026-02-21","rank":null})"));

    // Loosely written arguments must still fit: the app by its name in another case, the
    // storefront with spaces and capitals, and the search with extra spaces and a storefront
    // suffix after the dot. The gb history must then hold the single gb row.
    const JSONValue one =
        call("keyword_rankings",
             JSONValue::object(
                 {{"app", "timer"}, {"storefront", " GB "}, {"search", "  Clock \u00b7 gb"}}));
    EXPECT_EQ(one.asObject().value("searches"),
              JSONValue::fromJson(R"([{"search":"clock","latest":{"date":"2026-02-21","rank":1},
                                       "history":[{"date":"2026-02-21","rank":1}]}])"));
}

TEST_F(DataToolsTest, AnswersThePlanAndItsJudgedKeywords) {
    const JSONValue keywords = call("keywords", JSONValue::object({{"app", "Timer Pro"}}));
    const JSONValue::Object& answer = keywords.asObject();
    EXPECT_EQ(answer.value("schema_version"), JSONValue(1));
    EXPECT_EQ(answer.value("storefront"), JSONValue("us"));
    EXPECT_EQ(answer.value("judged_at"), JSONValue("2026-03-01T12:00:00Z"));
    EXPECT_EQ(answer.value("still_looking_up"), JSONValue(true));
    EXPECT_EQ(answer.value("analysis"), JSONValue::fromJson(R"({"running":false})"));
    EXPECT_EQ(answer.value("app").asObject().value("id"), JSONValue("222"));
    const JSONValue::Array list = answer.value("keywords").asArray();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).asObject().value("search"), JSONValue("timer"));
    // The fake scores "timer" and nothing else, so the second search has to show null, which tells
    // the assistant that the popularity is unknown, not zero.
    EXPECT_EQ(list.at(0).asObject().value("popularity"), JSONValue(40));
    EXPECT_EQ(list.at(1).asObject().value("popularity"), JSONValue());

    const JSONValue plan = call("get_plan", JSONValue::object({{"app", "222"}}));
    EXPECT_EQ(plan.asObject().value("schema_version"), JSONValue(1));
    // The searches and the app are the Plan document's own, though the answer builds no Plan.
    EXPECT_EQ(answer.value("keywords"), plan.asObject().value("keywords"));
    EXPECT_EQ(answer.value("app"), plan.asObject().value("app"));
    EXPECT_EQ(plan.asObject().value("plan").asObject().value("title"), JSONValue("Timer Pro"));
    // The same document, written at its own moment.
    const auto undated = [](const JSONValue& document) {
        // Works on a copy, and drops the one member that differs between two documents made at
        // different moments, so the rest can be compared whole.
        JSONValue::Object members = document.asObject();
        members.remove("generated_at");
        return JSONValue(members);
    };
    // The format is accepted in capitals too.
    EXPECT_EQ(undated(call("export_plan", JSONValue::object({{"app", "222"}, {"format", "JSON"}}))),
              undated(plan));

    bool isError = false;
    // No app is named, yet the complaint is about the format, so the format is checked before the
    // app.
    EXPECT_EQ(call("export_plan", JSONValue::object({{"format", "csv"}}), &isError),
              JSONValue::fromJson(R"({"error":"Only format json is supported."})"));
    EXPECT_TRUE(isError);
    // Timer has us runs, but they were made without a listing, which is a different answer from
    // having no run at all, as in the next call for de.
    EXPECT_EQ(
        call("get_plan", JSONValue::object({{"app", "111"}}), &isError),
        JSONValue::fromJson(
            R"({"error":"The analysis for us has no listing; run run_find_keywords again."})"));
    EXPECT_EQ(call("get_plan", JSONValue::object({{"app", "111"}, {"storefront", "de"}})),
              JSONValue::fromJson(R"({"error":"Timer has no analysis in the Germany storefront )"
                                  R"((de). Analyzed storefronts: gb, us. Or run run_find_keywords )"
                                  R"(for de."})"));
}

// The scored rows are kept from one read to the next; a change of the run's searches between
// two reads is in the second answer.
TEST_F(DataToolsTest, AReadAfterASearchChangedAnswersTheChange) {
    // Turns each row into its search plus a mark when ticked, so one list comparison covers order
    // and ticks together.
    const auto read = [this] {
        QStringList lines;
        const JSONValue answer = call("keywords", JSONValue::object({{"app", "222"}}));
        const JSONValue::Array keywords = answer.asObject().value("keywords").asArray();
        for (const JSONValue& keyword : keywords) {
            const JSONValue::Object& fields = keyword.asObject();
            lines.append(fields.value("search").asString() +
                         (fields.value("ticked").asBool() ? QStringLiteral(" ticked") : QString()));
        }
        return lines;
    };
    ASSERT_EQ(read(), (QStringList{"timer", "focus clock"}));
    const std::shared_ptr<KeywordResult> clock = judgedRun->keywords().at(1);
    ASSERT_EQ(clock->text(), QStringLiteral("focus clock"));
    // Raises "focus clock" from 0.5 to 1.0, above the 0.9 of "timer", so the order has to change.
    // A kept result that missed the edit would still answer the old order.
    clock->setIntent(1.0);
    clock->setSerpFit(1.0);
    // Flipped instead of set, so the tick changes whatever the default was; the expected text is
    // then taken from the new value.
    clock->setSelected(!clock->selected());
    const QString ticked = clock->selected() ? QStringLiteral(" ticked") : QString();
    EXPECT_EQ(read(), (QStringList{QStringLiteral("focus clock") + ticked, "timer"}));
}

TEST_F(DataToolsTest, GivesTheMetadataContextWithRulesAndDrafts) {
    const JSONValue context =
        call("get_metadata_context", JSONValue::object({{"app", "222"}, {"locale", "en-US"}}));
    const JSONValue::Object& answer = context.asObject();
    EXPECT_EQ(answer.value("locale"), JSONValue("en-US"));
    EXPECT_EQ(answer.value("storefront"), JSONValue("us"));
    EXPECT_EQ(answer.value("still_looking_up"), JSONValue(true));
    // The fixture's drafts belong to app 111, so an empty list here also shows that drafts do not
    // leak from one app to another.
    EXPECT_EQ(answer.value("pending_drafts"), JSONValue(JSONValue::Array()));
    EXPECT_EQ(answer.value("rules").asObject().value("rules").asArray().size(), 7);
    EXPECT_EQ(answer.value("keywords").asArray().size(), 2);
}

TEST_F(DataToolsTest, SavesDraftsCheckedAgainstTheTarget) {
    // The subtitle repeats a word of the app's name, Timer Pro. Breaking a rule does not stop the
    // draft from being saved: the answer carries the failed validation and a note about it. The
    // spaces around subtitle and rationale are gone when the draft is read back.
    const JSONValue saved = call(
        "propose_plan_draft",
        JSONValue::object({{"app", "222"}, {"subtitle", " Timer helper "}, {"rationale", " x "}}));
    const JSONValue::Object& answer = saved.asObject();
    EXPECT_EQ(answer.value("saved"), JSONValue(true));
    EXPECT_EQ(answer.value("locale"), JSONValue("en-US"));
    EXPECT_EQ(answer.value("validation").asObject().value("valid"), JSONValue(false));
    EXPECT_TRUE(answer.value("note").asString().startsWith("Saved, but it breaks the rules above"));
    const JSONValue::Array drafts = call("list_drafts", JSONValue::object({{"app", "222"}}))
                                        .asObject()
                                        .value("drafts")
                                        .asArray();
    ASSERT_EQ(drafts.size(), 1);
    EXPECT_EQ(drafts.first().asObject().value("draft_id"), answer.value("draft_id"));
    EXPECT_EQ(drafts.first().asObject().value("subtitle"), JSONValue("Timer helper"));
    EXPECT_EQ(drafts.first().asObject().value("rationale"), JSONValue("x"));
    EXPECT_EQ(drafts.first().asObject().value("validation_status"), JSONValue("invalid"));

    // An app without an analysis there still gets its draft, checked on its own fields.
    const JSONValue plain =
        call("propose_plan_draft",
             JSONValue::object({{"app", "111"}, {"storefront", "de"}, {"keywords", "uhr,wecker"}}));
    // No locale was given, so it is derived from the storefront: de becomes de-DE.
    EXPECT_EQ(plain.asObject().value("locale"), JSONValue("de-DE"));
    EXPECT_EQ(plain.asObject().value("note"),
              JSONValue("Saved in Vantora as a pending draft. Nothing was written to App Store "
                        "Connect."));

    bool isError = false;
    // A field of blanks counts as not given, which leaves this draft with nothing to save.
    EXPECT_EQ(
        call("propose_plan_draft", JSONValue::object({{"app", "222"}, {"name", " "}}), &isError),
        JSONValue::fromJson(R"({"error":"Give at least one of name, subtitle and keywords."})"));
    EXPECT_TRUE(isError);

    // The same subtitle sent as an option fails here as well, so checking first and saving later
    // give the same verdict.
    const JSONValue checked =
        call("validate_metadata",
             JSONValue::fromJson(R"({"app":"222","options":[{"subtitle":"Timer helper"}]})"));
    EXPECT_EQ(checked.asObject().value("valid"), JSONValue(false));
}

TEST_F(DataToolsTest, ADraftTheDiskCannotTakeIsAnErrorWithTheReasonAndWrittenLater) {
    // Taken before the disk fills up, as the failed save must leave the file byte for byte as it
    // was.
    const QByteArray before = readWholeFile(drafts.path()).value_or(QByteArray());
    // Held by a pointer so that the full disk can be ended in the middle of the test, before the
    // retry.
    auto full = std::make_unique<FullDiskForTesting>(test::TestHome::path());
    bool isError = false;
    const JSONValue refused = call(
        "propose_plan_draft",
        JSONValue::object({{"app", "111"}, {"storefront", "de"}, {"keywords", "uhr,wecker"}}),
        &isError);
    // The call is an error although the draft is kept in memory; the text must say so, or the
    // assistant would propose the same draft again.
    EXPECT_TRUE(isError);
    EXPECT_EQ(refused.asObject().value("error"),
              JSONValue("The draft could not be saved: No space left on device. Vantora keeps it "
                        "while it is open and saves it as soon as saving works again. Nothing "
                        "was written to App Store Connect."));
    EXPECT_EQ(readWholeFile(drafts.path()), before);
    // Failures are kept by file path, so the entry for the drafts can be looked up here and its
    // removal checked after the retry.
    EXPECT_EQ(OwnFileSaves::shared().failures().value(drafts.path()),
              "Vantora could not save its changes to drafts.json: No space left on device.");

    // Kept in memory, it is written once the disk takes it again.
    full.reset();
    OwnFileSaves::shared().retry();
    EXPECT_FALSE(OwnFileSaves::shared().failures().contains(drafts.path()));
    // A new store reads the file itself and not the memory of the first one: two drafts from the
    // fixture and the refused one make 3.
    EXPECT_EQ(DraftStore(test::TestHome::path()).pending("111").size(), 3);
}

TEST_F(DataToolsTest, PreviewsAndAppliesASubtitle) {
    bool isError = false;
    // A blank subtitle is refused before the missing app is noticed.
    EXPECT_EQ(call("preview_subtitle", JSONValue::object({{"subtitle", "  "}}), &isError),
              JSONValue::fromJson(R"({"error":"Give the subtitle."})"));
    EXPECT_TRUE(isError);

    const JSONValue preview = call(
        "preview_subtitle", JSONValue::object({{"app", "222"}, {"subtitle", " Focus clock "}}));
    const JSONValue::Object& body = preview.asObject();
    EXPECT_EQ(body.size(), 14);
    EXPECT_EQ(body.value("subtitle"), JSONValue("Focus clock"));
    EXPECT_EQ(body.value("subtitle_length"), JSONValue(11));
    EXPECT_EQ(body.value("locale"), JSONValue("en-US"));
    // Today the name Timer Pro covers "timer", one of the two searches. Adding "Focus clock" gains
    // "focus clock" and loses nothing.
    EXPECT_EQ(body.value("searches_covered_today"), JSONValue(1));
    EXPECT_EQ(body.value("gained"), JSONValue::fromJson(R"(["focus clock"])"));
    EXPECT_EQ(body.value("lost"), JSONValue(JSONValue::Array()));
    EXPECT_EQ(body.value("validation").asObject().value("valid"), JSONValue(true));

    // The subtitle has 33 characters, over the limit of 30. A refused call must leave no trace, so
    // both the reviews and the stored subtitles are checked to be empty afterwards.
    const JSONValue refused =
        call("apply_subtitle",
             JSONValue::object({{"app", "222"}, {"subtitle", "A subtitle far longer than thirty"}}),
             &isError);
    EXPECT_TRUE(isError);
    EXPECT_TRUE(refused.asObject().value("error").asString().startsWith("Nothing was applied"));
    EXPECT_EQ(refused.asObject().value("details").asObject().value("status_code"),
              JSONValue("invalid_subtitle"));
    EXPECT_TRUE(reviews.isEmpty());
    EXPECT_TRUE(appliedSubtitles(defaults).isEmpty());

    const JSONValue applied =
        call("apply_subtitle", JSONValue::object({{"app", "222"}, {"subtitle", "Focus clock"}}));
    EXPECT_EQ(applied.asObject().value("status"), JSONValue("applied_in_vantora"));
    // Applied subtitles are stored by app id and storefront, joined by a bar.
    EXPECT_EQ(appliedSubtitles(defaults), (QMap<QString, QString>{{"222|us", "Focus clock"}}));
    // Asserted, not just expected, because the lines below read the first review and then look
    // inside its optional plan change.
    ASSERT_EQ(reviews.size(), 1);
    EXPECT_EQ(reviews.first().appId, "222");
    EXPECT_EQ(reviews.first().source, PublishSource::mcp);
    ASSERT_TRUE(reviews.first().planChange);
    EXPECT_EQ(reviews.first().planChange->subtitle, "Focus clock");
    EXPECT_EQ(reviews.first().planChange->locale, "en-US");
}

TEST_F(DataToolsTest, StartsOneKeywordAnalysisAtATime) {
    // Gives just the error text of a start; it is a null value when the start went well.
    const auto start = [this](bool* isError) {
        return call("run_find_keywords", JSONValue::object({{"app", "111"}, {"storefront", "BR"}}),
                    isError)
            .asObject()
            .value("error");
    };
    bool isError = false;
    analysis.signedIn = false;
    // The two refusals are brought about one at a time by the fake's flags, each set back before
    // the next step.
    EXPECT_EQ(start(&isError), JSONValue("Sign in to Vantora in the app to find keywords."));
    analysis.signedIn = true;
    analysis.starts = false;
    EXPECT_EQ(start(&isError), JSONValue("The analysis did not start. Open Vantora to see why."));
    analysis.starts = true;

    // The flag may still hold the true of the refused calls before; this call overwrites it.
    const JSONValue started = call(
        "run_find_keywords", JSONValue::object({{"app", "111"}, {"storefront", "BR"}}), &isError);
    EXPECT_FALSE(isError);
    EXPECT_EQ(started.asObject().value("status"), JSONValue("started"));
    EXPECT_EQ(started.asObject().value("storefront"), JSONValue("br"));
    EXPECT_EQ(started.asObject().value("expected_minutes"), JSONValue("2 to 4"));
    // Starting an analysis for another storefront also moves the app to it: Timer was created with
    // us and is now at br.
    EXPECT_EQ(data.resolveApp("111")->storefront(), "br");
    // The fake still counts Timer as running, so a second start is refused even for the same app
    // and storefront.
    EXPECT_EQ(start(&isError),
              JSONValue("An analysis is already running for Timer. Vantora runs one at a time; "
                        "try again when keywords shows analysis.running false."));
    EXPECT_TRUE(isError);
}

TEST_F(DataToolsTest, ShowsOptionsOnlyWhenEveryOnePassesTheRules) {
    bool isError = false;
    JSONValue::Array six;
    // One option over the limit of five. They are valid in themselves and name no app, so the
    // count is what the call must complain about.
    for (int index = 0; index < 6; ++index) {
        six.append(JSONValue::object({{"subtitle", "Focus"}}));
    }
    EXPECT_EQ(call("present_options", JSONValue::object({{"options", six}}), &isError),
              JSONValue::fromJson(R"({"error":"Send at most 5 options."})"));

    // Option 1 is fine, option 2 is too long and option 3 has a space after its comma. One bad
    // option holds back the whole set, yet the details list all three so that the assistant can
    // send a complete new set.
    const JSONValue refused =
        call("present_options", JSONValue::fromJson(R"({"app":"222","options":[{"subtitle":"Focus"},
            {"subtitle":"A subtitle far longer than the store allows"},{"keywords":"a, b"}]})"),
             &isError);
    EXPECT_TRUE(isError);
    EXPECT_EQ(refused.asObject().value("error"),
              JSONValue("Nothing was shown: option 2, option 3 break the rules. Fix the issues "
                        "listed per option and call present_options again with all the options."));
    const JSONValue::Object details = refused.asObject().value("details").asObject();
    EXPECT_EQ(details.value("status_code"), JSONValue("invalid_options"));
    EXPECT_EQ(details.value("options").asArray().size(), 3);
    EXPECT_TRUE(presentations.isEmpty());

    const JSONValue shown = call(
        "present_options",
        JSONValue::fromJson(R"({"app":"222","options":[{"subtitle":" Focus ","why":"deep"}]})"),
        &isError);
    EXPECT_FALSE(isError);
    const JSONValue::Object& answer = shown.asObject();
    EXPECT_EQ(answer.value("status"), JSONValue("shown_in_vantora"));
    EXPECT_EQ(answer.value("publishable_locales"), JSONValue::fromJson(R"(["en-US"])"));
    EXPECT_TRUE(answer.value("message").asString().startsWith(
        "Vantora is showing the 1 option for en-US next to the live listing."));
    ASSERT_EQ(presentations.size(), 1);
    // The answer gives the id without braces and in capitals, so the presentation's own id is
    // brought to that form before comparing.
    EXPECT_EQ(presentations.first().id.toString(QUuid::WithoutBraces).toUpper(),
              answer.value("presentation_id").asString());
    EXPECT_EQ(presentations.first().options.first().subtitle, "Focus");
    EXPECT_EQ(presentations.first().options.first().why, "deep");
}

TEST_F(DataToolsTest, RefusesAPlanWhoseAppWentWhileItsScoresWereLookedUp) {
    // The app goes away after the tool has resolved it and while it waits for look-ups. The tool
    // must find out that the app is gone when it resumes, and answer with an error instead of a
    // plan.
    analysis.duringLookups = [this] {
        store->mainContext().remove(data.resolveApp("222"));
    };
    bool isError = false;
    EXPECT_EQ(call("get_plan", JSONValue::object({{"app", "222"}}), &isError),
              JSONValue::fromJson(R"({"error":"No app 222 in Vantora."})"));
    EXPECT_TRUE(isError);
}

TEST_F(DataToolsTest, SavesNoDraftForAnAppThatWentWhileItsPlanWasBuilt) {
    analysis.duringLookups = [this] {
        store->mainContext().remove(data.resolveApp("222"));
    };
    bool isError = false;
    EXPECT_EQ(
        call("propose_plan_draft", JSONValue::object({{"app", "222"}, {"name", "Tick"}}), &isError),
        JSONValue::fromJson(R"({"error":"No app 222 in Vantora."})"));
    EXPECT_TRUE(isError);
    // The error alone would not be enough: a draft saved for a removed app would stay behind in
    // the store, so the store is checked too.
    EXPECT_TRUE(drafts.pending("222").isEmpty());
}

TEST_F(DataToolsTest, AnswersPerformanceAndRevenueOverTheNearestPeriod) {
    // The days come as text. 59 is 31 away from both 28 and 90, and such a tie goes to the shorter
    // period.
    const JSONValue performance =
        call("performance", JSONValue::object({{"app", "222"}, {"days", "59"}}));
    const JSONValue::Object& answer = performance.asObject();
    EXPECT_EQ(answer.value("period_days"), JSONValue(28));
    EXPECT_EQ(answer.value("partial"), JSONValue(true));
    // Cut down from the 20 rows of the fake.
    EXPECT_EQ(answer.value("storefronts").asArray().size(), 15);
    EXPECT_EQ(answer.value("total").asObject().value("search"), JSONValue::fromJson(R"({
        "impressions":3,"product_page_views":0,"downloads":2,"first_downloads":1,
        "redownloads":1,"conversion":0.6667,"proceeds":2.01,"purchases":0,"trial_starts":0,
        "trial_conversions":0})"));
    // The fake fills in the search part of the total alone, so here there are no impressions to
    // divide by and the conversion is null instead of zero.
    EXPECT_EQ(answer.value("total").asObject().value("all").asObject().value("conversion"),
              JSONValue());

    // Without days the period is 28. Amounts are rounded to cents: 10.125 becomes 10.13 and 7.777
    // becomes 7.78.
    EXPECT_EQ(call("revenue", JSONValue::object({{"app", "222"}})), JSONValue::fromJson(R"({
        "available":true,"period_days":28,"window":{"start":"2026-01-11","end":"2026-02-07"},
        "proceeds":10.13,"sales":0,"purchases":0,"mrr":4.5,"previous_mrr":null,
        "products":[{"product":"Pro","duration":"1 month","paid":3,"trials":2,"cancelling":1,
                     "mrr":null}],
        "top_storefronts":[{"storefront":"us","proceeds":7.78,"purchases":2}]})"));
    EXPECT_EQ(call("performance", JSONValue::object({{"app", "111"}, {"days", 7.9}})),
              JSONValue::fromJson(R"({"available":false,"reason":"No App Store Connect )"
                                  R"(analytics for this app yet. Apple produces reports a day or )"
                                  R"(two after Vantora asks for them."})"));
    // The answer is not looked at; the call is made for the period it asks for, 365 for 1000 days,
    // which the next check reads from the fake.
    call("revenue", JSONValue::object({{"app", "111"}, {"days", 1000}}));
    EXPECT_EQ(reports.asked, (QList<qint64>{28, 28, 7, 365}));
    EXPECT_EQ(reports.loaded, (QStringList{"222", "222", "111", "111"}));

    struct Case {
        qint64 days;
        qint64 period;
    };
    // The pairs stand on both sides of each midpoint: 17 is 10 from 7 and 11 from 28, so it goes
    // to 7, and 18 goes to 28. Likewise 227 is 137 from 90 and 138 from 365. A negative number
    // falls to the shortest period.
    for (const Case& c : {Case{-5, 7}, Case{17, 7}, Case{18, 28}, Case{59, 28}, Case{60, 90},
                          Case{227, 90}, Case{228, 365}}) {
        EXPECT_EQ(qint64(AppDataSource::nearestPeriod(c.days)), c.period) << c.days;
    }
}

TEST_F(DataToolsTest, AnswersCompetitorsWithTheirLatestChartPositions) {
    // Clocky gets the ranks of its newer snapshot, from 2 February. Alarmo has no snapshot, so its
    // ranks and date are null but it is still listed.
    EXPECT_EQ(call("competitors", JSONValue::object({{"app", "111"}})), JSONValue::fromJson(R"({
        "available":true,"storefront":"us","competitors":[
        {"app_id":"900","name":"Clocky","same_kind":0.83,"searches_ranked":4,"ratings":120,
         "top_grossing_rank":80,"top_free_rank":12,"snapshot_date":"2026-02-02"},
        {"app_id":"901","name":"Alarmo","same_kind":null,"searches_ranked":1,"ratings":0,
         "top_grossing_rank":null,"top_free_rank":null,"snapshot_date":null}]})"));
    const JSONValue missing =
        JSONValue::fromJson(R"({"available":false,"reason":"No analysis in this storefront."})");
    // Neither app has a run in the storefront asked for, and both get the same reason.
    EXPECT_EQ(call("competitors", JSONValue::object({{"app", "111"}, {"storefront", "de"}})),
              missing);
    EXPECT_EQ(call("competitors", JSONValue::object({{"app", "222"}, {"storefront", "gb"}})),
              missing);
}

TEST_F(DataToolsTest, AnswersTheLastListingChangeWithTrafficAndRanksAroundIt) {
    // Nine days after the write, which is before the results day of 15 March, so results_ready
    // must be false.
    ManualClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC));
    Clock::setCurrent(&clock);
    analysis.infos.setInFlight({"111", "222"});
    const JSONValue answer = call("change_impact", JSONValue::object({{"app", "111"}}));
    // The current clock is a pointer to a local of this test, so it has to be taken back before
    // the test returns. It is done before the checks, as the answer has already been made.
    Clock::setCurrent(nullptr);
    // The listing before comes from the snapshot, and the one after is that listing with the
    // logged subtitle and version laid over it. Ranks before are the last ones ahead of 1 March, 3
    // and 45. No rank is dated later, so the ranks after and the places gained are null. The 4
    // days before match the span from the first metric on 25 February to the 28th.
    EXPECT_EQ(answer, JSONValue::fromJson(R"({
        "available":true,
        "change":{"day":"2026-03-01","locale":"en-US","fields":["subtitle"],
                  "dated_by":"write_from_vantora",
                  "before":{"title":"Timer","subtitle":"","keywords":"","version":"1.0"},
                  "after":{"title":"Timer","subtitle":"New/er","keywords":"","version":"1.1"}},
        "results_ready":false,"results_day":"2026-03-15",
        "search_traffic_per_day":{
            "before":{"conversion":0.2,"downloads":2,"first_downloads":2,"impressions":10,
                      "proceeds":0,"product_page_views":4,"purchases":0,"redownloads":0,
                      "trial_conversions":0,"trial_starts":0},
            "before_days":4,
            "after":{"conversion":0.0667,"downloads":2,"first_downloads":2,"impressions":30,
                     "proceeds":0,"product_page_views":4,"purchases":0,"redownloads":0,
                     "trial_conversions":0,"trial_starts":0},
            "after_days":2},
        "searches":[
            {"search":"clock","coverage_before":"not covered","coverage_after":"not covered",
             "rank_before":3,"rank_after":null,"places_gained":null},
            {"search":"timer","coverage_before":"title","coverage_after":"title",
             "rank_before":45,"rank_after":null,"places_gained":null}]})"))
        << answer.toJson().toStdString();
    EXPECT_EQ(reports.loaded, QStringList{"111"});

    EXPECT_EQ(call("change_impact", JSONValue::object({{"app", "222"}})),
              JSONValue::fromJson(R"({"available":false,
                  "reason":"Connect App Store Connect so Vantora can see listing changes."})"));
    // An app removed while the call waited on the main thread is answered, not thrown.
    EXPECT_EQ(data.listingChanges("999", "us", log),
              JSONValue::fromJson(R"({"available":false,"reason":"No such app."})"));
}

// Checks that a bad app or storefront gives an error text the assistant can act on: the matching
// or available apps with their ids, or the form a storefront must have.
TEST_F(DataToolsTest, RefusesArgumentsThatNameNoAppOrNoStorefront) {
    struct Case {
        JSONValue arguments;
        const char* error;
    };
    // A number is not taken as an app id, even though 111 exists. "time" is part of both names and
    // stays ambiguous, "clock" is part of neither, and "pro" finds one app, which lets its two
    // cases reach the storefront check.
    const Case cases[] = {
        {JSONValue::object({}), "Missing app."},
        {JSONValue::object({{"app", 111}}), "Missing app."},
        {JSONValue::object({{"app", "time"}}),
         "\u201ctime\u201d matches several apps: Timer Pro (222), Timer (111). Use the app id."},
        {JSONValue::object({{"app", "clock"}}),
         "No app matches \u201cclock\u201d. Apps in Vantora: Timer Pro (222), Timer (111)."},
        {JSONValue::object({{"app", "pro"}, {"storefront", "usa"}}),
         "storefront is a two-letter App Store country code such as us or br."},
        {JSONValue::object({{"app", "pro"}, {"storefront", "../"}}),
         "storefront is a two-letter App Store country code such as us or br."},
    };
    for (const Case& c : cases) {
        bool isError = false;
        const JSONValue answer = call("keyword_rankings", c.arguments, &isError);
        EXPECT_TRUE(isError);
        // The expected texts hold curly quotes, so they are read as UTF-8.
        EXPECT_EQ(answer.asObject().value("error").asString(), QString::fromUtf8(c.error));
    }
}

TEST_F(DataToolsTest, ListsPendingDraftsAndWrites) {
    // "Timer" is also part of "Timer Pro", but an exact name wins over a partial match, so this is
    // not the ambiguity error.
    const JSONValue drafts = call("list_drafts", JSONValue::object({{"app", "Timer"}}));
    const JSONValue::Array list = drafts.asObject().value("drafts").asArray();
    ASSERT_EQ(list.size(), 2);
    const JSONValue::Object newest = list.first().asObject();
    EXPECT_EQ(newest.value("created_at"), JSONValue("2026-03-01T12:00:02Z"));
    EXPECT_EQ(newest.value("validation_status"), JSONValue("valid"));
    // The draft was made without keywords, which must be answered as null.
    EXPECT_EQ(newest.value("keywords"), JSONValue());
    EXPECT_EQ(newest.value("origin"), JSONValue("mcp"));
    EXPECT_EQ(newest.size(), 14);
    EXPECT_EQ(call("list_drafts", JSONValue::object({{"app", "Timer Pro"}})),
              JSONValue::fromJson(R"({"drafts":[]})"));

    const JSONValue history = call("get_publish_history", JSONValue::object({}));
    const JSONValue::Object entry =
        history.asObject().value("entries").asArray().value(0).asObject();
    EXPECT_EQ(entry.value("app_id"), JSONValue("111"));
    EXPECT_EQ(entry.value("confirmed_in"), JSONValue("app"));
    EXPECT_EQ(entry.value("id"), JSONValue("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    EXPECT_EQ(entry.value("locales").asArray().value(0).asObject().value("fields"),
              JSONValue::fromJson(R"([{"field":"subtitle","before":"Old","after":"New/er"}])"));
    // A limit of zero is taken at its word and gives an empty list, not the default number of
    // entries.
    EXPECT_EQ(call("get_publish_history", JSONValue::object({{"limit", 0}})),
              JSONValue::fromJson(R"({"entries":[]})"));
    EXPECT_EQ(call("get_publish_history", JSONValue::object({{"app", "Timer Pro"}})),
              JSONValue::fromJson(R"({"entries":[]})"));
}

TEST_F(DataToolsTest, ValidatesFieldsAndOptions) {
    // Both fields count 12 characters, the space after the comma included, and the subtitle, which
    // was not sent, has no count.
    const JSONValue fields =
        call("validate_metadata",
             JSONValue::object({{"name", "Timer timers"}, {"keywords", "clock, alarm"}}));
    EXPECT_EQ(fields.asObject().value("valid"), JSONValue(false));
    EXPECT_EQ(fields.asObject().value("counts"),
              JSONValue::fromJson(R"({"name":12,"keywords":12})"));
    // With no fields there is nothing to break a rule, so the answer is valid, unlike
    // propose_plan_draft, which demands at least one field.
    EXPECT_EQ(call("validate_metadata", JSONValue::object({})).asObject().value("valid"),
              JSONValue(true));

    const JSONValue options = call(
        "validate_metadata",
        JSONValue::fromJson(
            R"({"options":[{"name":" Timer "},{"subtitle":"A subtitle far longer than the store allows"}]})"));
    EXPECT_EQ(options.asObject().value("valid"), JSONValue(false));
    const JSONValue::Array list = options.asObject().value("options").asArray();
    ASSERT_EQ(list.size(), 2);
    // Counted after trimming: " Timer " has 5 characters, not 7. Options are numbered from 1 in
    // the answer, so the second entry says 2.
    EXPECT_EQ(list.at(0).asObject().value("counts"), JSONValue::fromJson(R"({"name":5})"));
    EXPECT_EQ(list.at(1).asObject().value("option"), JSONValue(2));

    bool isError = false;
    // A reason alone does not make an option. The whole call fails, and the usable first option
    // gets no verdict either.
    const JSONValue refused =
        call("validate_metadata", JSONValue::fromJson(R"({"options":[{"name":"A"},{"why":"x"}]})"),
             &isError);
    EXPECT_TRUE(isError);
    EXPECT_EQ(refused,
              JSONValue::fromJson(R"({"error":"Option 2 has no name, subtitle or keywords."})"));
}

// Run by CTest with the program's path: the official SDK client starts "Vantora --mcp", which
// reaches this test's host through the socket in the test's home.
TEST_F(DataToolsTest, AnswersTheOfficialSdkClient) {
    const QByteArray program = qgetenv("VANTORA_PROGRAM");
    const QByteArray script = qgetenv("VANTORA_MCP_SDK_SCRIPT");
    // Either variable missing means the test was started by hand, so it is skipped instead of
    // reported as a failure.
    if (program.isEmpty() || script.isEmpty()) {
        GTEST_SKIP() << "started without the program and the SDK script";
    }
    // Error output is joined to the normal output, so a warning or a stack trace lands in the text
    // that is compared and printed.
    const QByteArray command = "node '" + script + "' '" + program + "' 2>&1";
    // The script blocks until the program has talked to this test's host, so it runs inside
    // whileServing. Both returns build the same pair of an int and a byte array, as the lambda's
    // deduced result type requires.
    const auto [status, output] = test::whileServing([command] {
        QByteArray text;
        FILE* pipe = ::popen(command.constData(), "r");
        if (!pipe) {
            return std::pair{-1, text};
        }
        char block[4096];
        // A count of zero, at the end of the output or on a read error, ends the loop; just the
        // bytes read are appended, as the block has no terminator.
        while (const size_t count = std::fread(block, 1, sizeof block, pipe)) {
            text.append(block, qsizetype(count));
        }
        // Closing the pipe waits for the script and gives its exit status, so zero means that it
        // ended normally without an error.
        return std::pair{::pclose(pipe), text};
    });
    EXPECT_EQ(status, 0) << output.toStdString();
    // Compared exactly, so a script that succeeds but prints something more still fails the test.
    EXPECT_EQ(output.toStdString(), "ok\n");
}

TEST(ToolArgumentsTest, ResolvesTheStorefrontFromTheArguments) {
    MCPAppSummary app;
    app.storefront = "gb";
    app.analyzedStorefronts = {"br", "us"};
    app.liveLocales = {"en-US", "pt-BR"};
    app.primaryLocale = "en-US";
    struct Case {
        JSONValue arguments;
        const char* storefront;
    };
    // An explicit storefront beats the locale, as the third case shows, and is trimmed and put in
    // lower case. A locale alone leads to its country, even to de, which was not analyzed. With
    // neither, the app's own gb is used.
    const Case cases[] = {
        {JSONValue::object({}), "gb"},
        {JSONValue::object({{"storefront", "BR"}}), "br"},
        {JSONValue::object({{"storefront", " us\n"}, {"locale", "pt-BR"}}), "us"},
        {JSONValue::object({{"locale", "pt-BR"}}), "br"},
        {JSONValue::object({{"locale", "en-US"}}), "us"},
        {JSONValue::object({{"locale", "de-DE"}}), "de"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveStorefront(c.arguments, app), c.storefront)
            << c.arguments.toJson().toStdString();
    }
    // The three numbers are the default, the lowest and the highest value. Text holding a number
    // is read, 7.9 loses its fraction, and 1e300, too large for an integer, gives the default 28
    // instead of the upper limit 365.
    EXPECT_EQ(intArgument(JSONValue::object({{"days", "90"}}), "days", 7, 1, 365), 90);
    EXPECT_EQ(intArgument(JSONValue::object({{"days", 7.9}}), "days", 28, 1, 365), 7);
    EXPECT_EQ(intArgument(JSONValue::object({{"days", 1e300}}), "days", 28, 1, 365), 28);
    EXPECT_EQ(intArgument(JSONValue(), "days", 28, 1, 365), 28);
}

} // namespace
namespace vantora {
// Shows answers as JSON text when a comparison fails.
void PrintTo(const JSONValue& value, std::ostream* out) {
    *out << value.toJson().toStdString();
}
} // namespace vantora
