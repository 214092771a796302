/*
 * Exercises a tracked app as a record: its snapshots, its runs, and the two JSON columns that hold
 * search choices and ranking lists by storefront. Most tests share a fixture with an in-memory
 * store and a manual clock, build history through the small helpers, and read the answers back
 * from the app. Names and subtitles are looked for in live snapshots, then in the newest run of
 * the storefront, then in the app's own fields, and several tests remove one source to see the
 * next. Edits of the JSON columns are checked both through the typed getters and as raw JSON,
 * because damaged entries show only in the latter. The last test uses a real file and reopens it
 * between steps.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/Listing.h"
#include "model/ListingSnapshot.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/JsonWriter.h"
#include "platform/ManualClock.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "support/TestHome.h"

namespace vantora {
using namespace Qt::StringLiterals;
namespace {

// A fixed UTC instant, so the offsets added to it below give an order that does not depend on when
// or where the tests run.
const QDateTime T0(QDate(2026, 1, 10), QTime(8, 0), Qt::UTC);

std::shared_ptr<TrackedApp> makeApp() {
    return std::make_shared<TrackedApp>(u"1234"_s, u"Tidewell"_s, u"Harbor Labs"_s, u"us"_s,
                                        u"Tide tables for sailors"_s, u"Field subtitle"_s,
                                        u"https://apps.apple.com/app/id1234"_s, std::nullopt);
}

// Appends the snapshot to the app and also hands it back, so a test can compare it by identity or
// change it afterwards. The name and subtitle have defaults because many tests care only about
// locale, liveness and time.
std::shared_ptr<ListingSnapshot> addSnapshot(TrackedApp& app, const QString& locale, bool live,
                                             const QDateTime& capturedAt,
                                             const QString& name = u"Live name"_s,
                                             const QString& subtitle = u"Live subtitle"_s) {
    auto snapshot = std::make_shared<ListingSnapshot>(capturedAt, locale, name, subtitle,
                                                      u"tide,moon"_s, u"About"_s, u"Promo"_s,
                                                      u"1.0"_s, u"READY_FOR_SALE"_s, live);
    app.appendSnapshot(snapshot);
    return snapshot;
}

// Goes through Listing::toJson instead of a short literal because a listing with keys missing
// counts as unreadable, as the names test below shows with a lone "name" key.
QByteArray listingJson(const QString& name) {
    Listing listing;
    listing.appId = u"1234"_s;
    listing.country = u"us"_s;
    listing.name = name;
    return JsonWriter::write(listing.toJson());
}

// The storefront is stored just as passed, so tests can mix "US" and "us" and check that both are
// taken as one. Tests that do not look at names pass an empty listing.
std::shared_ptr<AnalysisRun> addRun(TrackedApp& app, const QString& storefront,
                                    const QDateTime& createdAt, const QByteArray& listing) {
    auto run = std::make_shared<AnalysisRun>();
    run->setId(QUuid::createUuid());
    run->setCreatedAt(createdAt);
    run->setStorefront(storefront);
    run->setJudge(u"kelo:model"_s);
    run->setMetaJSON("{}");
    run->setListingJSON(listing);
    app.appendRun(run);
    return run;
}

// Columns are compared as parsed objects so that key order and spacing do not matter. Text that is
// not a JSON object gives an empty object here.
QJsonObject columnObject(const QByteArray& column) {
    return QJsonDocument::fromJson(column).object();
}

class TrackedAppTest : public ::testing::Test {
protected:
    // The clock is installed before the app is made, because the constructor takes its creation
    // time from it. Autosave is off, so no save is set off by the changes a test makes.
    void SetUp() override {
        Clock::setCurrent(&m_clock);
        m_store = ModelContainer::inMemory(Schema::current());
        m_store->mainContext().setAutosaveEnabled(false);
        m_app = makeApp();
        m_store->mainContext().insert(m_app);
    }
    // Takes the clock out of the global slot while the fixture still exists, since the pointer
    // would otherwise outlive m_clock.
    void TearDown() override { Clock::setCurrent(nullptr); }

    // Members are destroyed in reverse order, so the fixture lets go of the app first, then the
    // store closes, and the clock goes last.
    ManualClock m_clock;
    std::unique_ptr<ModelContainer> m_store;
    std::shared_ptr<TrackedApp> m_app;
};

TEST_F(TrackedAppTest, NewAppStartsEmptyAtTheTimeOfCreation) {
    EXPECT_TRUE(m_app->searchChoices().isEmpty());
    EXPECT_TRUE(m_app->rankings().isEmpty());
    EXPECT_TRUE(m_app->runs().isEmpty());
    EXPECT_TRUE(m_app->snapshots().isEmpty());
    EXPECT_TRUE(m_app->analyzedStorefronts().isEmpty());
    EXPECT_FALSE(m_app->ascConnected());
    // Exact equality works because the app reads the installed clock, which no one moves in this
    // test.
    EXPECT_EQ(m_app->createdAt(), m_clock.now());
    EXPECT_EQ(m_app->lastUsed(), m_clock.now());
}

TEST_F(TrackedAppTest, LatestSnapshotsKeepTheNewestOfEachLocaleAndLiveness) {
    // The next snapshot has the same locale, liveness and time. On such a tie the one appended
    // first is kept.
    const auto firstTie = addSnapshot(*m_app, u"de-DE"_s, true, T0);
    addSnapshot(*m_app, u"de-DE"_s, true, T0);
    addSnapshot(*m_app, u"fr-FR"_s, true, T0);
    const auto newerFr = addSnapshot(*m_app, u"fr-FR"_s, true, T0.addSecs(60));
    // Appended before an older snapshot of its locale, so picking the last one appended would give
    // the wrong answer.
    const auto newestEn = addSnapshot(*m_app, u"en-US"_s, true, T0.addSecs(120));
    addSnapshot(*m_app, u"en-US"_s, true, T0.addSecs(1));
    // The latest time of all, but not live. It must not displace the live en-US snapshot, because
    // live and other snapshots are ranked apart.
    const auto prepared = addSnapshot(*m_app, u"en-US"_s, false, T0.addSecs(500));

    // The result is ordered by locale (de, en, fr), although the snapshots were appended as de,
    // fr, en.
    EXPECT_EQ(m_app->latestSnapshots(true),
              (QList<std::shared_ptr<ListingSnapshot>>{firstTie, newestEn, newerFr}));
    EXPECT_EQ(m_app->latestSnapshots(false), QList<std::shared_ptr<ListingSnapshot>>{prepared});
}

TEST_F(TrackedAppTest, LiveSnapshotPicksTheStorefrontsLocale) {
    struct Case {
        const char* what;
        bool connected;
        QStringList liveLocales;
        QString primary;
        QString storefront;
        QString expected; // empty for none
    };
    // In the first case en-GB wins for "ch" although fr-FR is both the primary locale and the
    // first one appended, so the storefront's own locale order decides. In the third, nothing
    // matches "de" or "ja" and en-US is taken before fr-FR, so the first live locale is first by
    // name, not by time of appending.
    const Case cases[] = {
        {"own locales in table order",
         true,
         {u"fr-FR"_s, u"en-GB"_s},
         u"fr-FR"_s,
         u"ch"_s,
         u"en-GB"_s},
        {"primary locale next", true, {u"en-US"_s, u"fr-FR"_s}, u"fr-FR"_s, u"de"_s, u"fr-FR"_s},
        {"then the first live locale",
         true,
         {u"fr-FR"_s, u"en-US"_s},
         u"ja"_s,
         u"de"_s,
         u"en-US"_s},
        {"not linked", false, {u"en-US"_s}, u"en-US"_s, u"us"_s, QString()},
        {"no live snapshot", true, {}, u"en-US"_s, u"us"_s, QString()},
    };
    for (const Case& c : cases) {
        auto app = makeApp();
        app->setAscConnected(c.connected);
        app->setPrimaryLocale(c.primary);
        // Every app also gets a snapshot that is not live, so a pick that forgot to check liveness
        // would answer en-US in the case without live ones.
        addSnapshot(*app, u"en-US"_s, false, T0);
        for (const QString& locale : c.liveLocales) {
            // The locale doubles as the snapshot's name, which lets the same expected value check
            // liveName.
            addSnapshot(*app, locale, true, T0, locale);
        }
        const auto live = app->liveSnapshot(c.storefront);
        EXPECT_EQ(live ? live->locale() : QString(), c.expected) << c.what;
        EXPECT_EQ(app->liveName(c.storefront),
                  c.expected.isEmpty() ? std::nullopt : std::optional(c.expected))
            << c.what;
    }
}

TEST_F(TrackedAppTest, NamesAndSubtitlesFallBackFromLiveToRunsToFields) {
    m_app->setAscConnected(true);
    // Live but with an empty name and subtitle. The two are treated differently: an empty live
    // name is passed over for the next source, while an empty live subtitle is the answer.
    const auto live = addSnapshot(*m_app, u"en-US"_s, true, T0, QString(), QString());
    addRun(*m_app, u"US"_s, T0, listingJson(u"Old"_s));
    // "us" and "US" are one storefront, so this run competes with those before and after it. It
    // beats "Old" by a day and the next run, made at the same time, by being appended first.
    addRun(*m_app, u"us"_s, T0.addDays(1), listingJson(u"Newest"_s));
    addRun(*m_app, u"US"_s, T0.addDays(1), listingJson(u"Same time, met later"_s));
    addRun(*m_app, u"gb"_s, T0.addDays(5), listingJson(u"British"_s));
    addRun(*m_app, u"fr"_s, T0, listingJson(u"French"_s));
    // Being the newest French run, it is the one that is read. As it cannot be, the name falls to
    // the app's own field and not back to the older run called "French".
    addRun(*m_app, u"fr"_s, T0.addDays(1), "{\"name\":\"no other keys\"}");

    EXPECT_EQ(m_app->liveName(u"us"_s), std::nullopt);
    EXPECT_EQ(m_app->displayName(u"us"_s), u"Newest"_s);
    EXPECT_EQ(m_app->displayName(u"fr"_s), u"Tidewell"_s)
        << "the newest run's listing is unreadable";
    EXPECT_EQ(m_app->displayName(u"jp"_s), u"Tidewell"_s);
    EXPECT_EQ(m_app->subtitle(u"us"_s), QString()) << "an empty live subtitle still counts";

    // With a name, the en-US snapshot now serves "gb" too and outranks that storefront's own run.
    live->setName(u"Live"_s);
    EXPECT_EQ(m_app->displayName(u"gb"_s), u"Live"_s);
    EXPECT_EQ(m_app->liveName(u"gb"_s), u"Live"_s);

    // Unlinking makes the live snapshot count for nothing, so "gb" shows its run's name again. The
    // subtitle reaches the field because listingJson sets none in the runs.
    m_app->setAscConnected(false);
    EXPECT_EQ(m_app->displayName(u"gb"_s), u"British"_s);
    EXPECT_EQ(m_app->subtitle(u"us"_s), u"Field subtitle"_s);
}

TEST_F(TrackedAppTest, AnalyzedStorefrontsAndRunOrder) {
    const auto first = addRun(*m_app, u"US"_s, T0, {});
    const auto newest = addRun(*m_app, u"gb"_s, T0.addDays(2), {});
    const auto tie = addRun(*m_app, u"us"_s, T0, {});
    m_app->setRankingsJSON(R"({"de":{"entries":[{"search":"tide","addedByUser":true,)"
                           R"("since":"2026-01-01"}],"removed":[]},)"
                           R"("fr":{"entries":[],"removed":["moon"]}})");

    // The storefronts of the runs and of the ranking lists are joined, put in lower case, freed of
    // duplicates and sorted. "fr" is left out because its list has only a removed search and no
    // entries.
    EXPECT_EQ(m_app->analyzedStorefronts(), (QStringList{u"de"_s, u"gb"_s, u"us"_s}));
    // The two runs made at T0 keep the order in which they were appended.
    EXPECT_EQ(m_app->runsNewestFirst(), (QList<std::shared_ptr<AnalysisRun>>{newest, first, tie}));
}

TEST_F(TrackedAppTest, ReportsCreatedRecentlyMeansUnderTwoDays) {
    const QDateTime now = m_clock.now();
    // Two days are 172800 seconds, and that exact age no longer counts while one millisecond less
    // does. A time in the future counts as recent, and an absent one does not.
    const std::pair<std::optional<QDateTime>, bool> cases[] = {
        {std::nullopt, false},        {now.addSecs(-172800), false},
        {now.addSecs(-172799), true}, {now.addMSecs(-172799999), true},
        {now.addSecs(3600), true},
    };
    for (const auto& [createdAt, recent] : cases) {
        m_app->setReportsCreatedAt(createdAt);
        EXPECT_EQ(m_app->reportsCreatedRecently(), recent)
            << (createdAt ? createdAt->toString(Qt::ISODateWithMs).toStdString() : "absent");
    }
}

TEST_F(TrackedAppTest, FollowEditsUseLowerCaseKeysAndTheLocalDay) {
    // Already the next day in UTC, still the first of March in California.
    m_clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(5, 0), Qt::UTC));
    // Counts change signals to show that one call with two searches is announced as one edit.
    int changes = 0;
    QObject::connect(m_app.get(), &PersistentModel::changed, [&] { ++changes; });

    // Both texts reduce to "tide times": letters are lower-cased, the " · 3" ending is cut and the
    // double blank becomes one. The search is therefore followed once and returned once.
    EXPECT_EQ(m_app->followSearches({u"Tide Times · 3"_s, u"tide  times"_s}, u"GB"_s),
              QStringList{u"tide times"_s});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(columnObject(m_app->rankingsJSON()).keys(), QStringList{u"gb"_s});

    EXPECT_EQ(m_app->followSearches({u"moon"_s}, u"gb"_s), QStringList{u"moon"_s});
    m_app->unfollowSearches({u"Moon"_s}, u"Gb"_s);
    // "moon" was unfollowed by the user and is not brought back by a found search, and "tide
    // times" is already on the list. Only "sun" is new, so only it is returned.
    EXPECT_EQ(m_app->followFoundSearches({u"moon"_s, u"sun"_s, u"tide times"_s}, u"gb"_s),
              QStringList{u"sun"_s});

    const auto lists = m_app->rankings();
    ASSERT_EQ(lists.keys(), QStringList{u"gb"_s});
    // The flag is true for a search followed by the user and false for a found one, and the day is
    // the local date, not the UTC one.
    EXPECT_EQ(lists[u"gb"_s].entries,
              (QList<RankingList::Entry>{{u"tide times"_s, true, u"2026-03-01"_s},
                                         {u"sun"_s, false, u"2026-03-01"_s}}));
    EXPECT_EQ(lists[u"gb"_s].removed, QStringList{u"moon"_s});
}

TEST_F(TrackedAppTest, ListsAreReadOncePerValueOfTheColumn) {
    m_app->followSearches({u"tide"_s, u"moon"_s}, u"us"_s);
    // Asked again with the column unchanged, the lists are the very ones read before.
    const QList<RankingList::Entry> first = m_app->rankings().value(u"us"_s).entries;
    // isSharedWith asks whether both lists use the same buffer, so a second parse with equal
    // contents would fail here.
    EXPECT_TRUE(m_app->rankings().value(u"us"_s).entries.isSharedWith(first));

    // Every way the column changes is read anew: an edit, and a column set from outside,
    // also one of the same bytes in another buffer and one set back to the first bytes.
    m_app->unfollowSearches({u"moon"_s}, u"us"_s);
    EXPECT_EQ(m_app->rankings().value(u"us"_s).searches(), QStringList{u"tide"_s});
    const QByteArray edited = m_app->rankingsJSON();
    m_app->setRankingsJSON(QByteArray(R"({"gb":{"entries":[{"search":"sun","addedByUser":false,)"
                                      R"("since":"2026-01-02"}],"removed":[]}})"));
    EXPECT_EQ(m_app->rankings().keys(), QStringList{u"gb"_s});
    m_app->setRankingsJSON(QByteArray(edited.constData(), edited.size()));
    EXPECT_EQ(m_app->rankings().value(u"us"_s).searches(), QStringList{u"tide"_s});
    EXPECT_EQ(m_app->rankings().value(u"us"_s).removed, QStringList{u"moon"_s});
    // An empty column means no lists and is not an error.
    m_app->setRankingsJSON(QByteArray());
    EXPECT_TRUE(m_app->rankings().isEmpty());
}

TEST_F(TrackedAppTest, SearchChoiceEditsRecordTheStorefrontsEntry) {
    auto run = addRun(*m_app, u"us"_s, T0, {});
    auto result = std::make_shared<KeywordResult>();
    result->setText(u"Photo Editor"_s);
    run->appendKeyword(result);

    // The key is lower-cased to "us", but the search texts keep their capitals.
    m_app->recordAddedSearches({u"Photo Editor"_s, u"tide"_s}, u"US"_s);
    m_app->recordAddedSearches({u"moon"_s}, u"de"_s);
    // Removing "Photo Editor" takes it out of the added list and puts it on the removed one, so it
    // never stands on both. The null result is skipped.
    m_app->recordRemovedSearches({result, nullptr}, u"us"_s);

    EXPECT_EQ(m_app->searchChoices(),
              (QMap<QString, SearchChoices>{
                  {u"us"_s, SearchChoices{{u"tide"_s}, {u"Photo Editor"_s}}},
                  {u"de"_s, SearchChoices{{u"moon"_s}, {}}},
              }));
}

TEST_F(TrackedAppTest, ColumnThatIsNotJsonIsReplacedByTheEditedEntry) {
    m_app->setSearchChoicesJSON("not json");
    // Valid JSON, but an array and not an object, which is treated like text that cannot be parsed
    // at all.
    m_app->setRankingsJSON("[1,2]");
    EXPECT_TRUE(m_app->searchChoices().isEmpty());
    EXPECT_TRUE(m_app->rankings().isEmpty());

    m_app->recordAddedSearches({u"tide"_s}, u"us"_s);
    m_app->unfollowSearches({u"moon"_s}, u"us"_s);
    EXPECT_EQ(columnObject(m_app->searchChoicesJSON()),
              QJsonDocument::fromJson(R"({"us":{"added":["tide"],"removed":[]}})").object());
    EXPECT_EQ(columnObject(m_app->rankingsJSON()),
              QJsonDocument::fromJson(R"({"us":{"entries":[],"removed":["moon"]}})").object());
}

TEST_F(TrackedAppTest, OneDamagedEntryCostsOnlyItself) {
    // Three kinds of entry: "us" is sound and has an extra key, "gb" has a text where a list
    // belongs, and "jp" is a plain number.
    const QJsonObject kept =
        QJsonDocument::fromJson(R"({"us":{"entries":[{"search":"tide","addedByUser":true,)"
                                R"("since":"2026-01-01"}],"removed":[],"note":"kept"},)"
                                R"("gb":{"entries":"broken"},"jp":7})")
            .object();
    m_app->setRankingsJSON(QJsonDocument(kept).toJson());
    // The "gb" entry lacks its "removed" list, which is enough to leave it out when the choices
    // are read.
    m_app->setSearchChoicesJSON(R"({"us":{"added":["a"],"removed":[]},"gb":{"added":["b"]}})");

    EXPECT_EQ(m_app->rankings().keys(), QStringList{u"us"_s});
    EXPECT_EQ(m_app->searchChoices().keys(), QStringList{u"us"_s});
    EXPECT_EQ(m_app->analyzedStorefronts(), QStringList{u"us"_s});

    m_app->followSearches({u"moon"_s}, u"fr"_s);
    // An edit of "fr" must leave the other entries as they were in the raw JSON, the extra "note"
    // and the two unreadable ones included. Only the new key is added to the expectation.
    QJsonObject expected = kept;
    expected.insert(u"fr"_s, QJsonDocument::fromJson(R"({"entries":[{"search":"moon",)"
                                                     R"("addedByUser":true,"since":"2026-03-01"}],)"
                                                     R"("removed":[]})")
                                 .object());
    EXPECT_EQ(columnObject(m_app->rankingsJSON()), expected);

    // The damaged entry of the edited storefront itself starts afresh.
    m_app->recordAddedSearches({u"c"_s}, u"GB"_s);
    // The old "b" of the damaged entry is gone, while "us" is untouched by the edit.
    EXPECT_EQ(columnObject(m_app->searchChoicesJSON()),
              QJsonDocument::fromJson(R"({"us":{"added":["a"],"removed":[]},)"
                                      R"("gb":{"added":["c"],"removed":[]}})")
                  .object());
}

// PRAGMA integrity_check of a store file, through a connection of its own.
QString integrityCheck(const QString& path) {
    const QString connection = u"tracked-app-integrity"_s;
    // Stays null if the file does not open or the query fails, so the caller's comparison with
    // "ok" fails too.
    QString result;
    {
        // The connection and query objects must be gone before removeDatabase is called, since Qt
        // wants no user of a connection left at that point. The inner block sees to that.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connection);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(u"PRAGMA integrity_check"_s) && query.next()) {
                result = query.value(0).toString();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return result;
}

TEST(TrackedAppStoreTest, AppWithHistorySurvivesReopeningAndDeletesWhole) {
    ManualClock clock;
    Clock::setCurrent(&clock);
    const QString path = test::TestHome::path() + u"/store/apps.store"_s;
    {
        // Each block closes its store before the next one opens, so what is read later comes from
        // the file and not from objects still in memory.
        auto store = ModelContainer::open(Schema::current(), path);
        auto app = makeApp();
        store->mainContext().insert(app);
        app->setAscConnected(true);
        addSnapshot(*app, u"en-US"_s, true, T0, u"Old live"_s);
        // The newer live snapshot has no name but does have a subtitle. After reopening, the name
        // therefore comes from the run and the subtitle from here, not from "Old live".
        addSnapshot(*app, u"en-US"_s, true, T0.addDays(1), QString(), u"New subtitle"_s);
        auto run = addRun(*app, u"US"_s, T0, listingJson(u"From the run"_s));
        for (const QString& text : {u"tide"_s, u"moon"_s}) {
            auto result = std::make_shared<KeywordResult>();
            result->setId(QUuid::createUuid());
            result->setText(text);
            run->appendKeyword(result);
        }
        app->followSearches({u"tide"_s}, u"GB"_s);
        // The result at index 1 is "moon", the second text appended above.
        app->recordRemovedSearches({run->keywords()[1]}, u"us"_s);
        store->mainContext().save();
    }
    {
        auto store = ModelContainer::open(Schema::current(), path);
        auto& context = store->mainContext();
        const auto apps = context.fetch<TrackedApp>();
        ASSERT_EQ(apps.size(), 1);
        const auto app = apps[0];
        EXPECT_EQ(app->displayName(u"us"_s), u"From the run"_s);
        EXPECT_EQ(app->subtitle(u"us"_s), u"New subtitle"_s);
        EXPECT_EQ(app->analyzedStorefronts(), (QStringList{u"gb"_s, u"us"_s}));
        EXPECT_EQ(app->searchChoices().value(u"us"_s).removed, QStringList{u"moon"_s});
        ASSERT_EQ(app->runsNewestFirst().size(), 1);
        EXPECT_EQ(app->runs()[0]->keywords().size(), 2);

        // Only the app is removed. Its run, the run's two results and the snapshots have to go
        // with it, as the counts after the next opening show.
        context.remove(app);
        context.save();
    }
    {
        auto store = ModelContainer::open(Schema::current(), path);
        auto& context = store->mainContext();
        EXPECT_EQ(context.count<TrackedApp>(), 0);
        EXPECT_EQ(context.count<AnalysisRun>(), 0);
        EXPECT_EQ(context.count<KeywordResult>(), 0);
        EXPECT_EQ(context.count<ListingSnapshot>(), 0);
    }
    EXPECT_EQ(integrityCheck(path), u"ok"_s);
    Clock::setCurrent(nullptr);
}

} // namespace
} // namespace vantora
