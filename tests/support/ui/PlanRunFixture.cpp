/*
 * Sets up services whose data stays in memory and whose endpoints all lead to one fake server, and
 * stores a tracked app in them. Tests then add runs and listing snapshots, which are inserted into
 * the store's main context and tied to that same app. Dates, weights and texts are fixed, so
 * screens show the same content on each run, while each keyword gets a fresh id.
 */
#include "support/ui/PlanRunFixture.h"

#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/ListingSnapshot.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"

namespace vantora::test {

PlanRunFixture::PlanRunFixture() {
    // The defaults file lies in the temporary folder, so settings that a test changes go away with
    // the fixture.
    services = std::make_unique<AppServices>(
        ModelContainer::inMemory(Schema::current()),
        std::make_unique<UserDefaults>(folder.filePath(QStringLiteral("defaults.ini"))),
        std::make_shared<MemoryStore>(),
        AppServices::Endpoints{server.baseUrl(), server.baseUrl(), server.baseUrl()});
    app = std::make_shared<TrackedApp>(QStringLiteral("1450000001"), QStringLiteral("Streakly"),
                                       QStringLiteral("Telmar Works"), QStringLiteral("us"),
                                       QStringLiteral("A habit tracker that keeps your streaks."),
                                       QStringLiteral("Daily Habit Tracker"), QString(),
                                       std::nullopt);
    services->store().mainContext().insert(app);
}

// Members end in reverse order of declaration, so the services go before the server they call and
// the folder that holds their defaults. Keep that order in the class.
PlanRunFixture::~PlanRunFixture() = default;

ScoredKeyword PlanRunFixture::judged(const QString& text, double intent, const QString& kind) {
    ScoredKeyword keyword;
    keyword.id = QUuid::createUuid();
    keyword.candidate.text = text;
    keyword.candidate.source = QStringLiteral("M");
    keyword.candidate.origins = {QStringLiteral("competitor")};
    keyword.judgment.intent = intent;
    // Intent doubles as the fit, so a test moves two parts of the judgment with one number: 0.9
    // gives 0.9 for both, with realism staying at 3.
    keyword.judgment.serpFit = intent;
    keyword.judgment.realism = 3;
    keyword.judgment.kind = kind;
    keyword.judgment.judge = QStringLiteral("kelo:kelo-latest");
    // Each keyword gets the same three results, whatever its text.
    keyword.serp = {SerpEntry{QStringLiteral("1"), QStringLiteral("Streaks"), QStringLiteral("Health"), 12000},
                    SerpEntry{QStringLiteral("2"), QStringLiteral("Habitica"), QStringLiteral("Productivity"), 54000},
                    SerpEntry{QStringLiteral("3"), QStringLiteral("Done"), QStringLiteral("Productivity"), 800}};
    return keyword;
}

// Ten searches: three for the category, four for needs, one for an occasion, one brand and one
// unrelated. Intent runs from 0.95 down to 0.1, so both strong and weak searches are present.
// Tests that count rows or groups depend on this mix.
QList<ScoredKeyword> PlanRunFixture::habitSearches() {
    const QString category = QStringLiteral("generic_category");
    const QString need = QStringLiteral("specific_need_or_feature");
    const QString occasion = QStringLiteral("occasion_or_audience");
    return {
        judged(QStringLiteral("habit tracker"), 0.95, category),
        judged(QStringLiteral("routine planner"), 0.9, category),
        judged(QStringLiteral("goal tracker"), 0.85, category),
        judged(QStringLiteral("streak counter"), 0.9, need),
        judged(QStringLiteral("daily reminders"), 0.8, need),
        judged(QStringLiteral("water intake log"), 0.75, need),
        judged(QStringLiteral("morning routine for students"), 0.7, occasion),
        judged(QStringLiteral("mood journal"), 0.5, need),
        judged(QStringLiteral("habitica"), 0.9, QStringLiteral("competitor_or_brand")),
        judged(QStringLiteral("weather widget"), 0.1, QStringLiteral("unrelated")),
    };
}

std::shared_ptr<AnalysisRun> PlanRunFixture::addRun(const QString& storefront,
                                                    const QList<ScoredKeyword>& keywords,
                                                    double minScore) {
    AnalysisResults results;
    results.listing.appId = app->appId();
    // The run's storefront comes from the caller and may differ from the app's own, which is us,
    // so one app can have runs in several countries.
    results.listing.country = storefront;
    results.listing.name = QStringLiteral("Streakly: Habit Tracker");
    results.listing.subtitle = app->subtitle();
    results.listing.oneLiner = app->oneLiner();
    // The weights add up to 1.
    results.weights = Weights{0.55, 0.30, 0.15};
    results.judge = QStringLiteral("kelo:kelo-latest");
    results.generatedAt = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    // The threshold is only recorded: keywords scoring below it are stored with the run all the
    // same.
    results.minScore = minScore;
    auto run = std::make_shared<AnalysisRun>(results);
    ModelContext& context = services->store().mainContext();
    context.insert(run);
    // The run is inserted before it is tied to the app, and each result before it joins the run.
    // Results are appended in the order of the list given.
    run->setApp(app);
    for (const ScoredKeyword& keyword : keywords) {
        auto result = std::make_shared<KeywordResult>(keyword);
        context.insert(result);
        run->appendKeyword(result);
    }
    return run;
}

// The live flag also picks the state text, so the two can't disagree: true gives READY_FOR_SALE,
// false PREPARE_FOR_SUBMISSION.
void PlanRunFixture::addSnapshot(const QString& locale, const QString& subtitle,
                                 const QString& keywords, const QString& version, bool live) {
    auto snapshot = std::make_shared<ListingSnapshot>(
        QDateTime(QDate(2026, 3, 1), QTime(9, 0)), locale, QStringLiteral("Streakly: Habit Tracker"),
        subtitle, keywords, QString(), QString(), version,
        live ? QStringLiteral("READY_FOR_SALE") : QStringLiteral("PREPARE_FOR_SUBMISSION"), live);
    services->store().mainContext().insert(snapshot);
    app->appendSnapshot(snapshot);
    // Any snapshot marks the app as connected; a test of an unconnected app must not add one.
    app->setAscConnected(true);
}

} // namespace vantora::test
