/*
 * Builds the Plan of one app and run by three routes and requires the same JSON from each. The
 * states come from a table; a fixture is set up for the state, then the fill setting and any
 * applied subtitle are written to the services' defaults. After that PlanModel::build gives the
 * page's model, PlanExporter::build the exported document, and a get_plan call to the MCP server
 * the assistant's answer. The settings have to be stored before the first of these builds, because
 * a later change would reach some routes and not others.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QJsonDocument>
#include <QJsonObject>

#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "assistant/MCPServer.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/TrackedApp.h"
#include "plan/AppliedSubtitles.h"
#include "plan/FillKeywordField.h"
#include "plan/KeywordRow.h"
#include "model/JSONValue.h"
#include "platform/TextForms.h"
#include "publish/PlanExport.h"
#include "publish/PlanExporter.h"
#include "publish/StoreScores.h"
#include "support/RunTask.h"
#include "support/ui/PlanRunFixture.h"
#include "ui/plan/PlanModel.h"

namespace vantora {
namespace {

// Rounds the fit to one decimal, so 0.84 becomes 8.4, then 8, then 0.8. The JSON objects are
// compared exactly, so an unrounded fit on this side would differ from a rounded one on the other.
QList<PlanExport::Suggestion> suggestionsOf(const QList<PlanSuggestion>& suggestions) {
    QList<PlanExport::Suggestion> result;
    for (const PlanSuggestion& suggestion : suggestions) {
        result.append({suggestion.text, std::round(suggestion.fit * 10) / 10, suggestion.why,
                       suggestion.alreadyThere});
    }
    return result;
}

// The Plan as the page shows it, in the members the document carries.
QJsonObject screenPlan(const PlanModel& model) {
    PlanExport::Plan plan;
    plan.title = model.planTitle;
    plan.subtitle = model.planSubtitle;
    plan.keywordField = model.plan.pack.field;
    // Counts graphemes instead of taking the QString's size, which counts UTF-16 units and would
    // be larger for some characters.
    plan.keywordFieldLength = TextForms::graphemeCount(model.plan.pack.field);
    plan.keywordFieldWords = model.plan.pack.words;
    plan.titleSuggestions = suggestionsOf(model.plan.titleSuggestions);
    plan.subtitleSuggestions = suggestionsOf(model.plan.subtitleSuggestions);
    for (const SubtitleAdvisor::Proposal& proposal : model.proposals) {
        plan.subtitleProposals.append({proposal.text, proposal.covers});
    }
    return plan.toJson();
}

// The "plan" member of the assistant's get_plan answer.
QJsonObject assistantPlan(AppServices& services, const QString& appId) {
    const QByteArray line =
        JSONValue::object({{"jsonrpc", "2.0"},
                           {"id", 1},
                           {"method", "tools/call"},
                           {"params", JSONValue::object({{"name", "get_plan"},
                                                         {"arguments", JSONValue::object(
                                                                           {{"app", appId},
                                                                            {"storefront", "us"}})}})}})
            .toJson();
    const std::optional<QByteArray> reply =
        test::runTask(services.mcpServer().handle(QString::fromUtf8(line)));
    // Without a reply there is nothing to dereference; the empty object lets the caller's
    // comparison report the failure.
    if (!reply) {
        return {};
    }
    const QJsonObject result = QJsonDocument::fromJson(*reply).object().value("result").toObject();
    const QString text =
        result.value("content").toArray().at(0).toObject().value("text").toString();
    return QJsonDocument::fromJson(text.toUtf8()).object().value("plan").toObject();
}

// One table of states of an app and its run: in each, the page, the exported document and the
// assistant show one and the same Plan.
TEST(PlanSameEverywhereTest, ThePageTheExportAndTheAssistantShowOnePlan) {
    struct Case {
        const char* name;
        bool fill;
        bool live;
        // Searches ticked on top of the run's own ticks.
        QStringList ticked;
        // The subtitle the user applied to the Plan, if any.
        QString applied = {};
    };
    // The first four rows run through the combinations of fill and live listing; the last two keep
    // both on and add ticks or an applied subtitle.
    const QList<Case> cases{
        {"fill on, no live listing", true, false, {}},
        {"fill off, no live listing", false, false, {}},
        {"fill on, live field first", true, true, {}},
        {"fill off, live listing", false, true, {}},
        {"more searches ticked", true, true,
         {QStringLiteral("mood journal"), QStringLiteral("morning routine for students")}},
        {"subtitle applied", true, true, {}, QStringLiteral("Streak Counter & Daily Reminders")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test::PlanRunFixture fixture;
        if (test.live) {
            fixture.addSnapshot(QStringLiteral("en-US"), QStringLiteral("Daily Habit Tracker"),
                                QStringLiteral("streak,goal,routine,mood"), QStringLiteral("2.0"),
                                true);
        }
        const auto run = fixture.addRun(QStringLiteral("us"), test::PlanRunFixture::habitSearches());
        // Adds ticks by exact text and clears none, so the run's own ticks stay as addRun left
        // them.
        for (const auto& result : run->keywords()) {
            if (test.ticked.contains(result->text())) {
                result->setSelected(true);
            }
        }
        AppServices& services = *fixture.services;
        setFillKeywordField(services.defaults(), test.fill);
        if (!test.applied.isEmpty()) {
            setAppliedSubtitle(services.defaults(), fixture.app->appId(), QStringLiteral("us"),
                               test.applied);
        }

        // The lookup passed last answers without a value for whatever search it is asked about.
        const PlanModel model =
            PlanModel::build(*fixture.app, *run, KeywordRow::rows(*run), services.defaults(), {},
                             [](const QString&) { return std::optional<qint64>(); });
        ASSERT_TRUE(model.hasListing);
        EXPECT_EQ(model.fill, test.fill);
        const QJsonObject onScreen = screenPlan(model);

        AnalysisSession& session = services.analysis();
        const std::optional<PlanExport> document = PlanExporter::build(
            *fixture.app, *run, StoreScores(session.ranks(), session.popularity(), session.searchTops()),
            services.defaults());
        ASSERT_TRUE(document);
        // QJsonObject equality compares members and values whatever their order, so a member that
        // one route leaves out fails here as well.
        EXPECT_EQ(document->plan.toJson(), onScreen);
        EXPECT_EQ(assistantPlan(services, fixture.app->appId()), onScreen);
        // Filling is what puts searches into a field nobody ticked anything for.
        EXPECT_EQ(onScreen.value("keyword_field").toString().isEmpty(), !test.fill);
        if (!test.applied.isEmpty()) {
            // Agreement alone would also hold if the three routes ignored the applied subtitle
            // together, so its text is checked too.
            EXPECT_EQ(onScreen.value("subtitle").toString(), test.applied);
        }
    }
}

} // namespace
} // namespace vantora
