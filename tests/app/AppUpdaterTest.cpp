#include <gtest/gtest.h>

#include <QFile>
#include <QList>
#include <QStringList>

#include "app/AppUpdater.h"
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
