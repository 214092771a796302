#include <gtest/gtest.h>

#include <QList>

#include "app/AppUpdater.h"
#include "support/FakeHttpServer.h"
#include "support/RunTask.h"

using namespace vantora;
using vantora::test::FakeAnswer;
using vantora::test::FakeHttpServer;
using vantora::test::runTask;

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
    AppUpdater updater(server.url("/feed.json"), QStringLiteral("1.2"));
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
    AppUpdater updater(QUrl("http://updates.example.com/feed.json"), QStringLiteral("1.0"));
    EXPECT_FALSE(updater.canCheckForUpdates());
    runTask(updater.checkForUpdates());
    EXPECT_EQ(updater.availableVersion(), std::nullopt);
}
