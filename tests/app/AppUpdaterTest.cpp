#include <gtest/gtest.h>

#include <QFile>
#include <QList>
#include <QStringList>

#include "app/AppUpdater.h"
#include "platform/ManualClock.h"
#include "platform/NetworkError.h"
#include "support/FakeHttpServer.h"
#include "support/RunTask.h"
#include "support/TestHome.h"
#include "support/WaitUntil.h"

using namespace vantora;
using vantora::test::FakeAnswer;
using vantora::test::FakeHttpServer;
using vantora::test::runTask;

namespace {

// The updater's own settings file in the test's home.
UserDefaults updaterDefaults() {
    return UserDefaults(test::TestHome::path() + QStringLiteral("/updater.ini"));
}

FakeAnswer feedOf(const char* version) {
    return FakeAnswer::json(
        200, QByteArray(R"({"version":")") + version + R"(","page":"https://example.com/get"})");
}

} // namespace

TEST(AppUpdaterTest, ComparesDottedVersionsAsNumbers) {
    const QList<std::tuple<QString, QString, bool>> cases = {
        {"1.10", "1.9", true},  {"1.9", "1.10", false}, {"2", "1.99.99", true},
        {"1.0.0", "1", false},  {"1.0.1", "1", true},   {"1.2", "1.2", false},
        {"v2", "1", false},     {"", "1", false},       {"1..2", "1", false},
        {"-3", "1", false},     {"1.2", "x", false},
    };
    for (const auto& [candidate, current, expected] : cases) {
        EXPECT_EQ(AppUpdater::isNewer(candidate, current), expected)
            << candidate.toStdString() << " vs " << current.toStdString();
    }
}

TEST(AppUpdaterTest, FindsClearsAndReportsFromTheFeed) {
    FakeHttpServer server;
    server.answerInTurn("GET", "/feed.json",
                        {FakeAnswer::json(200, R"({"version":"1.3","page":"https://example.com/1.3"})"),
                         FakeAnswer::json(200, R"({"version":"1.3","page":"file:///bin/sh"})"),
                         FakeAnswer::json(500, "{}"), FakeAnswer::json(200, R"({"version":3})"),
                         FakeAnswer::json(200, R"({"version":"1.2"})")});
    AppUpdater updater(server.url("/feed.json"), QStringLiteral("1.2"), updaterDefaults());
    ASSERT_TRUE(updater.canCheckForUpdates());

    runTask(updater.checkForUpdates());
    EXPECT_EQ(updater.availableVersion(), QStringLiteral("1.3"));
    EXPECT_EQ(updater.releasePage(), QUrl("https://example.com/1.3"));
    EXPECT_TRUE(updater.lastError().isEmpty());
    EXPECT_TRUE(updater.canCheckForUpdates());

    runTask(updater.checkForUpdates());
    EXPECT_EQ(updater.releasePage(), std::nullopt);

    // Checks that get no usable answer keep what was found.
    runTask(updater.checkForUpdates());
    EXPECT_FALSE(updater.lastError().isEmpty());
    runTask(updater.checkForUpdates());
    EXPECT_FALSE(updater.lastError().isEmpty());
    EXPECT_EQ(updater.availableVersion(), QStringLiteral("1.3"));

    runTask(updater.checkForUpdates());
    EXPECT_EQ(updater.availableVersion(), std::nullopt);
    EXPECT_TRUE(updater.lastError().isEmpty());
}

TEST(AppUpdaterTest, AFeedInTheClearIsNeverRead) {
    AppUpdater updater(QUrl("http://updates.example.com/feed.json"), QStringLiteral("1.0"),
                       updaterDefaults());
    EXPECT_FALSE(updater.canCheckForUpdates());
    runTask(updater.checkForUpdates());
    EXPECT_EQ(updater.availableVersion(), std::nullopt);
}

// A scheduled check that finds an update always leaves the sidebar's reminder; the program's
// dialog offers it only while the user's attention is on the program. A check the user asked
// for offers nothing by signal: the command that asked shows what it found.
TEST(AppUpdaterTest, OffersAScheduledUpdateInTheDialogOnlyInImmediateFocus) {
    for (const bool focus : {true, false}) {
        FakeHttpServer server;
        server.answer("GET", "/feed.json", feedOf("1.3"));
        AppUpdater updater(server.url("/feed.json"), QStringLiteral("1.2"), updaterDefaults());
        updater.setImmediateFocus([focus] { return focus; });
        QStringList offered;
        QObject::connect(&updater, &AppUpdater::updateOffered,
                         [&offered](const QString& version) { offered.append(version); });

        runTask(updater.checkOnSchedule());
        EXPECT_EQ(updater.availableVersion(), QStringLiteral("1.3")) << focus;
        ASSERT_EQ(offered.size(), focus ? 1 : 0);
        if (focus) {
            EXPECT_EQ(offered.first(), QStringLiteral("1.3"));
        }
        runTask(updater.checkForUpdates());
        EXPECT_EQ(offered.size(), focus ? 1 : 0);
        EXPECT_EQ(updater.availableVersion(), QStringLiteral("1.3"));
    }
}

// Skipping or opening the download page clears the found version; "Remind Me Later" keeps it.
// A skipped version is never offered by the schedule again, though a check the user asks for
// still shows it, and a newer one is offered as usual.
TEST(AppUpdaterTest, AnswersEachChoiceAboutAFoundUpdate) {
    struct Case {
        AppUpdater::Choice choice;
        bool keptAfterChoice;
        bool offeredByScheduleAgain;
    };
    const Case cases[] = {
        {AppUpdater::Choice::install, false, true},
        {AppUpdater::Choice::skip, false, false},
        {AppUpdater::Choice::dismiss, true, true},
    };
    for (const Case& c : cases) {
        const QString home = test::TestHome::path();
        QFile::remove(home + QStringLiteral("/updater.ini"));
        FakeHttpServer server;
        server.answer("GET", "/feed.json", feedOf("1.3"));
        AppUpdater updater(server.url("/feed.json"), QStringLiteral("1.2"), updaterDefaults());
        runTask(updater.checkOnSchedule());
        ASSERT_EQ(updater.availableVersion(), QStringLiteral("1.3"));

        updater.choose(c.choice);
        EXPECT_EQ(updater.availableVersion().has_value(), c.keptAfterChoice) << int(c.choice);
        EXPECT_EQ(updater.releasePage().has_value(), c.keptAfterChoice) << int(c.choice);

        // A new start of the program reads the same choice.
        AppUpdater restarted(server.url("/feed.json"), QStringLiteral("1.2"), updaterDefaults());
        runTask(restarted.checkOnSchedule());
        EXPECT_EQ(restarted.availableVersion().has_value(), c.offeredByScheduleAgain)
            << int(c.choice);
        runTask(restarted.checkForUpdates());
        EXPECT_EQ(restarted.availableVersion(), QStringLiteral("1.3")) << int(c.choice);
        server.answer("GET", "/feed.json", feedOf("1.4"));
        runTask(restarted.checkOnSchedule());
        EXPECT_EQ(restarted.availableVersion(), QStringLiteral("1.4")) << int(c.choice);
    }
}

// Once started the schedule checks at once and then keeps a next check armed: after the feed's
// interval, kept between an hour and a week, or after a day when the feed names none.
TEST(AppUpdaterTest, ChecksAtStartThenAtTheFeedsIntervalOrDaily) {
    FakeHttpServer server;
    server.answerInTurn(
        "GET", "/feed.json",
        {FakeAnswer::json(200, R"({"version":"1.3","interval":7200})"),
         FakeAnswer::json(200, R"({"version":"1.3","interval":5})"),
         FakeAnswer::json(200, R"({"version":"1.3","interval":1e12})"),
         FakeAnswer::json(200, R"({"version":"1.2"})")});
    AppUpdater updater(server.url("/feed.json"), QStringLiteral("1.2"), updaterDefaults());
    EXPECT_FALSE(updater.isScheduled());
    updater.startSchedule();
    ASSERT_TRUE(test::waitUntil([&] { return updater.isScheduled(); }));
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(updater.availableVersion(), QStringLiteral("1.3"));
    EXPECT_EQ(updater.scheduleSeconds(), 7200);

    runTask(updater.checkOnSchedule());
    EXPECT_EQ(updater.scheduleSeconds(), 60 * 60);
    runTask(updater.checkOnSchedule());
    EXPECT_EQ(updater.scheduleSeconds(), 7 * 24 * 60 * 60);
    // A later check that finds nothing clears what an earlier one found.
    runTask(updater.checkOnSchedule());
    EXPECT_EQ(updater.availableVersion(), std::nullopt);
    EXPECT_EQ(updater.scheduleSeconds(), 24 * 60 * 60);
    EXPECT_TRUE(updater.isScheduled());
}

// The download page is opened only when it is https and names no user: a page in the clear, or
// one whose address shows a trusted name before an "@" and goes to another host, is left out
// while the version is still offered.
TEST(AppUpdaterTest, OffersOnlyAnHttpsPageThatNamesNoUser) {
    const QList<std::pair<QByteArray, bool>> cases = {
        {"https://example.com/1.3", true},
        {"http://example.com/1.3", false},
        {"https://support.vantora.app@127.0.0.1/", false},
        {"https://user:secret@example.com/1.3", false},
        {"https:///no-host", false},
        {"file:///bin/sh", false},
        {"vantora://auth/callback", false},
    };
    for (const auto& [page, opened] : cases) {
        SCOPED_TRACE(page.constData());
        FakeHttpServer server;
        server.answer("GET", "/feed.json",
                      FakeAnswer::json(200, R"({"version":"1.3","page":")" + page + R"("})"));
        AppUpdater updater(server.url("/feed.json"), QStringLiteral("1.2"), updaterDefaults());
        runTask(updater.checkForUpdates());
        EXPECT_EQ(updater.availableVersion(), QStringLiteral("1.3"));
        EXPECT_EQ(updater.releasePage().has_value(), opened);
    }
}

// A version is a few short dotted numbers; a feed that names anything else (a 60 KB text, a
// long run of parts, letters) is a failed check that keeps nothing of it.
TEST(AppUpdaterTest, RefusesAVersionOfAnyOtherLengthOrForm) {
    const QList<std::pair<QByteArray, bool>> cases = {
        {"1.3", true},
        {"10.20.30.40", true},
        {"1.3.0.0.1", false},
        {QByteArray("1.") + QByteArray(60 * 1024, '9'), false},
        {"1234567890.1", false},
        {"1.3-beta", false},
        {"1.3 ", false},
        {"\u0661.3", false},
        {"", false},
    };
    for (const auto& [version, accepted] : cases) {
        SCOPED_TRACE(version.left(40).constData());
        FakeHttpServer server;
        server.answer("GET", "/feed.json",
                      FakeAnswer::json(200, R"({"version":")" + version + R"("})"));
        AppUpdater updater(server.url("/feed.json"), QStringLiteral("1.2"), updaterDefaults());
        runTask(updater.checkForUpdates());
        EXPECT_EQ(updater.availableVersion().has_value(), accepted);
        EXPECT_EQ(updater.lastError().isEmpty(), accepted) << updater.lastError().toStdString();
    }
}

// A feed that keeps sending a byte now and then is never silent for long, yet the check ends
// at the bound of the whole fetch and lets the next one start.
TEST(AppUpdaterTest, AFeedThatNeverFinishesEndsTheCheckAtTheFetchBound) {
    FakeHttpServer server;
    FakeAnswer trickle = FakeAnswer::json(200, R"({"version":"1.3","page":"https://example.com/"})");
    trickle.trickleMs = 200;
    server.answer("GET", "/feed.json", trickle);
    AppUpdater updater(server.url("/feed.json"), QStringLiteral("1.2"), updaterDefaults());
    // The program's bound, far below the minutes such a feed would take.
    EXPECT_LE(updater.http().defaultDeadline(), AppUpdater::fetchSeconds);
    EXPECT_LE(AppUpdater::fetchSeconds, 60);
    // Shortened here, so that the test does not wait it out: one byte comes well within the
    // silence the client allows, the whole body never within the bound.
    updater.http().setDefaultDeadline(1);
    runTask(updater.checkForUpdates());
    EXPECT_EQ(updater.availableVersion(), std::nullopt);
    EXPECT_EQ(updater.lastError(), TimeoutError().message());
    EXPECT_TRUE(updater.canCheckForUpdates());
}

// A check that fails at the start (the network not up yet) is tried again after five minutes,
// then after twice as long each time up to an hour; once the feed answers, the next check waits
// the feed's interval, and a failure after that starts the short waits again.
TEST(AppUpdaterTest, AFailedScheduledCheckIsTriedAgainSoonBackingOff) {
    ManualClock clock;
    Clock::setCurrent(&clock);
    FakeHttpServer server;
    QList<FakeAnswer> answers(6, FakeAnswer::json(503, "{}"));
    answers.append(FakeAnswer::json(200, R"({"version":"1.3","interval":7200})"));
    answers.append(FakeAnswer::json(503, "{}"));
    server.answerInTurn("GET", "/feed.json", answers);
    {
        AppUpdater updater(server.url("/feed.json"), QStringLiteral("1.2"), updaterDefaults());
        const auto checksAfter = [&](double seconds) {
            const qsizetype before = server.requests().size();
            clock.advance(seconds);
            EXPECT_TRUE(test::waitUntil(
                [&] { return server.requests().size() > before && updater.isScheduled(); }));
            return updater.armedSeconds().value_or(-1);
        };
        updater.startSchedule();
        ASSERT_TRUE(test::waitUntil([&] { return updater.isScheduled(); }));
        EXPECT_FALSE(updater.lastError().isEmpty());
        EXPECT_EQ(updater.armedSeconds(), 5 * 60);
        EXPECT_EQ(checksAfter(5 * 60), 10 * 60);
        EXPECT_EQ(checksAfter(10 * 60), 20 * 60);
        EXPECT_EQ(checksAfter(20 * 60), 40 * 60);
        EXPECT_EQ(checksAfter(40 * 60), 60 * 60);
        EXPECT_EQ(checksAfter(60 * 60), 60 * 60);
        // The feed answers: nothing is asked before its interval has passed.
        EXPECT_EQ(checksAfter(60 * 60), 7200);
        EXPECT_EQ(updater.availableVersion(), QStringLiteral("1.3"));
        const qsizetype asked = server.requests().size();
        clock.advance(7199);
        QCoreApplication::processEvents();
        EXPECT_EQ(server.requests().size(), asked);
        EXPECT_EQ(checksAfter(1), 5 * 60);
        // However often it fails, a retry never waits past the feed's interval.
        for (const int failures : {1, 3, 5, 9}) {
            EXPECT_LE(updater.retrySeconds(failures), updater.scheduleSeconds());
            EXPECT_LE(updater.retrySeconds(failures), 60 * 60);
        }
    }
    Clock::setCurrent(nullptr);
}
