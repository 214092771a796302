/*
 * Sends publish_draft calls through MCPHost as a client would, then checks the JSON reply together
 * with what the call left in the review request, the publish log and the draft. The fixture seeds
 * one pending draft and gives the tool the same stores, center and token table that the tests
 * hold, so a test can issue a token itself and see the tool accept or refuse it. With no client
 * the center has no connection; connect() supplies one aimed at a local HTTP server, whose GET
 * handler blocks between two latches so that a publish can be held midway.
 */
#include <future>

#include <gtest/gtest.h>

#include "SocketClient.h"
#include "assistant/AppDataSource.h"
#include "assistant/ConfirmationTokens.h"
#include "assistant/MCPHost.h"
#include "assistant/MCPServer.h"
#include "assistant/ToolCatalogue.h"
#include "connect/ASCClient.h"
#include "connect/ASCCredentials.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "plan/MetadataTools.h"
#include "plan/PlanDraft.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "publish/DraftStore.h"
#include "publish/PublishCenter.h"
#include "publish/PublishLogStore.h"
#include "support/FakeHttpServer.h"
#include "support/Latch.h"
#include "support/TestHome.h"
#include "support/WaitUntil.h"
#include "support/TestKeys.h"
#include "tracking/CompetitorTracker.h"
#include "tracking/RankTracker.h"

using namespace vantora;

namespace {

const QDateTime kPublishStart(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// A tool result as the assistant reads it: the answer, or the error's message and details.
struct Reply {
    JSONValue answer;
    bool isError = false;

    JSONValue error() const { return answer.asObject().value("error"); }
    JSONValue details(const char* key) const {
        return answer.asObject().value("details").asObject().value(key);
    }
};

// Parses JSON twice, because the tool's answer travels as a string inside the protocol reply. For
// example {"result":{"content":[{"text":"{\"error\":\"Missing draft_id.\"}"}],"isError":true}}
// gives an answer whose error() is "Missing draft_id.". Only the first content item is read.
Reply parsed(const QByteArray& reply) {
    const JSONValue result = JSONValue::fromJson(reply).asObject().value("result");
    const QString text =
        result.asObject().value("content").asArray().value(0).asObject().value("text").asString();
    return {JSONValue::fromJson(text.toUtf8()), result.asObject().value("isError").asBool()};
}

// One tracked app with a pending en-US draft, the publish center over its stores and the
// publish tool on the real socket. App Store Connect is a fake whose answers wait for the test.
class PublishDraftToolTest : public ::testing::Test {
protected:
    // Members initialise in the order they are declared, and data and center take the stores
    // declared above them. The center gets a lambda rather than the client itself, so a connect()
    // made after construction still takes effect.
    PublishDraftToolTest()
        : store(ModelContainer::inMemory(Schema::current()))
        , ranks(nullptr, test::TestHome::path() + "/ranks")
        , market(nullptr, test::TestHome::path() + "/competitors")
        , defaults(test::TestHome::path() + "/defaults.ini")
        , drafts(test::TestHome::path())
        , log(test::TestHome::path())
        , data(*store, ranks, market, defaults)
        , center(drafts, log, defaults, [this] { return client; }, {})
        , server("1.0")
        , host(server, UserDefaults(test::TestHome::path() + "/host.ini")) {
        ModelContext& context = store->mainContext();
        context.setAutosaveEnabled(false);
        auto app = std::make_shared<TrackedApp>("111", "Timer", "Seller", "us", "", "", "",
                                                std::nullopt);
        app->setLastUsed(kPublishStart);
        context.insert(app);
        const PlanDraft draft = PlanDraft::create(
            "111", "us", "en-US", "Timer", "Focus clock", std::nullopt, "why",
            PlanDraft::Origin::mcp, MetadataTools::validateFields("Timer", "Focus clock",
                                                                  std::nullopt),
            kPublishStart);
        drafts.add(draft);
        // Without braces, as the tool receives it and repeats it in its messages;
        // QUuid::fromString reads this form back.
        draftId = draft.id.toString(QUuid::WithoutBraces);
        // Reports that a request has arrived, then holds it until release opens. The 404 makes the
        // publish end in failure, so no test here completes one.
        fakeASC.handle("GET", "/*", [this](const test::ReceivedRequest&) {
            asked.countDown();
            release.wait();
            return test::FakeAnswer::json(404, R"({"errors":[]})");
        });
        ToolServices services{data, drafts, log};
        services.publish = &center;
        // The tool shares the fixture's tokens, so one issued directly by a test counts as if a
        // preview had handed it out.
        services.tokens = &tokens;
        server.registerTool(*mcpToolTable("publish_draft", services));
        host.start();
    }

    // This body runs before any member is destroyed, so a handler still waiting on release is let
    // go before fakeASC is torn down. A test may have opened the latch already.
    ~PublishDraftToolTest() override { release.countDown(); }

    // Returns only once the reply is in, so it does not suit a request that the test itself has to
    // let finish.
    Reply call(const JSONValue& arguments) {
        const QByteArray line = test::toolCallLine("publish_draft", arguments);
        return parsed(test::whileServing([line] { return test::askHost(line); }));
    }

    void connect() {
        client = std::make_shared<ASCClient>(
            ASCCredentials{ASCKeyKind::team, "issuer-1", "KEY1", test::makeEcKeyPem().trimmed()},
            fakeASC.baseUrl());
    }

    std::unique_ptr<ModelContainer> store;
    RankTracker ranks;
    CompetitorTracker market;
    UserDefaults defaults;
    DraftStore drafts;
    PublishLogStore log;
    AppDataSource data;
    // Null until connect(), which is how a test gets the unconnected state.
    std::shared_ptr<ASCClient> client;
    // Declared before the server so that its threads, which may wait on them, end first.
    test::Latch asked;
    test::Latch release;
    test::FakeHttpServer fakeASC;
    PublishCenter center;
    ConfirmationTokens tokens;
    // The host is built on this server, so it is declared after it and destroyed first.
    MCPServer server;
    MCPHost host;
    QString draftId;
};

// publish.allowMCP is left unset here. Even with confirm and a made-up token the call is no error:
// it asks for a review in the app and logs nothing.
TEST_F(PublishDraftToolTest, OpensTheReviewWhilePublishingThroughTheAssistantIsOff) {
    const Reply reply = call(JSONValue::object(
        {{"draft_id", draftId}, {"confirm", true}, {"confirmation_token", "anything"}}));
    EXPECT_FALSE(reply.isError);
    EXPECT_EQ(reply.answer.asObject().value("status_code"),
              JSONValue("awaiting_confirmation_in_app"));
    EXPECT_EQ(reply.answer.asObject().value("draft_id"), JSONValue(draftId));
    ASSERT_TRUE(center.reviewRequest());
    EXPECT_EQ(center.reviewRequest()->draftId, QUuid::fromString(draftId));
    EXPECT_EQ(center.reviewRequest()->source, PublishSource::mcp);
    EXPECT_EQ(center.reviewRequest()->locales, QStringList{"en-US"});
    EXPECT_TRUE(log.allEntries().isEmpty());
}

TEST_F(PublishDraftToolTest, RefusesWhatNamesNoPendingDraftOrAnotherLocale) {
    defaults.setBoolean("publish.allowMCP", true);
    EXPECT_EQ(call(JSONValue::object({})).error(), JSONValue("Missing draft_id."));
    EXPECT_EQ(call(JSONValue::object({{"draft_id", "nope"}})).error(),
              JSONValue("No draft nope. list_drafts shows the pending ones."));

    // "EN-us" matches the draft's en-US despite its case, so only pt-BR is listed as ineligible.
    // One bad locale refuses the whole call, and no review opens.
    const Reply other = call(JSONValue::object(
        {{"draft_id", draftId}, {"locales", JSONValue::stringArray({"EN-us", "pt-BR"})}}));
    EXPECT_TRUE(other.isError);
    EXPECT_EQ(other.details("status_code"), JSONValue("ineligible_locales"));
    EXPECT_EQ(other.details("eligible_locales"), JSONValue::stringArray({"en-US"}));
    const JSONValue::Array ineligible = other.details("ineligible").asArray();
    ASSERT_EQ(ineligible.size(), 1);
    EXPECT_EQ(ineligible[0].asObject().value("locale"), JSONValue("pt-BR"));
    EXPECT_FALSE(center.reviewRequest());

    drafts.setStatus(QUuid::fromString(draftId), PlanDraft::Status::discarded);
    EXPECT_EQ(call(JSONValue::object({{"draft_id", draftId}})).error(),
              JSONValue("Draft " + draftId +
                        " is discarded; only pending drafts can be published."));
}

TEST_F(PublishDraftToolTest, WritesNothingWithoutAValidTokenOrAConnection) {
    defaults.setBoolean("publish.allowMCP", true);
    const Reply preview = call(JSONValue::object({{"draft_id", draftId}}));
    EXPECT_TRUE(preview.isError);
    EXPECT_EQ(preview.error(), JSONValue("App Store Connect is not connected. Connect a key in "
                                        "Settings → App Store Connect."));

    const QUuid id = QUuid::fromString(draftId);
    const QString hash = drafts.draft(id)->contentHash();
    // The call below names no locales and so stands for the draft's single en-US. A token for the
    // list with en-US twice does not match that.
    const QString forOtherLocales = tokens.issue(id, {"en-US", "en-US"}, hash).token;
    const Reply refused = call(JSONValue::object(
        {{"draft_id", draftId}, {"confirm", true}, {"confirmation_token", forOtherLocales}}));
    EXPECT_EQ(refused.details("status_code"), JSONValue("refused_otherLocales"));
    // The mismatched attempt used the token up, so the same token is now unknown rather than
    // issued for other locales.
    const Reply spent = call(JSONValue::object(
        {{"draft_id", draftId}, {"confirm", true}, {"confirmation_token", forOtherLocales}}));
    EXPECT_EQ(spent.details("status_code"), JSONValue("refused_unknown"));
    EXPECT_TRUE(log.allEntries().isEmpty());

    // A matching token gets past the token check, and the publish then fails for want of a client.
    // That attempt is logged, with an empty version, and the draft stays pending.
    const QString token = tokens.issue(id, {"en-US"}, hash).token;
    const Reply failed = call(JSONValue::object(
        {{"draft_id", draftId}, {"confirm", true}, {"confirmation_token", token}}));
    EXPECT_TRUE(failed.isError);
    EXPECT_EQ(failed.details("status"), JSONValue("failed"));
    ASSERT_EQ(log.allEntries().size(), 1);
    EXPECT_EQ(log.allEntries()[0].version, QString());
    EXPECT_EQ(drafts.draft(id)->status, PlanDraft::Status::pending);
}

TEST_F(PublishDraftToolTest, RefusesASecondWriteOfTheSameDraftWhileTheFirstRuns) {
    defaults.setBoolean("publish.allowMCP", true);
    connect();
    const QUuid id = QUuid::fromString(draftId);
    const QString hash = drafts.draft(id)->contentHash();
    const QByteArray first = test::toolCallLine(
        "publish_draft",
        JSONValue::object({{"draft_id", draftId},
                           {"confirm", true},
                           {"confirmation_token", tokens.issue(id, {"en-US"}, hash).token}}));
    // Runs on its own thread because the reply cannot come before release opens, which happens
    // further down.
    std::future<QByteArray> writing = std::async(std::launch::async, [first] {
        return test::askHost(first);
    });
    // Once the fake server has been asked, the first write is surely under way.
    ASSERT_TRUE(test::waitUntil([this] { return asked.isOpen(); }));
    ASSERT_TRUE(center.isWriting(id));

    // Carries a fresh, valid token, so the refusal can only come from the write in progress.
    const Reply second = call(JSONValue::object(
        {{"draft_id", draftId},
         {"confirm", true},
         {"confirmation_token", tokens.issue(id, {"en-US"}, hash).token}}));
    EXPECT_TRUE(second.isError);
    EXPECT_EQ(second.details("status_code"), JSONValue("already_publishing"));

    release.countDown();
    // Polls without blocking in get(), which then returns at once.
    ASSERT_TRUE(test::waitUntil([&writing] {
        return writing.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
    }));
    EXPECT_TRUE(parsed(writing.get()).isError);
    // Only the first attempt is logged, and its failure also clears the writing mark.
    EXPECT_EQ(log.allEntries().size(), 1);
    EXPECT_FALSE(center.isWriting(id));
}

} // namespace
