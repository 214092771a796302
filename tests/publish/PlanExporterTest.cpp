/*
 * Checks how an app and one of its analysis runs are turned into a plan document and then into a
 * file. The fixture keeps models in an in-memory store, stops time with a manual clock and answers
 * score lookups from a fake, so the expected values can be worked out by hand. Tests add a run,
 * optionally link a live listing, and then either inspect what build returns or let exportToFile
 * write it. The remaining tests cover the choice of the newest run, the suggested file name and
 * the keyword field setting.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>

#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/ListingSnapshot.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "plan/FillKeywordField.h"
#include "plan/KeywordRow.h"
#include "plan/NameKey.h"
#include "platform/FileWriting.h"
#include "platform/ManualClock.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "publish/PlanExporter.h"
#include "publish/PlanScores.h"
#include "support/TestHome.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;

// Scores held for "timer" and "focus" only; chance reports the quality it was given.
class FakeScores : public PlanScores {
public:
    // Keys arrive here already normalised, so "Timer" and "timer · pro" both ask for "timer".
    std::optional<qint64> popularity(const QString&, const QString& key) const override {
        return key == u"timer" ? std::optional<qint64>(40) : std::nullopt;
    }
    std::optional<qint64> difficulty(const QString&, const QString& key) const override {
        return key == u"timer" ? std::optional<qint64>(55) : std::nullopt;
    }
    std::optional<qint64> chance(const QString&, const QString& key, const QString&,
                                 std::optional<qint64>, double quality) const override {
        // Returns the quality times 1000, cut to a whole number, so a test can read back which
        // row's fit was passed in. A quality of 63.27 would give 63270.
        return key == u"timer" ? std::optional<qint64>(qint64(quality * 1000)) : std::nullopt;
    }
    std::optional<qint64> trackedRank(const QString&, const QString&,
                                      const QString& key) const override {
        // Only "focus" has a tracked rank. For "timer" the exporter has to find the rank some
        // other way, through the top results below.
        return key == u"focus" ? std::optional<qint64>(7) : std::nullopt;
    }
    QStringList topResultIds(const QString&, const QString& key) const override {
        // App 123 stands third, which is where the rank of 3 expected for "timer" comes from.
        return key == u"timer" ? QStringList{q("1"), q("2"), q("123")} : QStringList{};
    }
};

// Source and realism are the same for each keyword, so tests vary only the text, the intent and
// the kind. Each call makes a new id, so two keywords with equal text remain separate.
ScoredKeyword judged(const char* text, double intent, const char* kind) {
    ScoredKeyword keyword;
    keyword.id = QUuid::createUuid();
    keyword.candidate.text = q(text);
    keyword.candidate.source = q("M");
    keyword.judgment.intent = intent;
    keyword.judgment.realism = 3;
    keyword.judgment.kind = q(kind);
    return keyword;
}

// Holds one app, 123, that starts without a live listing or any runs. Tests add those through the
// helpers, because the exporter picks different sources for name, subtitle and locale depending on
// whether a listing is linked.
class PlanExporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The current clock is a global pointer to a member of this fixture. TearDown must clear
        // it, or it would point at a destroyed clock once the test ends.
        Clock::setCurrent(&clock);
        store = ModelContainer::inMemory(Schema::current());
        app = std::make_shared<TrackedApp>(q("123"), q("Focus"), q("Maker"), q("us"), q(""),
                                           q("Deep work"), q(""), std::nullopt);
        store->mainContext().insert(app);
    }
    void TearDown() override { Clock::setCurrent(nullptr); }

    std::shared_ptr<AnalysisRun> addRun(const char* storefront, const QDateTime& at,
                                        const QList<ScoredKeyword>& keywords) {
        AnalysisResults results;
        results.listing.appId = q("123");
        results.listing.country = q(storefront);
        // Differs from the app's own name, "Focus", and from the live name, "Focus Live", so a
        // test can tell which of the three a document used.
        results.listing.name = q("Focus Listing");
        // The weights add up to 1.
        results.weights = Weights{0.55, 0.30, 0.15};
        results.judge = q("kelo:kelo-latest");
        results.generatedAt = at;
        auto run = std::make_shared<AnalysisRun>(results);
        store->mainContext().insert(run);
        for (const ScoredKeyword& keyword : keywords) {
            auto result = std::make_shared<KeywordResult>(keyword);
            store->mainContext().insert(result);
            run->appendKeyword(result);
        }
        // Attaching the run to the app is what lets latestRun find it; build is handed the run
        // directly.
        app->appendRun(run);
        return run;
    }

    // Makes the app count as connected and gives it a snapshot taken at the clock's current time.
    // The clock stands still, so tests can compare the read time with clock.now() exactly.
    void linkWithLiveListing(const char* locale) {
        app->setAscConnected(true);
        app->appendSnapshot(std::make_shared<ListingSnapshot>(
            clock.now(), q(locale), q("Focus Live"), q("Timer"), q("focus,timer,pomodoro"),
            q("About"), q(""), q("2.1"), q("READY_FOR_SALE"), true));
    }

    ManualClock clock{QDateTime(QDate(2025, 3, 20), QTime(10, 0), Qt::UTC)};
    std::unique_ptr<ModelContainer> store;
    std::shared_ptr<TrackedApp> app;
    FakeScores scores;
    UserDefaults defaults{test::TestHome::path() + QStringLiteral("/defaults.ini")};
};

TEST_F(PlanExporterTest, ARunWithoutItsListingExportsNothing) {
    auto run = addRun("us", clock.now(), {judged("timer", 0.9, "generic_category")});
    // Damages the stored listing after the run was made. Both ways in must then give up: build
    // returns nothing, and exportToFile returns a sentence for the user without creating the file.
    run->setListingJSON("not json");
    EXPECT_EQ(PlanExporter::build(*app, *run, scores, defaults), std::nullopt);
    const QString path = test::TestHome::path() + QStringLiteral("/plan.json");
    EXPECT_EQ(PlanExporter::exportToFile(*app, *run, scores, defaults, path),
              QStringLiteral("The analysis's listing could not be read."));
    EXPECT_FALSE(QFile::exists(path));
}

// A write the file system refuses says so in its own words, and leaves nothing behind.
TEST_F(PlanExporterTest, AFailedWriteGivesTheSystemsWords) {
    const auto run = addRun("us", clock.now(), {judged("timer", 0.9, "generic_category")});
    const QString home = test::TestHome::path();
    QFile file(home + QStringLiteral("/a-file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Each path fails for a different reason: a plain file is used as a folder, a name of 305
    // characters is longer than common file systems allow, and a folder behaves as if its disk
    // were full.
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {home + QStringLiteral("/a-file/plan.json"),
         QStringLiteral("The file could not be written: Not a directory.")},
        {home + QLatin1Char('/') + QString(300, QLatin1Char('p')) + QStringLiteral(".json"),
         QStringLiteral("The file could not be written: File name too long.")},
        {home + QStringLiteral("/full/plan.json"),
         QStringLiteral("The file could not be written: No space left on device.")},
    };
    // Has to stay in scope while the loop runs, as the third case depends on it.
    const FullDiskForTesting full(home + QStringLiteral("/full"));
    for (const auto& c : cases) {
        EXPECT_EQ(PlanExporter::exportToFile(*app, *run, scores, defaults, c.path), c.reason);
        EXPECT_FALSE(QFile::exists(c.path));
    }
}

TEST_F(PlanExporterTest, AnUnlinkedAppTakesTheStorefrontsLocaleAndHasNoLiveFields) {
    // The run says "US" in capitals, and the document must still carry "us".
    const auto us = addRun("US", clock.now(), {judged("timer", 0.9, "generic_category")});
    const auto document = PlanExporter::build(*app, *us, scores, defaults);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->storefront, q("us"));
    EXPECT_EQ(document->locale, q("en-US"));
    EXPECT_EQ(document->live, std::nullopt);
    EXPECT_EQ(document->diff, std::nullopt);
    // Without a live listing the name comes from the run's listing, while the subtitle checked
    // below comes from the app itself.
    EXPECT_EQ(document->app, (PlanExport::App{q("123"), q("Focus Listing"), std::nullopt}));
    EXPECT_EQ(document->analysis, (PlanExport::Analysis{clock.now(), q("kelo:kelo-latest"), 1}));
    EXPECT_EQ(document->plan.title, q("Focus Listing"));
    EXPECT_EQ(document->plan.subtitle, q("Deep work"));

    // No locale is known for "zz". The document is still built and only its locale stays empty.
    // This run also has no keywords, which is no reason to refuse it either.
    const auto unknown = addRun("zz", clock.now(), {});
    EXPECT_EQ(PlanExporter::build(*app, *unknown, scores, defaults)->locale, std::nullopt);
}

TEST_F(PlanExporterTest, ALiveListingFromAnotherLocaleIsAFallbackWithADiff) {
    // The snapshot's locale decides the document's locale here, and isFallback records that it is
    // not the one expected for the storefront.
    linkWithLiveListing("fr-CA");
    app->setBundleId(q("com.maker.focus"));
    const auto run = addRun("ca", clock.now(), {judged("timer", 0.9, "generic_category")});
    // The subtitle passed in wins over both the live one, "Timer", and the app's own, "Deep work".
    const auto document = PlanExporter::build(*app, *run, scores, defaults, q("Pomodoro"));
    ASSERT_TRUE(document && document->live && document->diff);
    EXPECT_TRUE(document->live->isFallback);
    EXPECT_EQ(document->locale, q("fr-CA"));
    EXPECT_EQ(document->live->readAt, clock.now());
    EXPECT_EQ(document->app.name, q("Focus Live"));
    EXPECT_EQ(document->app.bundleId, q("com.maker.focus"));
    EXPECT_EQ(document->plan.title, q("Focus Live"));
    EXPECT_EQ(document->plan.subtitle, q("Pomodoro"));
    // Words of the title and the given subtitle already count, so the live field wastes them.
    EXPECT_EQ(document->diff->wastedCharacters, 15);
}

TEST_F(PlanExporterTest, KeywordsAreScoredUnderTheirKeysAndSortedByFit) {
    // Two of the four searches share the key "timer" but have different intents. The last one has
    // a kind the exporter has no short name for.
    const auto run = addRun("us", clock.now(),
                            {judged("timer · pro", 0.6, "specific_need_or_feature"),
                             judged("focus", 0.9, "competitor_or_brand"),
                             judged("Timer", 0.3, "occasion_or_audience"),
                             judged("study", 0.6, "something_new")});
    const auto document = PlanExporter::build(*app, *run, scores, defaults);
    ASSERT_TRUE(document);
    const QList<KeywordRow> rows = KeywordRow::rows(*run);
    // Must be an ASSERT, because the loop indexes the document's keywords by the positions of the
    // rows.
    ASSERT_EQ(document->keywords.size(), rows.size());
    QMap<QString, PlanExport::Keyword> byText;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const PlanExport::Keyword& keyword = document->keywords[i];
        byText.insert(keyword.search, keyword);
        EXPECT_EQ(keyword.search, rows[i].text);
        // The exported fit is rounded to one decimal: 63.27 becomes 632.7, then 633, then 63.3.
        EXPECT_DOUBLE_EQ(keyword.fit, std::round(rows[i].composite * 10) / 10);
        if (i > 0) {
            // Equal fits are allowed next to each other; only a rise from one keyword to the next
            // is an error.
            EXPECT_GE(document->keywords[i - 1].fit, keyword.fit);
        }
    }
    const PlanExport::Keyword pro = byText.value(q("timer · pro"));
    EXPECT_EQ(pro.popularity, 40);
    EXPECT_EQ(pro.difficulty, 55);
    // There is no tracked rank for "timer", so the app's place in the top results 1, 2, 123 is
    // used.
    EXPECT_EQ(pro.rank, 3);
    EXPECT_EQ(pro.kind, q("need"));
    // Both "timer" searches take the quality of the one met first in the rows.
    const auto firstTimer = std::find_if(rows.cbegin(), rows.cend(), [](const KeywordRow& row) {
        return nameKey(row.text) == u"timer";
    });
    ASSERT_NE(firstTimer, rows.cend());
    // The fake multiplies the quality it was given by 1000, so this shows that the first row's fit
    // was used. The other "timer" search has a different intent and still gets the same chance,
    // since scores belong to the key and not to the row.
    EXPECT_EQ(pro.chance, qint64(firstTimer->composite * 1000));
    EXPECT_EQ(byText.value(q("Timer")).chance, pro.chance);
    EXPECT_EQ(byText.value(q("focus")).rank, 7);
    EXPECT_EQ(byText.value(q("focus")).kind, q("brand"));
    EXPECT_EQ(byText.value(q("Timer")).kind, q("occasion"));
    const PlanExport::Keyword study = byText.value(q("study"));
    // A kind without a short name passes through unchanged instead of being dropped.
    EXPECT_EQ(study.kind, q("something_new"));
    // With nothing stored for "study", the scores stay absent and do not become zero.
    EXPECT_EQ(study.popularity, std::nullopt);
    EXPECT_EQ(study.rank, std::nullopt);
}

TEST_F(PlanExporterTest, TheFileIsTheIndentedDocument) {
    const auto run = addRun("us", clock.now(), {judged("timer", 0.9, "generic_category")});
    const QString path = test::TestHome::path() + QStringLiteral("/out/plan.json");
    // On success exportToFile returns nothing; a returned string is the reason for a failure. The
    // test does not create the "out" folder itself.
    ASSERT_EQ(PlanExporter::exportToFile(*app, *run, scores, defaults, path), std::nullopt);
    const QByteArray saved = readWholeFile(path).value_or(QByteArray());
    EXPECT_TRUE(saved.startsWith("{\n  \"analysis\" : {"));
    EXPECT_TRUE(saved.endsWith("\"storefront\" : \"us\"\n}"));
}

TEST_F(PlanExporterTest, TheNewestRunOfAStorefrontNamesTheFileByItsUtcDay) {
    // Daylight saving time is in force on this date, so local time is 7 hours behind UTC and 23:30
    // on the 14th is 06:30 on the 15th.
    const QDateTime evening(QDate(2025, 3, 14), QTime(23, 30)); // local, PST8PDT
    addRun("us", evening.addDays(-1), {});
    const auto later = addRun("US", evening, {});
    // Added after the newest run but dated a minute before it, so taking the run added last would
    // give the wrong answer. The "gb" run below is newer still, but belongs to another storefront.
    addRun("us", evening.addSecs(-60), {});
    addRun("gb", evening.addDays(1), {});
    // Storefronts are matched without regard to case: asking for "us" finds the run stored as
    // "US".
    EXPECT_EQ(PlanExporter::latestRun(*app, q("us")), later);
    EXPECT_EQ(PlanExporter::latestRun(*app, q("de")), nullptr);
    EXPECT_EQ(PlanExporter::suggestedFileName(*later), q("vantora-plan-US-2025-03-15.json"));
    // A storefront that could change the path is left out of the file name altogether, leaving
    // just the date.
    later->setStorefront(q("../us"));
    EXPECT_EQ(PlanExporter::suggestedFileName(*later), q("vantora-plan-2025-03-15.json"));
}

TEST_F(PlanExporterTest, FillingTheKeywordFieldIsOnUntilTurnedOff) {
    // Nothing has been stored under the key yet, so this reads the default, which is on.
    EXPECT_TRUE(fillKeywordFieldSetting(defaults));
    defaults.setBoolean(QStringLiteral("settings.fillKeywordField"), false);
    EXPECT_FALSE(fillKeywordFieldSetting(defaults));
}

} // namespace
} // namespace vantora
