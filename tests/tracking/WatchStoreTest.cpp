/*
 * Checks the watch list on its way between memory and disk, and the folder that keeps one file per
 * app. A store loads watch.json once, is changed in memory, and save() queues its state as it is
 * then, answering with a future that holds nullopt or the reason for failure. Several tests open a
 * second store afterwards, because only a fresh load shows what reached the file. Failed writes
 * are also listed by file path in the shared OwnFileSaves, which can retry them.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFuture>
#include <QJsonArray>
#include <QThread>

#include "TrackingFixture.h"
#include "platform/AppPaths.h"
#include "platform/Error.h"
#include "platform/FileWriting.h"
#include "platform/OwnFileSaves.h"
#include "tracking/AppFileFolder.h"
#include "support/TakenAsideNames.h"
#include "support/TestStrings.h"
#include "tracking/WatchStore.h"

namespace vantora {
namespace {

using test::q;

WatchSnapshot snapshotOn(const char* date, const char* name) {
    WatchSnapshot snapshot;
    snapshot.date = q(date);
    snapshot.name = q(name);
    return snapshot;
}

// A list of `count` apps whose names carry the mark, each with a long history, so that encoding
// and writing it keeps the writer busy for a while.
void fillWatchList(WatchStore& store, int count, const QString& mark) {
    QList<WatchedApp> apps;
    QHash<QString, QList<WatchSnapshot>> snapshots;
    // Ids run from 0|us upwards, so a later fill reuses the ids of an earlier one. The mark in the
    // name is what tells the fills apart.
    for (int index = 0; index < count; ++index) {
        const WatchedApp app{QString::number(index), q("us"), mark + QString::number(index),
                             std::nullopt, std::nullopt, std::nullopt,
                             QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC), std::nullopt};
        apps.append(app);
        QList<WatchSnapshot> history;
        // February 2026 has exactly 28 days, so each date is valid and each app gets 28 snapshots.
        for (int day = 1; day <= 28; ++day) {
            WatchSnapshot snapshot;
            snapshot.date = QDate(2026, 2, day).toString(Qt::ISODate);
            snapshot.name = app.name;
            history.append(snapshot);
        }
        snapshots.insert(app.id(), history);
    }
    // Both calls replace what the store held, so a smaller fill leaves nothing of a larger one
    // behind.
    store.setApps(apps);
    store.setSnapshots(snapshots);
}

// Gives each test a store that has not loaded yet, so a test can put a file in place first or call
// loadIfNeeded() itself.
class WatchStoreTest : public test::TrackingFixture {
protected:
    QString watchFile() const { return AppPaths::inApplicationSupport(q("watch.json")); }

    void writeWatchFile(const QByteArray& content) {
        // Opening a file for writing does not create its folder, so the folder is made first.
        QDir().mkpath(AppPaths::applicationSupport());
        QFile file(watchFile());
        // A failed assertion here leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    WatchStore store{client};
};

// An app's key is told apart as its id() would tell it, without the id being made.
TEST(WatchedAppTest, HasIdAnswersAsComparingTheIdDoes) {
    struct Case {
        const char* appId;
        const char* storefront;
        const char* key;
    };
    // The rows differ from the id in letter case, length, separator or a single digit. In the
    // last, the one-character storefront becomes two characters in lower case, so a comparison
    // that counts on equal lengths would go wrong.
    for (const Case& each : {Case{"123", "us", "123|us"}, Case{"123", "US", "123|us"},
                             Case{"123", "us", "123|US"}, Case{"123", "us", "12|us"},
                             Case{"123", "us", "1234|us"}, Case{"123", "us", "123|usa"},
                             Case{"123", "us", "123:us"}, Case{"123", "us", "124|us"},
                             Case{"", "us", "|us"}, Case{"123", "\u0130", "123|i\u0307"}}) {
        SCOPED_TRACE(each.key);
        WatchedApp app;
        app.appId = QString::fromUtf8(each.appId);
        app.storefront = QString::fromUtf8(each.storefront);
        const QString key = QString::fromUtf8(each.key);
        // The answer is checked against id() itself rather than a fixed value, so the two must
        // agree even if the form of the id changes.
        EXPECT_EQ(app.hasId(key), app.id() == key);
    }
}

TEST_F(WatchStoreTest, WithoutAFileTheListsStartEmptyAndTheFirstSaveMakesIt) {
    int notes = 0;
    QObject::connect(&store, &WatchStore::changed, [&notes] { ++notes; });
    // The first load notifies once even though there is no file; the second finds the store loaded
    // and stays silent.
    store.loadIfNeeded();
    EXPECT_TRUE(store.isLoaded());
    EXPECT_TRUE(store.apps().isEmpty());
    EXPECT_EQ(notes, 1);
    store.loadIfNeeded();
    EXPECT_EQ(notes, 1);

    store.setApps({WatchedApp{q("1"), q("us"), q("A/B"), std::nullopt, std::nullopt, std::nullopt,
                              QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC), std::nullopt}});
    store.record(snapshotOn("2026-03-01", "A/B"), q("1|us"));
    // Waiting for the result matters: the file is read directly below and must be complete by
    // then.
    EXPECT_EQ(store.save().result(), std::nullopt);
    QFile file(watchFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file is a single line of JSON with its slashes escaped, and these two checks hold it to
    // that form.
    EXPECT_TRUE(bytes.contains(R"("A\/B")"));
    EXPECT_FALSE(bytes.contains('\n'));

    WatchStore reader(client);
    reader.loadIfNeeded();
    EXPECT_EQ(reader.apps(), store.apps());
    EXPECT_EQ(reader.snapshots(), store.snapshots());
    EXPECT_EQ(reader.apps()[0].addedAt, QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC));
}

TEST_F(WatchStoreTest, AListAFullDiskRefusesIsToldAndWrittenByTheNextSaveOrARetry) {
    store.loadIfNeeded();
    const WatchedApp app{q("1"), q("us"), q("Tide"), std::nullopt, std::nullopt, std::nullopt,
                         QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC), std::nullopt};
    // The first pass recovers through an ordinary later save, the second through the shared retry.
    for (const bool byRetry : {false, true}) {
        SCOPED_TRACE(byRetry);
        // An empty list is put on disk first, so that each pass can tell the old file from the
        // refused one.
        store.setApps({});
        store.save().waitForFinished();
        {
            // The disk counts as full only while this object lives; the end of the block makes
            // room again.
            FullDiskForTesting full(AppPaths::applicationSupport());
            store.setApps({app});
            // The reason reaches the one who asked and stays with the store.
            EXPECT_EQ(store.save().result(), q("No space left on device."));
            EXPECT_EQ(store.saveError(), q("No space left on device."));
            EXPECT_EQ(OwnFileSaves::shared().failures().value(watchFile()),
                      "Vantora could not save its changes to watch.json: No space left on "
                      "device.");
        }
        // The refused save must leave the earlier file whole, so a fresh store still reads the
        // empty list.
        WatchStore before(client);
        before.loadIfNeeded();
        EXPECT_TRUE(before.apps().isEmpty());
        if (byRetry) {
            OwnFileSaves::shared().retry();
        } else {
            store.record(snapshotOn("2026-03-01", "Tide"), app.id());
            store.save();
        }
        // Neither branch keeps a future to wait on, so the store itself is asked to wait until its
        // writes are done.
        store.waitForSaves();
        EXPECT_EQ(store.saveError(), std::nullopt);
        WatchStore after(client);
        after.loadIfNeeded();
        EXPECT_EQ(after.apps(), QList<WatchedApp>{app});
    }
}

TEST_F(WatchStoreTest, SavesAskedBackToBackLandInOrderAndTheLastStateAskedIsOnDisk) {
    store.loadIfNeeded();
    // A large first state keeps the writer busy while the next ones are asked.
    fillWatchList(store, 400, q("first "));
    QList<QFuture<std::optional<QString>>> saves{store.save()};
    // Round n holds n apps, so the last state asked for has 12 apps and 12 histories, however
    // large the first was.
    for (int round = 1; round <= 12; ++round) {
        fillWatchList(store, round, QString(q("round %1 ")).arg(round));
        saves.append(store.save());
    }
    // What changes after the last save is not the writer's to see.
    const QList<WatchedApp> saved = store.apps();
    fillWatchList(store, 3, q("unsaved "));
    // A caller that waits for its newest save alone, while the older ones still wait their turn,
    // must not have it written out of turn.
    EXPECT_EQ(saves.last().result(), std::nullopt);
    for (QFuture<std::optional<QString>>& each : saves) {
        EXPECT_EQ(each.result(), std::nullopt);
    }
    WatchStore reader(client);
    reader.loadIfNeeded();
    EXPECT_EQ(reader.apps(), saved);
    EXPECT_EQ(reader.snapshots().size(), 12);
}

TEST_F(WatchStoreTest, AStoreThatGoesWhileItsSavesAreQueuedWritesThemFirst) {
    {
        WatchStore leaving(client);
        leaving.loadIfNeeded();
        fillWatchList(leaving, 400, q("first "));
        leaving.save();
        fillWatchList(leaving, 250, q("last "));
        // Neither future is kept. The store's destructor at the end of this block has to finish
        // both writes, in order, before the reader below opens the file.
        leaving.save();
    }
    WatchStore reader(client);
    reader.loadIfNeeded();
    ASSERT_EQ(reader.apps().size(), 250);
    // With 250 apps counted from 0 the last is number 249, which shows the second save landed
    // after the first.
    EXPECT_EQ(reader.apps().last().name, q("last 249"));
    EXPECT_EQ(reader.snapshots().value(q("249|us")).size(), 28);
}

TEST_F(WatchStoreTest, AnAppFileAFullDiskRefusesIsTold) {
    AppFileFolder folder(AppPaths::inApplicationSupport(q("ranks")));
    {
        FullDiskForTesting full(folder.root());
        folder.write(q("123"), "{}");
    }
    EXPECT_FALSE(QFile::exists(folder.filePath(q("123"))));
    EXPECT_EQ(OwnFileSaves::shared().failures().value(folder.filePath(q("123"))),
              "Vantora could not save its changes to 123.json: No space left on device.");
    // The first write that succeeds also takes the file's entry off the list of failures.
    folder.write(q("123"), "{}");
    EXPECT_TRUE(QFile::exists(folder.filePath(q("123"))));
    EXPECT_FALSE(OwnFileSaves::shared().failures().contains(folder.filePath(q("123"))));
}

// A write away is done once the file holds it, and lands in the order asked: a write made at
// once after it waits for it, so the file never goes back to the older state.
TEST_F(WatchStoreTest, AnAppFileWrittenAwayLandsBeforeAWriteAskedAfterIt) {
    AppFileFolder folder(AppPaths::inApplicationSupport(q("ranks")));
    const QString path = folder.filePath(q("123"));
    // The bytes are made by the function passed in, and the future finishes only when they are in
    // the file.
    folder.writeAway(q("123"), [] { return QByteArray("first"); }).waitForFinished();
    EXPECT_EQ(readWholeFile(path), QByteArray("first"));
    // Slow to encode, the older state is still on its way when the newer one is written.
    QFuture<void> older = folder.writeAway(q("123"), [] {
        QThread::msleep(100);
        return QByteArray("older");
    });
    folder.write(q("123"), "newer");
    // The older write is waited for before reading, so one that landed late would show up here as
    // older.
    older.waitForFinished();
    EXPECT_EQ(readWholeFile(path), QByteArray("newer"));
    // A name that would lead out of the folder gets a future that is already finished, so a caller
    // waiting on it does not hang.
    EXPECT_TRUE(folder.writeAway(q("../123"), [] { return QByteArray("x"); }).isFinished());
}

TEST_F(WatchStoreTest, AnAppFileThatCanNeitherBeReadNorSetAsideIsKeptAndTold) {
    AppFileFolder folder(AppPaths::inApplicationSupport(q("ranks")));
    const QString path = folder.filePath(q("123"));
    ASSERT_TRUE(writeFileAtomically(path, "{"));
    // With each aside name taken, the unreadable file cannot be moved away, which is the case
    // under test.
    ASSERT_TRUE(test::takeEveryAsideName(path));
    // The throwing reader is what marks the file as unreadable; the write below then has to keep
    // its bytes.
    folder.read(q("123"), [](const QByteArray&) { throw Error(q("not a rank file")); });

    folder.write(q("123"), "{}");
    EXPECT_EQ(readWholeFile(path), QByteArray("{"));
    EXPECT_EQ(OwnFileSaves::shared().failures().value(path),
              "Vantora could not save its changes to 123.json: The file there could not be "
              "read, nor moved aside to keep it.");

    // Once a name is free, the next write keeps the old bytes aside and writes the app whole.
    const QStringList taken = filesIn(folder.root()).filter(q("123.json.unreadable-"));
    ASSERT_TRUE(QFile::remove(QDir(folder.root()).filePath(taken.first())));
    folder.write(q("123"), "{}");
    EXPECT_EQ(readWholeFile(path), QByteArray("{}"));
    // The freed name now holds the old bytes, so the file was moved aside before the new one was
    // written.
    EXPECT_EQ(readWholeFile(QDir(folder.root()).filePath(taken.first())), QByteArray("{"));
    EXPECT_FALSE(OwnFileSaves::shared().failures().contains(path));
}

TEST_F(WatchStoreTest, AFileWithAnyBadPartIsNotLoadedAndIsSetAside) {
    // In turn: no snapshots key, a snapshot without screenshots, and an app without addedAt. One
    // bad entry is enough to refuse the whole file.
    const QByteArray cases[] = {
        R"({"apps":[]})",
        R"({"apps":[],"snapshots":{"1|us":[{"date":"2026-03-01","name":"x"}]}})",
        R"({"apps":[{"appId":"1","storefront":"us","name":"x"}],"snapshots":{}})",
    };
    for (const QByteArray& content : cases) {
        SCOPED_TRACE(content.constData());
        writeWatchFile(content);
        WatchStore fresh(client);
        fresh.loadIfNeeded();
        // A refused file still leaves the store loaded, with empty lists, so it can be used and
        // saved.
        EXPECT_TRUE(fresh.isLoaded());
        EXPECT_TRUE(fresh.apps().isEmpty());
        EXPECT_TRUE(fresh.snapshots().isEmpty());
        EXPECT_FALSE(QFile::exists(watchFile()));
        fresh.save().waitForFinished();
        EXPECT_TRUE(QFile::exists(watchFile()));
    }
    const QStringList aside =
        filesIn(AppPaths::applicationSupport()).filter(q("watch.json.unreadable-"));
    // Each round sets one file aside under a name of its own, so no earlier one is overwritten.
    EXPECT_EQ(aside.size(), 3);
}

TEST_F(WatchStoreTest, RecordingKeepsOneSnapshotADayInDateOrder) {
    const auto names = [](const QList<WatchSnapshot>& history) {
        QStringList all;
        for (const WatchSnapshot& snapshot : history) {
            all.append(snapshot.name);
        }
        return all;
    };
    store.record(snapshotOn("2026-03-05", "first"), q("1|us"));
    // A second snapshot for the same day replaces the first, which is why first is missing from
    // the names below.
    store.record(snapshotOn("2026-03-05", "second"), q("1|us"));
    store.record(snapshotOn("2026-03-03", "earlier"), q("1|us"));
    store.record(snapshotOn("2026-03-09", "later"), q("1|us"));
    store.record(snapshotOn("2026-03-07", "between"), q("1|us"));
    EXPECT_EQ(names(store.snapshots().value(q("1|us"))),
              (QStringList{q("earlier"), q("second"), q("between"), q("later")}));

    // A history read out of day order is told in order, and a day recorded into it puts the
    // whole in order.
    store.setSnapshots({{q("2|us"),
                         {snapshotOn("2026-03-04", "fourth"), snapshotOn("2026-03-01", "first"),
                          snapshotOn("2026-03-03", "third")}}});
    EXPECT_EQ(names(store.history(q("2|us"))), (QStringList{q("first"), q("third"), q("fourth")}));
    store.record(snapshotOn("2026-03-02", "second"), q("2|us"));
    EXPECT_EQ(names(store.snapshots().value(q("2|us"))),
              (QStringList{q("first"), q("second"), q("third"), q("fourth")}));
}

TEST_F(WatchStoreTest, ClearingRunningMarksAlwaysNotifies) {
    const WatchedApp a{q("1"), q("US"), q("A")};
    const WatchedApp b{q("2"), q("us"), q("B")};
    // The marks are set before the counter is connected, so this change is not among the notes.
    store.setRunning({q("1|us"), q("3|gb")});
    int notes = 0;
    QObject::connect(&store, &WatchStore::changed, [&notes] { ++notes; });
    // App a has its storefront in capitals, yet its id matches the mark 1|us, because ids use
    // lower case.
    store.clearRunning({a, b});
    EXPECT_EQ(store.running(), QSet<QString>{q("3|gb")});
    // Nothing is left to remove for b, but clearing notifies all the same. Setting the marks to
    // what they already are does not, so the count stays at 2.
    store.clearRunning({b});
    EXPECT_EQ(notes, 2);
    store.setRunning({q("3|gb")});
    EXPECT_EQ(notes, 2);

    const auto groups = WatchStore::groupByStorefront({a, b, WatchedApp{q("3"), q("us"), q("C")}});
    // Groups go by the storefront as written, not by the lower case of the id, so US and us stay
    // apart.
    EXPECT_EQ(groups.keys(), (QStringList{q("US"), q("us")}));
    EXPECT_EQ(groups.value(q("us")).size(), 2);
}

} // namespace
} // namespace vantora
