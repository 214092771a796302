#include <gtest/gtest.h>

#include "platform/FileWriting.h"
#include "platform/JsonWriter.h"
#include "platform/OwnFileSaves.h"
#include "publish/PublishLogStore.h"
#include "support/TestHome.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;

QString folder() {
    return test::TestHome::path() + QStringLiteral("/store");
}

PublishLogEntry entry(const char* appId, QDateTime date, const char* version) {
    PublishLogEntry made;
    made.id = QUuid::createUuid();
    made.date = date;
    made.appId = q(appId);
    made.appName = q("Focus");
    made.version = q(version);
    return made;
}

QStringList versions(const QList<PublishLogEntry>& entries) {
    QStringList found;
    for (const PublishLogEntry& logged : entries) {
        found.append(logged.version);
    }
    return found;
}

TEST(PublishLogStoreTest, EntriesAreNewestFirstWithLaterAppendedWinningTies) {
    const QDateTime noon(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    {
        PublishLogStore log(folder());
        int changes = 0;
        QObject::connect(&log, &PublishLogStore::changed, [&] { ++changes; });
        log.append(entry("123", noon, "1"));
        log.append(entry("123", noon.addSecs(3600), "2"));
        log.append(entry("456", noon, "3"));
        log.append(entry("123", noon, "4"));
        EXPECT_EQ(changes, 4);
    }
    PublishLogStore log(folder());
    EXPECT_EQ(versions(log.entries()), q("2,4,3,1").split(u','));
    EXPECT_EQ(versions(log.entries(q("123"))), q("2,4,1").split(u','));
    EXPECT_EQ(versions(log.entries(q("123"), 1)), QStringList{q("2")});
    EXPECT_EQ(versions(log.entries(q("123"), 10)), q("2,4,1").split(u','));
    EXPECT_TRUE(log.entries(q("123"), 0).isEmpty());
    EXPECT_TRUE(log.entries({}, -3).isEmpty());
    EXPECT_TRUE(log.entries(q("12")).isEmpty());
}

TEST(PublishLogStoreTest, AnEntryThatDoesNotReadLeavesTheOthers) {
    const PublishLogEntry good = entry("123", QDateTime(QDate(2026, 3, 1), QTime(), Qt::UTC), "1");
    QJsonObject bad = good.toJson();
    bad.insert(QStringLiteral("confirmedIn"), QStringLiteral("cli"));
    ASSERT_TRUE(writeFileAtomically(folder() + QStringLiteral("/publish-log.json"),
                                    "[" + JsonWriter::write(bad) + "," +
                                        JsonWriter::write(good.toJson()) + "]"));
    PublishLogStore log(folder());
    EXPECT_EQ(log.allEntries(), QList<PublishLogEntry>{good});
}

TEST(PublishLogStoreTest, AnEntryAFullDiskRefusesIsToldWithTheReasonAndWrittenByARetry) {
    const QDateTime noon(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    PublishLogStore log(folder());
    ASSERT_TRUE(log.append(entry("123", noon, "1")));
    const QByteArray before = *readWholeFile(log.path());
    {
        FullDiskForTesting full(folder());
        EXPECT_FALSE(log.append(entry("123", noon.addSecs(60), "2")));
        EXPECT_EQ(log.saveError(), q("No space left on device."));
        EXPECT_EQ(readWholeFile(log.path()), before);
        EXPECT_EQ(OwnFileSaves::shared().failures().value(log.path()),
                  "Vantora could not save its changes to publish-log.json: No space left on "
                  "device.");
    }
    // The write to App Store Connect happened; its entry reaches the disk once it can.
    OwnFileSaves::shared().retry();
    EXPECT_EQ(log.saveError(), std::nullopt);
    EXPECT_FALSE(OwnFileSaves::shared().failures().contains(log.path()));
    EXPECT_EQ(versions(PublishLogStore(folder()).entries()), q("2,1").split(u','));
}

} // namespace
} // namespace vantora
