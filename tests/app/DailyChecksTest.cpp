/*
 * Runs the daily chain of checks against recorded steps, so that each test compares one ordered
 * log with the steps it expects. The fixture puts a hand-driven clock in place of the real one, so
 * waits and the repeat interval pass only when a test advances it. The chain gets its apps through
 * a function that reads the fixture's list afresh, which lets a test change the list between
 * chains or in the middle of one. The last test drives the rank check started by hand through the
 * same recorder.
 */
#include <gtest/gtest.h>

#include <QEventLoop>

#include "TrackedApps.h"
#include "app/DailyCheckSteps.h"
#include "app/DailyChecks.h"
#include "app/RankCheckNow.h"
#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/ManualClock.h"
#include "support/RunTask.h"

using namespace vantora;
using vantora::test::addRun;
using vantora::test::makeApp;

namespace {

// Records each step; a step may be held until the test lets it go.
class RecordingSteps : public DailyCheckSteps {
public:
    QCoro::Task<void> syncTrackedApps() override {
        log.append(QStringLiteral("sync"));
        co_return;
    }
    QCoro::Task<void> checkRanks(QString appId, QString storefront) override {
        log.append(QStringLiteral("ranks ") + appId + QLatin1Char(' ') + storefront);
        // The hook runs after the step is logged and before any hold, so clearing the apps or
        // cancelling there happens while the chain is still inside this step.
        if (onRanks) {
            onRanks(appId);
        }
        if (holdRanks) {
            auto wait = sleepFor(1);
            co_await std::move(wait);
        }
    }
    QCoro::Task<void> updateRankings(QString appId, QString storefront) override {
        log.append(QStringLiteral("rankings ") + appId + QLatin1Char(' ') + storefront);
        co_return;
    }
    QCoro::Task<void> checkCompetitors(QString appId, QString storefront,
                                       std::shared_ptr<AnalysisRun>) override {
        log.append(QStringLiteral("competitors ") + appId + QLatin1Char(' ') + storefront);
        co_return;
    }
    QCoro::Task<void> checkWatchedApps() override {
        log.append(QStringLiteral("watched"));
        co_return;
    }

    QStringList log;
    std::function<void(const QString&)> onRanks;
    bool holdRanks = false;
};

class DailyChecksTest : public ::testing::Test {
protected:
    // The clock must be in place before a check sleeps or sets a timer, and is taken away again
    // before the fixture that owns it is destroyed.
    void SetUp() override { Clock::setCurrent(&m_clock); }
    void TearDown() override { Clock::setCurrent(nullptr); }

    DailyChecks::AppList appList() {
        // Captures the fixture and not a copy of the list, so a call sees m_apps as it is at that
        // moment.
        return [this] { return m_apps; };
    }

    ManualClock m_clock;
    RecordingSteps m_steps;
    QList<std::shared_ptr<TrackedApp>> m_apps;
};

// Counts finished chains; a chain whose steps finish at once ends before its starter returns.
class ChainCounter {
public:
    explicit ChainCounter(DailyChecks& checks) {
        QObject::connect(&checks, &DailyChecks::chainFinished, &m_loop, [this] {
            ++m_count;
            m_loop.quit();
        });
    }
    // The argument is a running total since construction: waitFor(2) after waitFor(1) waits for
    // one more chain. The count is tested before exec because quitting a loop that is not running
    // has no effect, and exec would then wait for a signal that has already passed.
    void waitFor(int count) {
        while (m_count < count) {
            m_loop.exec();
        }
    }

private:
    QEventLoop m_loop;
    int m_count = 0;
};


TEST_F(DailyChecksTest, OneChainWalksEveryAppAndStorefrontInOrder) {
    const auto first = makeApp("1");
    addRun(first, "us");
    addRun(first, "GB");
    const auto bare = makeApp("2");
    m_apps = {first, bare};
    // A followed search alone is enough to have "de" checked, but with no run there it gets no
    // competitors step. Storefronts come out lowercased and sorted, de, gb, us, whatever order
    // they were added in, and app 2 adds no steps.
    first->followSearches({"notes"}, "de");
    vantora::test::runTask(DailyChecks::runChecks(&m_steps, appList()));
    EXPECT_EQ(m_steps.log, QStringList({"sync", "ranks 1 de", "rankings 1 de", "ranks 1 gb",
                                        "rankings 1 gb", "competitors 1 gb", "ranks 1 us",
                                        "rankings 1 us", "competitors 1 us", "watched"}));
}

TEST_F(DailyChecksTest, WithoutAppsOnlyConnectAndWatchedAppsRun) {
    vantora::test::runTask(DailyChecks::runChecks(&m_steps, appList()));
    EXPECT_EQ(m_steps.log, QStringList({"sync", "watched"}));
}

TEST_F(DailyChecksTest, AnAppDeletedDuringItsChecksIsLeftAlone) {
    const auto app = makeApp("1");
    addRun(app, "us");
    m_apps = {app};
    // The list empties during the ranks step. The rankings step still follows, the competitors
    // step does not, and the chain goes on to the watched apps.
    m_steps.onRanks = [this](const QString&) { m_apps.clear(); };
    vantora::test::runTask(DailyChecks::runChecks(&m_steps, appList()));
    EXPECT_EQ(m_steps.log, QStringList({"sync", "ranks 1 us", "rankings 1 us", "watched"}));
}

// A window that closes while a step waits on the network cancels the chain: nothing more of it
// touches the window's steps or app list once the step ends.
TEST_F(DailyChecksTest, ACancelledChainEndsAfterTheStepUnderWay) {
    const auto app = makeApp("1");
    addRun(app, "us");
    m_apps = {app};
    CancellationToken token;
    m_steps.onRanks = [&token](const QString&) { token.cancel(); };
    vantora::test::runTask(DailyChecks::runChecks(&m_steps, appList(), token));
    EXPECT_EQ(m_steps.log, QStringList({"sync", "ranks 1 us"}));
}

TEST_F(DailyChecksTest, RunsOnlySignedInAndRereadsTheAppsEachTime) {
    DailyChecks checks(m_steps, appList());
    ChainCounter chains(checks);
    EXPECT_TRUE(m_steps.log.isEmpty());
    checks.setSignedIn(true);
    chains.waitFor(1);
    EXPECT_EQ(m_steps.log, QStringList({"sync", "watched"}));

    const auto added = makeApp("7");
    addRun(added, "us");
    m_apps = {added};
    m_steps.log.clear();
    // One second short of the interval nothing may run; the next second completes it and starts
    // the second chain, which must see the app added since the first.
    m_clock.advance(DailyChecks::intervalSeconds - 1);
    EXPECT_TRUE(m_steps.log.isEmpty());
    m_clock.advance(1);
    chains.waitFor(2);
    EXPECT_EQ(m_steps.log, QStringList({"sync", "ranks 7 us", "rankings 7 us", "competitors 7 us",
                                        "watched"}));

    m_steps.log.clear();
    checks.setSignedIn(false);
    m_clock.advance(DailyChecks::intervalSeconds * 2);
    // Lets queued events run first, so a chain started by mistake would show in the log.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_steps.log.isEmpty());
    EXPECT_EQ(m_clock.pendingTimers(), 0);
}

TEST_F(DailyChecksTest, CheckRanksNowPressedTwiceRunsOneCheck) {
    const auto app = makeApp("1");
    addRun(app, "us");
    addRun(app, "gb");
    m_steps.holdRanks = true;
    RankCheckNow command([this](QString appId, QString storefront) {
        return m_steps.checkRanks(std::move(appId), std::move(storefront));
    });
    QEventLoop loop;
    QObject::connect(&command, &RankCheckNow::finished, &loop, &QEventLoop::quit);
    EXPECT_TRUE(command.start(app));
    EXPECT_FALSE(command.start(app));
    EXPECT_TRUE(command.isChecking("1"));
    // Each storefront's check holds for one second, so this ends "gb" and leaves "us" under way:
    // the command still counts as running and refuses a third start.
    m_clock.advance(1);
    EXPECT_FALSE(command.start(app));
    m_clock.advance(1);
    // The finished signal may already have come during the advance, and entering the loop after it
    // would hang.
    if (command.isChecking("1")) {
        loop.exec();
    }
    EXPECT_FALSE(command.isChecking("1"));
    EXPECT_EQ(m_steps.log, QStringList({"ranks 1 gb", "ranks 1 us"}));
}

} // namespace
