/*
 * Checks which listing change counts as an app's latest when live listings, logged writes and the
 * public release date all have a say. The fixture feeds those three inputs: capture() appends
 * snapshots to the app, write() appends entries to the publish log, and latest() sets the app's
 * public facts before it asks for the answer. App, log and facts live in the fixture, so a test
 * can ask, add more evidence and ask again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "appstore/AppInfoStore.h"
#include "model/ListingSnapshot.h"
#include "model/TrackedApp.h"
#include "publish/ChangeHistory.h"
#include "publish/PublishLogStore.h"
#include "support/TestHome.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using ChangeHistory::latestListingChange;
using test::q;

// Local noon of a day in March 2026 (the tests run in PST8PDT).
QDateTime day(int d, QTime time = QTime(12, 0)) {
    return QDateTime(QDate(2026, 3, d), time);
}

class ChangeHistoryTest : public ::testing::Test {
protected:
    ChangeHistoryTest()
        : app(std::make_shared<TrackedApp>(q("123"), q("Focus"), q("Maker"), q("us"), q(""),
                                           q("Timer"), q(""), std::nullopt))
        , log(test::TestHome::path()) {
        // latest() gives nothing for an app that is not connected, so every test starts out
        // connected.
        app->setAscConnected(true);
        app->setPrimaryLocale(q("en-US"));
    }

    void capture(const QDateTime& at, const ListingState& state, bool live = true,
                 const char* locale = "en-US") {
        app->appendSnapshot(std::make_shared<ListingSnapshot>(
            at, q(locale), state.title, state.subtitle, state.keywords, q("About"), q(""),
            state.version, q("READY_FOR_SALE"), live));
    }

    void write(const QDateTime& at, QList<PublishLogEntry::FieldChange> fields, bool ok = true,
               const char* locale = "en-US", const char* version = "2.2") {
        PublishLogEntry entry;
        entry.id = QUuid::createUuid();
        entry.date = at;
        entry.appId = app->appId();
        entry.version = q(version);
        entry.locales = {PublishLogEntry::LocaleResult{q(locale), std::move(fields), ok, {}}};
        log.append(entry);
    }

    // The app's public facts give its current version and when it was released.
    std::optional<ListingChange> latest(const QString& version = QString(),
                                        const std::optional<QDateTime>& releasedAt = {}) {
        AppInfo info;
        info.id = app->appId();
        // A null version leaves the fact unset, while an empty but non-null one is still stored.
        // AReleaseNeverMatchesAnEmptyVersion needs that difference.
        if (!version.isNull()) {
            info.version = version;
        }
        info.updatedAt = releasedAt;
        infos.setInfos({{app->appId(), info}});
        return latestListingChange(*app, q("us"), infos, log);
    }

    // Three days of live listings: the title changes on the 2nd, the subtitle on the 3rd.
    void captureThreeDays() {
        capture(day(1), s1);
        capture(day(2), s2);
        capture(day(3), s3);
    }

    // s1 to s2 changes only the title. s2 to s3 changes the subtitle and also moves the version to
    // 2.1, which the release test has to match.
    const ListingState s1{q("Focus"), q("Timer"), q("focus,timer"), q("2.0")};
    const ListingState s2{q("Focus Pro"), q("Timer"), q("focus,timer"), q("2.0")};
    const ListingState s3{q("Focus Pro"), q("Deep work timer"), q("focus,timer"), q("2.1")};
    std::shared_ptr<TrackedApp> app;
    PublishLogStore log;
    AppInfoStore infos{nullptr};
};

// The old value is the keyword field of s1, s2 and s3 alike, so keywordsTo("focus,timer") makes an
// edit from a value to itself.
PublishLogEntry::FieldChange keywordsTo(const char* text) {
    return {MetadataField::keywords, q("focus,timer"), q(text)};
}

TEST_F(ChangeHistoryTest, NothingWithoutALink) {
    capture(day(1), s1);
    write(day(2), {keywordsTo("pomodoro")});
    // An answer before the link is cut proves that the missing link, not missing data, empties the
    // next one.
    ASSERT_TRUE(latest());
    app->setAscConnected(false);
    EXPECT_EQ(latest(), std::nullopt);
}

TEST_F(ChangeHistoryTest, NothingFromOneListingOrAChangeOfVersionAlone) {
    capture(day(1), s1);
    // The title differs, but this snapshot is not live, so only one live listing is left and there
    // is nothing to compare it with.
    capture(day(2), s2, false);
    EXPECT_EQ(latest(), std::nullopt);
    ListingState versionOnly = s1;
    versionOnly.version = q("2.0.1");
    capture(day(2), versionOnly);
    EXPECT_EQ(latest(), std::nullopt);
}

TEST_F(ChangeHistoryTest, TheLastLiveChangeMovesToItsReleaseDayOnlyWhenItShippedThen) {
    captureThreeDays();
    const ListingChange seen{q("2026-03-03"), q("en-US"), s2, s3, false, false};
    EXPECT_EQ(latest(), seen);

    ListingChange released = seen;
    released.day = q("2026-03-02");
    released.isReleaseDay = true;
    // The change was first seen on the 3rd and 2.1 came out on the 2nd, so it moves back to the
    // 2nd. The trailing space does not stop the match.
    EXPECT_EQ(latest(q("2.1 "), day(2)), released);
    // A release on the 4th comes after the change was already live, so it cannot date it.
    EXPECT_EQ(latest(q("2.1"), day(4)), seen);
    EXPECT_EQ(latest(q("2.2"), day(2)), seen);
    // Facts without a release date give no release day.
    EXPECT_EQ(latest(q("2.1")), seen);
}

TEST_F(ChangeHistoryTest, AReleaseNeverMatchesAnEmptyVersion) {
    ListingState noVersion = s3;
    noVersion.version = q("");
    capture(day(2), s2);
    capture(day(3), noVersion);
    // The release on the 1st is early enough to move a change seen on the 3rd, so only the empty
    // version holds it back.
    EXPECT_FALSE(latest(q(""), day(1))->isReleaseDay);
}

TEST_F(ChangeHistoryTest, AWriteAfterTheLastLiveChangeIsTheLatest) {
    captureThreeDays();
    // Both edits of the one entry are laid over s3 together. The subtitle stays as it was live,
    // and the version comes from the entry.
    write(day(4), {keywordsTo("deep,work"), {MetadataField::name, s3.title, q("Focus Flow")}});
    ListingState after = s3;
    after.keywords = q("deep,work");
    after.title = q("Focus Flow");
    after.version = q("2.2");
    EXPECT_EQ(latest(), (ListingChange{q("2026-03-04"), q("en-US"), s3, after, false, true}));
}

TEST_F(ChangeHistoryTest, WritesThatChangedNothingHereAreIgnored) {
    captureThreeDays();
    const auto seen = latest();
    // Each of these writes drops out for its own reason: it failed, it is for another locale, it
    // leaves the keywords as they were, or it is dated 28 February, before the first live listing.
    write(day(4), {keywordsTo("deep,work")}, false);
    write(day(4), {keywordsTo("deep,work")}, true, "de-DE");
    write(day(4), {keywordsTo("focus,timer")});
    write(day(1).addDays(-1), {keywordsTo("deep,work")});
    EXPECT_EQ(latest(), seen);
}

TEST_F(ChangeHistoryTest, ALiveChangeWinsItsOwnDayAndTheNewerWriteWinsATie) {
    captureThreeDays();
    write(day(3, QTime(8, 0)), {keywordsTo("deep,work")});
    EXPECT_FALSE(latest()->writtenByVantora);

    write(day(5, QTime(9, 0)), {keywordsTo("older")});
    // Both writes carry the same time, so the order in which they were logged decides.
    write(day(5, QTime(9, 0)), {keywordsTo("newer")});
    EXPECT_EQ(latest()->after.keywords, q("newer"));
}

TEST_F(ChangeHistoryTest, DaysAreLocalDays) {
    capture(day(1), s1);
    // In the tests' time zone 23:30 on the 2nd is 07:30 UTC on the 3rd, so a day taken in UTC
    // would be one too late.
    capture(day(2, QTime(23, 30)), s2);
    EXPECT_EQ(latest()->day, q("2026-03-02"));
}

} // namespace
} // namespace vantora
