/*
 * Sets up the world the publish tests run in: a fake server, a client aimed at it, stores in a
 * folder of their own, a publish center over them and one tracked app. A test builds a request
 * with planRequest or draftRequest and hands it to makeModel, whose model works through the shared
 * center. The center asks the fixture for its client and reports refreshed apps back into a list,
 * so a test can cut the connection or check refreshes through plain members. Results arrive
 * through the event loop, which waitForPublish turns.
 */
#include "PublishFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUuid>

#include "model/AnalysisRun.h"
#include "model/Listing.h"
#include "model/ListingSnapshot.h"
#include "plan/MetadataTools.h"
#include "platform/JsonWriter.h"
#include "support/TestHome.h"
#include "support/TestKeys.h"

namespace vantora::test {

namespace {

// Takes the id by value so that it lives in the coroutine's own frame; the list is a bare pointer
// and must outlive the task. QCoro tasks start at the call, so the id is in the list before the
// caller gets the task back.
QCoro::Task<void> fixtureNoteRefresh(QStringList* refreshed, QString appId) {
    refreshed->append(appId);
    // This keyword is what makes the function a coroutine; without it a task would have to be
    // built and returned by hand.
    co_return;
}

void fixtureSnapshot(TrackedApp& app, const QString& locale, const QString& subtitle,
                     const QString& keywords) {
    app.appendSnapshot(std::make_shared<ListingSnapshot>(
        QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC), locale, QStringLiteral("Tidewell"),
        subtitle, keywords, QStringLiteral("About"), QString(), QStringLiteral("1.0"),
        QStringLiteral("READY_FOR_SALE"), true));
}

// The run matters for its storefront: the Plans the models see come from the lambda in makeModel,
// not from the metadata here, which stays an empty object.
void fixtureRun(TrackedApp& app, const QString& storefront) {
    auto run = std::make_shared<AnalysisRun>();
    run->setId(QUuid::createUuid());
    run->setCreatedAt(QDateTime(QDate(2026, 1, 6), QTime(9, 0), Qt::UTC));
    run->setStorefront(storefront);
    run->setJudge(QStringLiteral("kelo:model"));
    run->setMetaJSON("{}");
    Listing listing;
    listing.appId = QStringLiteral("9");
    listing.country = storefront;
    listing.name = QStringLiteral("Tidewell");
    run->setListingJSON(JsonWriter::write(listing.toJson()));
    app.appendRun(run);
}

} // namespace

bool waitForPublish(const std::function<bool()>& condition) {
    QElapsedTimer bound;
    bound.start();
    // The condition is tested before the clock, so one that already holds returns true without
    // turning the loop, and one met during the last turn still counts.
    while (!condition()) {
        if (bound.elapsed() > 20000) {
            return false;
        }
        // Handles pending events for up to 20 ms and returns sooner when there are none, so the
        // loop polls instead of blocking.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Members are built in the order the header declares them: the server must come before the client
// that needs its address, and the folder before the three stores whose paths start with it. The
// random folder name keeps one test's files from the next.
PublishFixture::PublishFixture()
    : client(std::make_shared<ASCClient>(
          ASCCredentials{ASCKeyKind::team, QStringLiteral("issuer-1"), QStringLiteral("KEY1"),
                         makeEcKeyPem().trimmed()},
          server.baseUrl()))
    , folder(TestHome::path() + "/publish-" + QUuid::createUuid().toString(QUuid::WithoutBraces))
    , drafts(folder + "/drafts")
    , log(folder + "/log")
    , defaults(folder + "/defaults.ini") {
    account.standard();
    server.answer("PATCH", "/v1/appStoreVersionLocalizations/*", FakeAnswer::json(200, "{}"));
    server.answer("PATCH", "/v1/appInfoLocalizations/*", FakeAnswer::json(200, "{}"));
    // The flag is read at each call, so a test that clears it makes the center lose its client
    // from then on. The center is declared after the stores and the refreshed list, and so is
    // destroyed before them.
    center = std::make_unique<PublishCenter>(
        drafts, log, defaults, [this] { return connected ? client : nullptr; },
        [this](QString appId) { return fixtureNoteRefresh(&refreshed, std::move(appId)); });
    app = std::make_shared<TrackedApp>(QStringLiteral("9"), QStringLiteral("Tidewell"),
                                       QStringLiteral("Harbor Labs"), QStringLiteral("us"),
                                       QStringLiteral("Tide tables"), QStringLiteral("Tides"),
                                       QStringLiteral("https://apps.apple.com/app/id9"),
                                       std::nullopt);
    app->setAscConnected(true);
    // The live texts decide what counts as a change: the Plan's "moon,sea,harbor" differs from
    // "moon,sea" here, while its subtitle "Tides" is the live one.
    fixtureSnapshot(*app, QStringLiteral("en-US"), QStringLiteral("Tides"),
                    QStringLiteral("moon,sea"));
    fixtureSnapshot(*app, QStringLiteral("de-DE"), QStringLiteral("Gezeiten"),
                    QStringLiteral("gezeiten"));
    // There is no run for Japan, which leaves the "ja" that planRequest asks for as the locale
    // without an analysis.
    fixtureRun(*app, QStringLiteral("us"));
    fixtureRun(*app, QStringLiteral("de"));
}

PublishFixture::~PublishFixture() = default;

ReviewRequest PublishFixture::planRequest(PublishSource source) const {
    ReviewRequest request;
    request.id = QUuid::createUuid();
    request.appId = QStringLiteral("9");
    request.source = source;
    // The two empty values are the title and the subtitle, so the Plan's change proposes keywords
    // alone.
    request.planChange = LocaleChange{QStringLiteral("en-US"), std::nullopt, std::nullopt,
                                      QStringLiteral("moon,sea,harbor"), QStringLiteral("en-US")};
    request.locales = QStringList{QStringLiteral("de-DE"), QStringLiteral("ja")};
    return request;
}

ReviewRequest PublishFixture::draftRequest(const PlanDraft& draft) const {
    ReviewRequest request;
    request.id = QUuid::createUuid();
    request.appId = QStringLiteral("9");
    // The request carries the draft's id and not its texts, so the draft has to be in the store
    // first, where addDraft puts it.
    request.draftId = draft.id;
    return request;
}

std::unique_ptr<PublishReviewModel> PublishFixture::makeModel(const ReviewRequest& request) {
    const PublishReviewModel::PlanSource plans =
        [](const TrackedApp&, const QString& storefront) -> std::optional<PlanExport::Plan> {
        PlanExport::Plan plan;
        if (storefront == QStringLiteral("de")) {
            plan.subtitle = QStringLiteral("Ebbe und Flut");
            plan.keywordField = QStringLiteral("ebbe,flut,meer");
        } else {
            plan.subtitle = QStringLiteral("Tides");
            plan.keywordField = QStringLiteral("moon,sea,harbor");
            plan.subtitleProposals = {{QStringLiteral("Tide charts"), {}},
                                      {QStringLiteral("Harbor tides"), {}}};
        }
        return plan;
    };
    return std::make_unique<PublishReviewModel>(request, app, *center, nullptr, plans);
}

// Stores a draft dated two hours back and returns a copy. Without keywords the draft proposes a
// subtitle alone; the findings stored with it come from the same fields it is made of.
PlanDraft PublishFixture::addDraft(std::optional<QString> keywords) {
    const PlanDraft draft = PlanDraft::create(
        QStringLiteral("9"), QStringLiteral("us"), QStringLiteral("en-US"), std::nullopt,
        QStringLiteral("Tide charts"), keywords, QStringLiteral("Covers chart searches."),
        PlanDraft::Origin::mcp,
        MetadataTools::validateFields(std::nullopt, QStringLiteral("Tide charts"), keywords),
        QDateTime::currentDateTimeUtc().addSecs(-7200));
    drafts.add(draft);
    return draft;
}

void PublishFixture::refuseGerman() {
    // Covers the German texts of version 2, where the keyword field is written; the English ones
    // still get the constructor's 200, which makes a write of both partial. Call it before the
    // write.
    server.answer("PATCH", "/v1/appStoreVersionLocalizations/2-de-DE",
                  FakeAnswer::json(409, R"({"errors":[{"status":"409","code":"STATE_ERROR",)"
                                        R"("title":"Locked","detail":"The field is locked."}]})"));
}

} // namespace vantora::test
