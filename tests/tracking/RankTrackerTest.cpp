#include <memory>
#include <optional>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>

#include "TrackingFixture.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "support/Latch.h"
#include "support/PoolHold.h"
#include "support/RunTask.h"
#include "support/TestStrings.h"
#include "support/WaitUntil.h"
#include "tracking/RankTracker.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using test::q;
using test::ReceivedRequest;

QList<qint64> idRange(qint64 first, qint64 last) {
    QList<qint64> ids;
    for (qint64 id = first; id <= last; ++id) {
        ids.append(id);
    }
    return ids;
}

class RankTrackerTest : public test::TrackingFixture {
protected:
    RankTrackerTest() {
        tracker.setOnSummary([this](QString storefront, QString search, SearchTop top) {
            summaries.append({storefront, search, top});
            if (onSummary) {
                onSummary();
            }
        });
    }

    // Answers each search term with its listed ids; other terms fail with the given status.
    void answerSearches(const QHash<QString, QList<qint64>>& results, int otherStatus = 200) {
        server.handle("GET", "/search", [results, otherStatus](const ReceivedRequest& request) {
            const QString term = request.queryValue("term");
            if (!results.contains(term)) {
                return otherStatus == 200 ? FakeAnswer::json(200, searchBody({}))
                                          : FakeAnswer::json(otherStatus, "{}");
            }
            return FakeAnswer::json(200, searchBody(results.value(term)));
        });
    }

    void check(const QString& appId, const QString& storefront, const QStringList& searches) {
        runVirtual(tracker.check(appId, storefront, searches));
    }

    QStringList searchedTerms() const {
        QStringList terms;
        for (const ReceivedRequest& request : server.requests("GET", "/search")) {
            terms.append(request.queryValue("term"));
        }
        return terms;
    }

    QString rankFile(const QString& appId) const {
        return AppPaths::inApplicationSupport(q("ranks/") + appId + q(".json"));
    }

    struct Summary {
        QString storefront;
        QString search;
        SearchTop top;
    };

    RankTracker tracker{client};
    QList<Summary> summaries;
    std::function<void()> onSummary;
};

TEST_F(RankTrackerTest, ChecksEachSearchOnceADayAndKeepsRanksAndTops) {
    answerSearches({{q("photo editor"), {7, 42, 9}}, {q("collage"), idRange(1000, 1059)}});
    check(q("42"), q("US"), {q("Photo Editor"), q("photo editor"), q("Collage")});

    // One request per distinct lower-case search, in text order, fresh and asking for 200.
    EXPECT_EQ(searchedTerms(), (QStringList{q("collage"), q("photo editor")}));
    for (const ReceivedRequest& request : server.requests("GET", "/search")) {
        EXPECT_EQ(request.queryValue("country"), q("us"));
        EXPECT_EQ(request.queryValue("limit"), q("200"));
    }
    const QList<RankPoint> expected{{q("2026-03-10"), q("us"), q("collage"), std::nullopt},
                                    {q("2026-03-10"), q("us"), q("photo editor"), 2}};
    EXPECT_EQ(tracker.points().value(q("42")), expected);
    EXPECT_EQ(tracker.tops().value(q("42")).value(q("us|photo editor")),
              (QStringList{q("7"), q("42"), q("9")}));
    const QStringList collageTops = tracker.tops().value(q("42")).value(q("us|collage"));
    ASSERT_EQ(collageTops.size(), 50);
    EXPECT_EQ(collageTops.first(), q("1000"));
    EXPECT_EQ(collageTops.last(), q("1049"));
    EXPECT_TRUE(tracker.checking().isEmpty());
    EXPECT_TRUE(tracker.errors().isEmpty());

    ASSERT_EQ(summaries.size(), 2);
    EXPECT_EQ(summaries[1].storefront, q("us"));
    EXPECT_EQ(summaries[1].search, q("photo editor"));
    EXPECT_EQ(summaries[1].top.date, q("2026-03-10"));
    EXPECT_EQ(summaries[1].top.resultCount, 3);

    // The file holds the same, with no "rank" where the app was not found.
    const QJsonObject file = readJsonFile(rankFile(q("42")));
    const QJsonArray points = file.value(u"points").toArray();
    ASSERT_EQ(points.size(), 2);
    EXPECT_FALSE(points[0].toObject().contains(u"rank"));
    EXPECT_EQ(points[1].toObject().value(u"rank").toInteger(), 2);
    EXPECT_EQ(file.value(u"tops").toObject().value(u"us|collage").toArray().size(), 50);

    // The same day costs nothing more; a new search is searched alone.
    EXPECT_EQ(tracker.uncheckedToday(q("42"), q("us"), {q("COLLAGE"), q("new"), q("New")}), 1);
    server.clearLog();
    check(q("42"), q("us"), {q("collage"), q("Photo editor")});
    EXPECT_TRUE(server.requests().isEmpty());
    check(q("42"), q("us"), {q("collage"), q("new")});
    EXPECT_EQ(searchedTerms(), QStringList{q("new")});
    EXPECT_TRUE(tracker.hasTops(q("42"), q("US"), q("NEW")));
    EXPECT_EQ(tracker.tops().value(q("42")).value(q("us|new")), QStringList());

    // The next day searches again and history lists the days oldest first.
    clock.advance(86400);
    server.clearLog();
    check(q("42"), q("us"), {q("photo editor")});
    EXPECT_EQ(searchedTerms(), QStringList{q("photo editor")});
    const QList<RankPoint> history = tracker.history(q("42"), q("US"), q("Photo Editor"));
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].date, q("2026-03-10"));
    EXPECT_EQ(history[1].date, q("2026-03-11"));
    EXPECT_EQ(tracker.lastCheckedDay(q("42"), q("us")), q("2026-03-11"));
    EXPECT_EQ(tracker.lastCheckedDay(q("42"), q("gb")), std::nullopt);
}

TEST_F(RankTrackerTest, TheAppCountsAnywhereInTheFirst200) {
    QList<qint64> deep = idRange(1000, 1198);
    deep.append(42);
    answerSearches({{q("deep"), deep}, {q("first"), {42, 42, 7}}});
    check(q("42"), q("us"), {q("deep"), q("first")});
    EXPECT_EQ(tracker.history(q("42"), q("us"), q("deep")).value(0).rank, 200);
    EXPECT_EQ(tracker.history(q("42"), q("us"), q("first")).value(0).rank, 1);
    EXPECT_EQ(tracker.tops().value(q("42")).value(q("us|deep")).size(), 50);
}

TEST_F(RankTrackerTest, NothingDueMeansNoRequestNoWriteAndNoChange) {
    answerSearches({});
    check(q("42"), q("us"), {});
    EXPECT_TRUE(tracker.points().contains(q("42")));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(QFile::exists(rankFile(q("42"))));
    // An app never loaded answers as one without points.
    EXPECT_EQ(tracker.uncheckedToday(q("7"), q("us"), {q("a"), q("A"), q("b")}), 2);
    EXPECT_TRUE(tracker.history(q("7"), q("us"), q("a")).isEmpty());
    EXPECT_FALSE(tracker.hasTops(q("7"), q("us"), q("a")));
}

TEST_F(RankTrackerTest, AFailedSearchEndsTheCheckAndKeepsWhatWasFound) {
    answerSearches({{q("a"), {42}}, {q("c"), {1}}, {q("d"), {1}}}, 500);
    check(q("42"), q("us"), {q("a"), q("b"), q("c"), q("d")});
    EXPECT_EQ(searchedTerms(), (QStringList{q("a"), q("b")}));
    EXPECT_EQ(tracker.points().value(q("42")).size(), 1);
    EXPECT_EQ(tracker.errors().value(q("42|us")), q("Apple answered HTTP 500 for \"b\"."));
    EXPECT_TRUE(tracker.checking().isEmpty());
    EXPECT_EQ(readJsonFile(rankFile(q("42"))).value(u"points").toArray().size(), 1);

    // A check with nothing due keeps the message; the next real check clears it first.
    check(q("42"), q("us"), {q("a")});
    EXPECT_TRUE(tracker.errors().contains(q("42|us")));
    answerSearches({{q("b"), {}}, {q("c"), {}}, {q("d"), {}}});
    server.clearLog();
    check(q("42"), q("us"), {q("a"), q("b"), q("c"), q("d")});
    EXPECT_EQ(searchedTerms(), (QStringList{q("b"), q("c"), q("d")}));
    EXPECT_TRUE(tracker.errors().isEmpty());
    EXPECT_EQ(tracker.points().value(q("42")).size(), 4);
}

TEST_F(RankTrackerTest, ABusyAnalysisOrACancelStopsBeforeTheNextSearchWithoutAMessage) {
    answerSearches({});
    bool busy = false;
    tracker.setIsBusy([&busy] { return busy; });
    onSummary = [&busy] {
        busy = true;
    };
    check(q("42"), q("us"), {q("a"), q("b"), q("c")});
    EXPECT_EQ(searchedTerms(), QStringList{q("a")});
    EXPECT_TRUE(tracker.errors().isEmpty());
    EXPECT_TRUE(tracker.checking().isEmpty());
    EXPECT_EQ(readJsonFile(rankFile(q("42"))).value(u"points").toArray().size(), 1);

    busy = false;
    onSummary = nullptr;
    CancellationToken token;
    token.cancel();
    server.clearLog();
    runVirtual(tracker.check(q("42"), q("us"), {q("b")}, token));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(tracker.errors().isEmpty());
}

// A tracker may go while its work waits: for a search's answer or failure, or for the app's file
// read on a worker, for a page or for a check. What comes back then touches nothing of the
// tracker, and a check asks nothing more.
TEST_F(RankTrackerTest, WorkThatOutlivesItsTrackerTouchesNothing) {
    enum class Held { Search, Workers };
    enum class Work { Check, PageRead };
    struct Case {
        const char* name;
        Held held;
        Work work;
        bool searchFails;
    };
    const Case cases[] = {
        {"an answered search", Held::Search, Work::Check, false},
        {"a failed search", Held::Search, Work::Check, true},
        {"a file read for a page", Held::Workers, Work::PageRead, false},
        {"a file read for a check", Held::Workers, Work::Check, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearLog();
        // Any search but the found one fails.
        answerSearches(c.searchFails ? QHash<QString, QList<qint64>>()
                                     : QHash<QString, QList<qint64>>{{q("a"), {42}}},
                       500);
        const auto released = std::make_shared<test::Latch>();
        std::optional<test::PoolHold> workers;
        if (c.held == Held::Search) {
            server.hold("GET", "/search", released);
        } else {
            workers.emplace();
        }
        auto gone = std::make_unique<RankTracker>(client);
        QCoro::Task<void> task = c.work == Work::Check
                                     ? gone->check(q("42"), q("us"), {q("a"), q("b")})
                                     : gone->loadAway(q("42"));
        if (c.held == Held::Search) {
            ASSERT_TRUE(
                test::waitUntil([this] { return !server.requests("GET", "/search").isEmpty(); }));
        }
        gone.reset();
        released->countDown();
        if (workers) {
            workers->release();
        }
        runVirtual(std::move(task));
        server.hold("GET", "/search", nullptr);
        EXPECT_EQ(searchedTerms(), c.held == Held::Search ? QStringList{q("a")} : QStringList());
    }
}

TEST_F(RankTrackerTest, OverlappingChecksOfOneAppKeepEachOthersPoints) {
    server.handle("GET", "/search", [](const ReceivedRequest& request) {
        FakeAnswer answer = FakeAnswer::json(200, searchBody({42}));
        if (request.queryValue("country") == q("us")) {
            answer.delayMs = 150;
        }
        return answer;
    });
    QCoro::Task<void> slow = tracker.check(q("42"), q("us"), {q("a")});
    ASSERT_TRUE(test::waitUntil([this] {
        return tracker.checking().value(q("42|us")) == RankTracker::Progress{0, 1};
    }));
    // The same key returns at once; another storefront runs beside it.
    runVirtual(tracker.check(q("42"), q("US"), {q("b")}));
    runVirtual(tracker.check(q("42"), q("gb"), {q("a")}));
    runVirtual(std::move(slow));
    EXPECT_EQ(server.requests("GET", "/search").size(), 2);
    EXPECT_EQ(tracker.history(q("42"), q("us"), q("a")).size(), 1);
    EXPECT_EQ(tracker.history(q("42"), q("gb"), q("a")).size(), 1);
    EXPECT_EQ(readJsonFile(rankFile(q("42"))).value(u"points").toArray().size(), 2);
}

// A check reads the app's file and lists its searches on a worker, not on the window's thread:
// while the workers are busy it has read nothing, asked nothing and shows no progress, and a
// check of the same app and storefront started meanwhile returns at once, so that the searches
// are asked once, in code-point order.
TEST_F(RankTrackerTest, ACheckListsItsSearchesAsideAndTheSameKeyMeanwhileReturnsAtOnce) {
    answerSearches({{q("b"), {42}}});
    QCoro::Task<void> first;
    {
        test::PoolHold hold;
        first =
            tracker.check(q("42"), q("us"), {q("b"), q("B"), q("a"), q("\u00e9t\u00e9"), q("Z")});
        EXPECT_FALSE(tracker.isLoaded(q("42")));
        EXPECT_TRUE(tracker.checking().isEmpty());
        EXPECT_TRUE(server.requests().isEmpty());
        QCoro::Task<void> again = tracker.check(q("42"), q("US"), {q("c")});
        EXPECT_TRUE(again.isReady());
    }
    runVirtual(std::move(first));
    EXPECT_EQ(searchedTerms(), (QStringList{q("a"), q("b"), q("z"), q("\u00e9t\u00e9")}));
    EXPECT_EQ(tracker.history(q("42"), q("us"), q("b")).value(0).rank, 1);
    EXPECT_TRUE(tracker.checking().isEmpty());
    // Listed afresh, the searches checked today are left out.
    EXPECT_EQ(RankTracker::dueSearches({q("A"), q("c"), q("a")}, {q("a")}), QStringList{q("c")});
}

TEST_F(RankTrackerTest, ACheckPastMidnightDatesItsPointsWithTheDayItStarted) {
    clock.setNow(QDateTime(QDate(2026, 3, 10), QTime(23, 59, 30), Qt::LocalTime));
    answerSearches({});
    onSummary = [this] {
        clock.advance(60);
    };
    check(q("42"), q("us"), {q("a"), q("b")});
    ASSERT_EQ(summaries.size(), 2);
    EXPECT_EQ(summaries[0].top.date, q("2026-03-10"));
    EXPECT_EQ(summaries[1].top.date, q("2026-03-11"));
    for (const RankPoint& point : tracker.points().value(q("42"))) {
        EXPECT_EQ(point.date, q("2026-03-10"));
    }
    // On the new day both are due again.
    EXPECT_EQ(tracker.uncheckedToday(q("42"), q("us"), {q("a"), q("b")}), 2);
}

// Points set while a check waits for its search may hold that search's point of the day: the
// check's result takes its place rather than standing beside it.
TEST_F(RankTrackerTest, AResultReplacesAPointOfTheSameDaySetWhileItsSearchWaited) {
    answerSearches({{q("a"), {7, 42}}});
    auto released = std::make_shared<test::Latch>();
    server.hold("GET", "/search", released);
    QCoro::Task<void> task = tracker.check(q("42"), q("us"), {q("a")});
    ASSERT_TRUE(test::waitUntil([this] { return !server.requests("GET", "/search").isEmpty(); }));
    const RankPoint older{q("2026-03-09"), q("us"), q("a"), 5};
    tracker.setPoints({{q("42"), {older, {q("2026-03-10"), q("us"), q("a"), std::nullopt}}}});
    released->countDown();
    runVirtual(std::move(task));
    server.hold("GET", "/search", nullptr);
    const QList<RankPoint> expected{older, {q("2026-03-10"), q("us"), q("a"), 2}};
    EXPECT_EQ(tracker.points().value(q("42")), expected);
    EXPECT_EQ(tracker.history(q("42"), q("us"), q("a")), expected);
}

// Read at once or on the worker pool, a file gives the same points and tops, and a bad one is
// moved aside the same way.
TEST_F(RankTrackerTest, RankFilesReadLeniently) {
    struct Case {
        const char* name;
        QByteArray content;
        int points;
        int tops;
        bool movedAside;
    };
    const QList<Case> cases{
        {"no tops", R"({"points":[{"date":"2026-03-01","storefront":"us","search":"a"}]})", 1, 0,
         false},
        {"null rank and tops",
         R"({"points":[{"date":"2026-03-01","storefront":"us","search":"a","rank":null}],
             "tops":null,"other":1})",
         1, 0, false},
        {"tops", R"({"points":[],"tops":{"us|a":["1","2"]}})", 0, 1, false},
        {"no points", R"({"tops":{}})", 0, 0, true},
        {"bad point", R"({"points":[{"date":"2026-03-01","search":"a"}]})", 0, 0, true},
        {"not json", "{", 0, 0, true},
    };
    qint64 appId = 100;
    for (const bool away : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (away ? " (away)" : ""));
            const QString id = QString::number(++appId);
            QDir().mkpath(AppPaths::inApplicationSupport(q("ranks")));
            QFile file(rankFile(id));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
            file.close();
            const quint64 version = tracker.pointsVersion();
            if (away) {
                test::runTask(tracker.loadAway(id));
            } else {
                tracker.load(id);
            }
            EXPECT_TRUE(tracker.isLoaded(id));
            EXPECT_GT(tracker.pointsVersion(), version);
            EXPECT_EQ(tracker.points().value(id).size(), c.points);
            EXPECT_EQ(tracker.tops().value(id).size(), c.tops);
            EXPECT_EQ(QFile::exists(rankFile(id)), !c.movedAside);
            // A later save writes "tops" even when empty; a bad file's content survives aside.
            tracker.save(id);
            EXPECT_TRUE(readJsonFile(rankFile(id)).value(u"tops").isObject());
            const QStringList aside = filesIn(AppPaths::inApplicationSupport(q("ranks")))
                                          .filter(id + q(".json.unreadable-"));
            EXPECT_EQ(aside.size(), c.movedAside ? 1 : 0);
        }
    }
}

// Points a check recorded while the file was read are newer than the file's: the read, when it
// lands, leaves them alone.
TEST_F(RankTrackerTest, AFileReadAwayGivesWayToPointsAlreadyInMemory) {
    const QString id = q("555");
    QDir().mkpath(AppPaths::inApplicationSupport(q("ranks")));
    QFile file(rankFile(id));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"points":[{"date":"2026-03-01","storefront":"us","search":"old"}]})");
    file.close();
    QCoro::Task<void> reading = tracker.loadAway(id);
    const RankPoint recorded{q("2026-03-02"), q("us"), q("new"), 4};
    tracker.setPoints({{id, {recorded}}});
    test::runTask(std::move(reading));
    EXPECT_EQ(tracker.points().value(id), QList<RankPoint>{recorded});
}

// A search's history as a pass over every point of the app finds it.
QList<RankPoint> scannedHistory(const QList<RankPoint>& points, const QString& storefront,
                                const QString& search) {
    QList<RankPoint> found;
    for (const RankPoint& point : points) {
        if (point.storefront == storefront && point.search == search) {
            found.append(point);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const RankPoint& a, const RankPoint& b) { return a.date < b.date; });
    return found;
}

// The histories are kept by search as points arrive: whichever way the points came in (set,
// read at once, read away) and after checks record more, each search's history, the newest
// day and what is due today are what a pass over all the points gives.
TEST_F(RankTrackerTest, HistoriesKeptBySearchMatchAPassOverEveryPoint) {
    const QString fileBody = q(R"({"points":[
        {"date":"2026-03-20","storefront":"us","search":"a","rank":3},
        {"date":"2026-03-08","storefront":"us","search":"a","rank":9},
        {"date":"2026-03-08","storefront":"us","search":"a","rank":7},
        {"date":"2026-03-09","storefront":"gb","search":"a","rank":1},
        {"date":"2026-03-05","storefront":"us","search":"b"},
        {"date":"TODAY","storefront":"us","search":"c","rank":2}]})");
    enum class Way { set, load, loadAway };
    const struct {
        Way way;
        const char* name;
    } ways[] = {{Way::set, "set"}, {Way::load, "load"}, {Way::loadAway, "loadAway"}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Each check moves the virtual clock on: the days are taken from it.
        const QString today = Clock::current().today();
        ASSERT_LT(today, q("2026-03-20"));
        RankTracker fresh(client);
        const QString id = q("42");
        QDir().mkpath(AppPaths::inApplicationSupport(q("ranks")));
        QFile file(rankFile(id));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QString(fileBody).replace(q("TODAY"), today).toUtf8());
        file.close();
        if (way.way == Way::set) {
            fresh.load(q("7"));
            RankTracker reader(client);
            reader.load(id);
            fresh.setPoints({{id, reader.points().value(id)}});
        } else if (way.way == Way::load) {
            fresh.load(id);
        } else {
            test::runTask(fresh.loadAway(id));
        }
        ASSERT_EQ(fresh.points().value(id).size(), 6);
        const auto matches = [&](const char* when) {
            SCOPED_TRACE(when);
            const QList<RankPoint> all = fresh.points().value(id);
            for (const QString& storefront : {q("us"), q("gb"), q("de")}) {
                QHash<QString, QList<RankPoint>> expected;
                for (const QString& search : {q("a"), q("b"), q("c"), q("d")}) {
                    const QList<RankPoint> scanned = scannedHistory(all, storefront, search);
                    EXPECT_EQ(fresh.history(id, storefront.toUpper(), search.toUpper()), scanned)
                        << qPrintable(storefront) << ' ' << qPrintable(search);
                    if (!scanned.isEmpty()) {
                        expected.insert(search, scanned);
                    }
                }
                EXPECT_EQ(fresh.historiesOf(id, storefront), expected);
                EXPECT_EQ(fresh.historiesOf(id, storefront),
                          RankTracker::histories(all, storefront));
            }
        };
        matches("as read");
        EXPECT_EQ(fresh.lastCheckedDay(id, q("us")), q("2026-03-20"));
        EXPECT_EQ(fresh.lastCheckedDay(id, q("gb")), q("2026-03-09"));
        EXPECT_EQ(fresh.uncheckedToday(id, q("us"), {q("a"), q("B"), q("c"), q("d")}), 3);

        // Today's check records a, b and d (c has today's point): a's point goes before the
        // later day the file holds.
        answerSearches({{q("a"), {42}}, {q("b"), {1, 42}}, {q("d"), {}}});
        runVirtual(fresh.check(id, q("us"), {q("a"), q("b"), q("c"), q("d")}));
        EXPECT_EQ(fresh.uncheckedToday(id, q("us"), {q("a"), q("b"), q("c"), q("d")}), 0);
        EXPECT_EQ(fresh.history(id, q("us"), q("a")).value(2).date, today);
        matches("after today's check");

        // The next day's check in another storefront.
        clock.advance(86400);
        runVirtual(fresh.check(id, q("gb"), {q("a"), q("c")}));
        EXPECT_EQ(fresh.lastCheckedDay(id, q("gb")), Clock::current().today());
        EXPECT_EQ(fresh.uncheckedToday(id, q("us"), {q("a"), q("b")}), 2);
        matches("after the next day's check");
    }
}

TEST_F(RankTrackerTest, AnIdThatIsNotDigitsNeverNamesAFile) {
    const QString outside = AppPaths::inApplicationSupport(q("evil.json"));
    QDir().mkpath(AppPaths::applicationSupport());
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"points":[{"date":"2026-03-01","storefront":"us","search":"a"}]})");
    file.close();
    answerSearches({});
    check(q("../evil"), q("us"), {q("a")});
    EXPECT_EQ(tracker.points().value(q("../evil")).size(), 1);
    EXPECT_TRUE(tracker.filePath(q("../evil")).isEmpty());
    EXPECT_TRUE(filesIn(AppPaths::inApplicationSupport(q("ranks"))).isEmpty());
}

// A result's tops, point and progress are told in one change, so that a view never draws a
// point beside the progress before it, nor draws each result three times.
TEST_F(RankTrackerTest, EachResultIsToldOnceWithItsProgress) {
    answerSearches({{q("a"), {42}}, {q("b"), {42}}});
    QList<std::pair<qsizetype, int>> told;
    QObject::connect(&tracker, &RankTracker::changed, [this, &told] {
        const auto running = tracker.checking().constFind(q("42|us"));
        if (running != tracker.checking().constEnd()) {
            told.append({tracker.points().value(q("42")).size(), running->done});
        }
    });
    check(q("42"), q("us"), {q("a"), q("b")});
    const QList<std::pair<qsizetype, int>> expected{{0, 0}, {1, 1}, {2, 2}};
    EXPECT_EQ(told, expected);
}

TEST_F(RankTrackerTest, SettersNotifyOnlyOnRealChanges) {
    int notes = 0;
    QObject::connect(&tracker, &RankTracker::changed, [&notes] { ++notes; });
    tracker.setErrors({});
    tracker.setPoints({});
    tracker.setTops({});
    EXPECT_EQ(notes, 0);
    tracker.setErrors({{q("1|us"), q("x")}});
    EXPECT_EQ(notes, 1);
    tracker.setChecking({});
    EXPECT_EQ(notes, 2);
}

} // namespace
} // namespace vantora
