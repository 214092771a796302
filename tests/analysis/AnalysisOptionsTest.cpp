/*
 * Pins the field order of AnalysisOptions and the rules by which makeAnalysisOptions fills it from
 * a tracked app, its live listing and the settings. The second test calls it twice on the same
 * app, once connected with a storefront given and once disconnected without one, to show which
 * source wins.
 */
#include <gtest/gtest.h>

#include "analysis/AnalysisOptions.h"
#include "model/AppSettings.h"
#include "model/ListingSnapshot.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"

namespace vantora {
using namespace Qt::StringLiterals;
namespace {

// Designated initialisers must follow declaration order, so this only compiles while the
// fields keep the order that the run set-up fills them in.
TEST(AnalysisOptionsTest, FieldsAreDeclaredInOrder) {
    const AnalysisOptions options{
        .country = "us",
        .oneLiner = "Counts things",
        .subtitle = "Count anything",
        .liveKeywords = "tally,count",
        .model = "kelo-latest",
        .concurrency = 12,
        .serp = true,
        .serpRpm = 15,
        .serpLimit = 8,
        .serpBudgetSeconds = 240.0,
        .mine = true,
        .count = 30,
        .maxCandidates = 150,
        .maxCompetitors = 12,
        .weights = {0.55, 0.30, 0.15},
        .minScore = 55,
        .refresh = false,
    };
    // Clearing the budget in the copy must leave the original at 240.
    AnalysisOptions changed = options;
    changed.serpBudgetSeconds.reset();
    EXPECT_EQ(options.serpBudgetSeconds, 240.0);
    EXPECT_FALSE(changed.serpBudgetSeconds.has_value());
}

TEST(AnalysisOptionsTest, RunOptionsTakeTheAppsStorefrontListingAndSettings) {
    auto store = ModelContainer::inMemory(Schema::current());
    store->mainContext().setAutosaveEnabled(false);
    auto app = std::make_shared<TrackedApp>(u"1"_s, u"Tidewell"_s, u"Harbor"_s, u"gb"_s,
                                            u"Tide tables"_s, u"Field subtitle"_s,
                                            u"https://apps.apple.com/app/id1"_s, std::nullopt);
    store->mainContext().insert(app);
    app->setAscConnected(true);
    // Its subtitle differs from the app's "Field subtitle", so the result shows which of the two
    // was used.
    app->appendSnapshot(std::make_shared<ListingSnapshot>(
        QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC), u"de-DE"_s, u"Gezeiten"_s,
        u"Live subtitle"_s, u"ebbe,flut"_s, u"About"_s, u"Promo"_s, u"1.0"_s, u"READY_FOR_SALE"_s,
        true));
    // The numbers all differ from each other, so two swapped fields would show up.
    AppSettings settings;
    settings.model = u"kelo-mini"_s;
    settings.concurrency = 3;
    settings.fetchTopResults = false;
    settings.serpRpm = 40;
    settings.count = 9;
    settings.maxCandidates = 70;
    settings.maxCompetitors = 4;

    // The storefront passed in beats the app's own "gb", serp follows fetchTopResults, and the
    // one-liner comes from the app. Fields such as serpLimit, the budget, the weights and minScore
    // are not set above and keep their standing values.
    const AnalysisOptions expected{
        .country = u"de"_s,
        .oneLiner = u"Tide tables"_s,
        .subtitle = u"Live subtitle"_s,
        .liveKeywords = u"ebbe,flut"_s,
        .model = u"kelo-mini"_s,
        .concurrency = 3,
        .serp = false,
        .serpRpm = 40,
        .serpLimit = 8,
        .serpBudgetSeconds = 240.0,
        .mine = true,
        .count = 9,
        .maxCandidates = 70,
        .maxCompetitors = 4,
        .weights = {0.55, 0.30, 0.15},
        .minScore = 55,
        .refresh = false,
    };
    EXPECT_EQ(makeAnalysisOptions(*app, settings, u"de"_s), expected);

    // Without a storefront the app's own is used; without a live listing the fields stand.
    app->setAscConnected(false);
    // The snapshot is still attached; losing the connection alone is enough to stop it being used.
    const AnalysisOptions own = makeAnalysisOptions(*app, settings);
    EXPECT_EQ(own.country, u"gb"_s);
    EXPECT_EQ(own.subtitle, u"Field subtitle"_s);
    // Live keywords have no field to fall back on and come out empty.
    EXPECT_EQ(own.liveKeywords, QString());
}

} // namespace
} // namespace vantora
