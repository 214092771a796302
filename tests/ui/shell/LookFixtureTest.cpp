/*
 * Fills a store file with sample data through the model classes: three apps, one of which also
 * gets an analysis run with keywords and followed searches. Everything is built in one context and
 * written by a single save at the end. The body checks no results, so its product is the file and,
 * on request, two keyring items.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QUuid>

#include "account/AccountSession.h"
#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/Keychain.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"

namespace vantora {
namespace {

struct LookFixtureSearch {
    const char* text;
    double intent;
    double realism;
    bool selected;
};

// Writes a store with tracked apps for looking at the real program by eye
// (tests/ui/shell/look-at-main-window); skipped unless VANTORA_LOOK_STORE names the file, and
// it signs in only when VANTORA_LOOK_KEYRING is set, since that writes to the session's keyring.
TEST(LookFixture, WritesAStoreWithApps) {
    const QString path = qEnvironmentVariable("VANTORA_LOOK_STORE");
    // An unset variable and one set to an empty value both skip here, before a store is opened.
    if (path.isEmpty()) {
        GTEST_SKIP() << "VANTORA_LOOK_STORE is not set";
    }
    const auto container = ModelContainer::open(Schema::current(), path);
    ModelContext& context = container->mainContext();
    // Read once, so that the times below keep exact distances from one another.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const struct {
        const char* appId;
        const char* name;
        const char* seller;
        const char* subtitle;
        int minutesAgo;
        bool connected;
    } apps[] = {
        {"1484441234", "Lumen: Sleep Better", "Telmar Works", "Rain sounds and gentle alarms", 0,
         true},
        {"1523305678", "Tally - Habit Tracker", "Orrin Labs", "Build habits that stick", 30, false},
        {"1609912345", "Fernway Trails", "Fernway GmbH", "", 90, false},
    };
    // Five of the eight are selected, so the run holds both chosen and unchosen keywords.
    const LookFixtureSearch searches[] = {
        {"sleep sounds", 0.92, 0.71, true},  {"white noise", 0.84, 0.55, true},
        {"rain sounds", 0.88, 0.63, true},   {"sleep tracker", 0.61, 0.32, false},
        {"alarm clock", 0.44, 0.18, false},  {"meditation sleep", 0.73, 0.47, true},
        {"baby sleep", 0.39, 0.51, false},   {"fall asleep fast", 0.81, 0.66, true},
    };
    for (const auto& entry : apps) {
        auto app = std::make_shared<TrackedApp>(entry.appId, entry.name, entry.seller,
                                                QStringLiteral("us"), QString(), QString(),
                                                QString(), std::nullopt);
        app->setSubtitle(entry.subtitle);
        app->setAscConnected(entry.connected);
        // Minutes become seconds back from now: 30 gives 1800 seconds ago, 90 gives 5400.
        app->setLastUsed(now.addSecs(-60 * entry.minutesAgo));
        context.insert(app);
        // Zero minutes also marks the app that gets the run. If no entry had 0, the store would
        // hold no run, keywords or followed searches.
        if (entry.minutesAgo != 0) {
            continue;
        }
        // The run keeps the listing it judged against, so the Plan page has one to show.
        AnalysisResults results;
        results.listing.appId = entry.appId;
        results.listing.country = QStringLiteral("us");
        results.listing.name = entry.name;
        results.listing.subtitle = entry.subtitle;
        results.listing.oneLiner = QStringLiteral("Fall asleep to rain and wake up gently.");
        // The three weights add up to 1.
        results.weights = Weights{0.55, 0.30, 0.15};
        results.judge = QStringLiteral("kelo:kelo-latest");
        results.generatedAt = now.addSecs(-3600);
        auto run = std::make_shared<AnalysisRun>(results);
        run->setSelectionInitialized(true);
        app->appendRun(run);
        for (const LookFixtureSearch& search : searches) {
            auto keyword = std::make_shared<KeywordResult>();
            // The ids are new on each run of the test, so nothing can rely on them between two
            // stores.
            keyword->setId(QUuid::createUuid());
            keyword->setText(search.text);
            keyword->setSource(QStringLiteral("mined"));
            keyword->setIntent(search.intent);
            keyword->setRealism(search.realism);
            keyword->setSelected(search.selected);
            run->appendKeyword(keyword);
        }
        // Both texts also appear among the keywords above, and the storefront matches the app's
        // and the listing's.
        app->followSearches({QStringLiteral("sleep sounds"), QStringLiteral("white noise")},
                            QStringLiteral("us"));
    }
    context.save();
    // Being set is enough here, even to an empty value, unlike the path above. The value to keep
    // comes first in the call, the item's name second.
    if (qEnvironmentVariableIsSet("VANTORA_LOOK_KEYRING")) {
        Keychain::save(QStringLiteral("look-device-secret"), AccountSession::deviceSecretKey());
        Keychain::save(QStringLiteral("reader@example.com"), AccountSession::accountEmailKey());
    }
}

} // namespace
} // namespace vantora
