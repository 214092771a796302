/*
 * Checks a cache that keeps each entry as a file in a bucket folder: its paths, age limits,
 * clearing, refused names, the move from an old default folder, and reads during writes. The
 * fixture installs a manual clock as the current one, and ageEntry() dates files relative to it,
 * so ages are exact and no test has to wait. Most tests work under `root`; those of the default
 * cache use the usual cache and data folders inside the test home.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "model/DiskCache.h"
#include "platform/FileWriting.h"
#include "platform/ManualClock.h"
#include "support/TestHome.h"

namespace vantora {
namespace {

class DiskCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setCurrent(&clock);
        root = test::TestHome::path() + QStringLiteral("/caches/root");
    }
    // The current clock is shared state that points into this fixture. It has to be cleared here,
    // before the members are destroyed, or it would point at a dead object.
    void TearDown() override { Clock::setCurrent(nullptr); }

    // Dates the entry's file the given seconds before the clock's now (negative: in the future).
    void ageEntry(DiskCache& cache, const QString& bucket, const QString& key, double seconds) {
        // ReadWrite creates a file that is missing, so write the entry first; otherwise an empty
        // file could be dated in its place. Setting a file time also needs the file to be open.
        QFile file(cache.filePath(bucket, key));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // 100 seconds become -100000 ms, which dates the file 100 seconds back; -86400 seconds
        // date it one day ahead.
        ASSERT_TRUE(file.setFileTime(clock.now().addMSecs(qint64(-seconds * 1000)),
                                     QFileDevice::FileModificationTime));
    }

    ManualClock clock;
    QString root;
};

TEST_F(DiskCacheTest, EntriesLiveInBucketFoldersNamedByKey) {
    DiskCache cache(root);
    EXPECT_EQ(cache.filePath(QStringLiteral("serp"), QStringLiteral("abc")),
              root + QStringLiteral("/serp/abc.json"));
    EXPECT_EQ(cache.url(QStringLiteral("serp"), QStringLiteral("abc")),
              QUrl::fromLocalFile(root + QStringLiteral("/serp/abc.json")));
    EXPECT_FALSE(QFileInfo::exists(root)); // construction makes no folder

    EXPECT_FALSE(cache.read(QStringLiteral("serp"), QStringLiteral("abc")));
    EXPECT_FALSE(cache.read(QStringLiteral("serp"), QStringLiteral("abc"), 60.0));

    cache.write(QByteArray("[1,2]"), QStringLiteral("serp"), QStringLiteral("abc"));
    EXPECT_EQ(cache.read(QStringLiteral("serp"), QStringLiteral("abc")), QByteArray("[1,2]"));
    // The second text is shorter than the first, so this also shows that the entry is replaced
    // whole, with no tail of "[1,2]" left behind.
    cache.write(QByteArray("[]"), QStringLiteral("serp"), QStringLiteral("abc"));
    EXPECT_EQ(cache.read(QStringLiteral("serp"), QStringLiteral("abc")), QByteArray("[]"));
    // The same key in another bucket is a separate entry.
    EXPECT_FALSE(cache.read(QStringLiteral("hints"), QStringLiteral("abc")));
}

TEST_F(DiskCacheTest, TheDefaultRootIsInTheUsersCacheFolder) {
    EXPECT_EQ(DiskCache().root(), test::TestHome::path() + QStringLiteral("/.cache/Vantora"));
}

// An earlier version's cache in the data folder moves over once; where both hold an entry the
// newer stays, and an entry that cannot move stays behind rather than being lost.
TEST_F(DiskCacheTest, TheOldCacheInTheDataFolderMovesOverOnce) {
    const QString old = test::TestHome::path() + QStringLiteral("/.local/share/Vantora/cache");
    DiskCache oldCache(old);
    DiskCache cache;
    oldCache.write("old serp", "serp", "a");
    oldCache.write("old hints", "hints", "b");
    oldCache.write("stale", "listing", "c");
    cache.write("fresh", "listing", "c");
    // Dates the old copy back, so that the newer one to keep is "fresh".
    ageEntry(oldCache, "listing", "c", 60.0);

    EXPECT_TRUE(DiskCache::moveOldDefaultRoot());
    EXPECT_EQ(cache.read("serp", "a"), QByteArray("old serp"));
    EXPECT_EQ(cache.read("hints", "b"), QByteArray("old hints"));
    EXPECT_EQ(cache.read("listing", "c"), QByteArray("fresh"));
    // The old folder goes completely, including the stale copy that lost to the newer entry.
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(DiskCache::moveOldDefaultRoot()) << "nothing left to move";

    // A first move, with no new cache yet, takes the folder whole.
    cache.clear();
    oldCache.write("kept", "serp", "d");
    EXPECT_TRUE(DiskCache::moveOldDefaultRoot());
    EXPECT_EQ(cache.read("serp", "d"), QByteArray("kept"));

    // An entry that cannot move (the new cache has a folder in its place) stays where it was.
    oldCache.write("blocked", "serp", "e");
    oldCache.write("moves", "serp", "f");
    // A folder at the path of the entry's file makes this one move fail.
    ASSERT_TRUE(QDir().mkpath(cache.filePath("serp", "e")));
    // False reports that something stayed behind. The checks below show that one blocked entry
    // does not keep the others from moving.
    EXPECT_FALSE(DiskCache::moveOldDefaultRoot());
    EXPECT_EQ(oldCache.read("serp", "e"), QByteArray("blocked"));
    EXPECT_EQ(cache.read("serp", "f"), QByteArray("moves"));
}

TEST_F(DiskCacheTest, MaximumAgeCountsOnTheProgramsClock) {
    DiskCache cache(root);
    const QString bucket = QStringLiteral("popularity");
    const QString key = cacheFileKey({QStringLiteral("us"), QStringLiteral("photo")});
    cache.write(QByteArray("{}"), bucket, key);

    ageEntry(cache, bucket, key, 100.0);
    EXPECT_TRUE(cache.read(bucket, key, 100.0)); // exactly as old as allowed
    // The entry is 100 seconds old, just over this limit.
    EXPECT_FALSE(cache.read(bucket, key, 99.9));
    EXPECT_TRUE(cache.read(bucket, key)); // no maximum age

    // The file itself is untouched, but its age is now 100 + 3600 = 3700 seconds, which is over
    // the limit of 3600.
    clock.advance(3600.0);
    EXPECT_FALSE(cache.read(bucket, key, 3600.0));

    ageEntry(cache, bucket, key, -86400.0); // dated a day ahead: a clock set back
    // The age is negative here, so the entry counts as fresh even with a limit of 0.
    EXPECT_TRUE(cache.read(bucket, key, 0.0));
}

TEST_F(DiskCacheTest, ClearRemovesEverythingAndLaterWritesStartAfresh) {
    DiskCache cache(root);
    cache.clear(); // nothing there yet
    cache.write(QByteArray("1"), QStringLiteral("listing"), QStringLiteral("listing-1"));
    cache.write(QByteArray("2"), QStringLiteral("hints"), QStringLiteral("k"));
    cache.clear();
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_FALSE(cache.read(QStringLiteral("listing"), QStringLiteral("listing-1")));
    // The limit of 1e9 seconds is over 31 years, so the miss comes from the removal and not from
    // age.
    EXPECT_FALSE(cache.read(QStringLiteral("hints"), QStringLiteral("k"), 1e9));

    // The root went with its entries, so this write has to create both the root and the bucket
    // folder again.
    cache.write(QByteArray("3"), QStringLiteral("hints"), QStringLiteral("k"));
    EXPECT_EQ(cache.read(QStringLiteral("hints"), QStringLiteral("k")), QByteArray("3"));
}

TEST_F(DiskCacheTest, BucketsAndKeysThatAreNotSingleSafeNamesNeverReachTheDisk) {
    DiskCache cache(root);
    // A file just outside the root that a traversing key would otherwise reach.
    const QString outside = test::TestHome::path() + QStringLiteral("/caches/outside.json");
    ASSERT_TRUE(writeFileAtomically(outside, QByteArray("private")));

    // Joined to the root as they stand, the first three pairs would all lead to
    // caches/outside.json: "serp/../../outside" climbs out of the bucket and then out of the root.
    // The rest cover a slash in a key, an empty key or bucket, a lone dot and a letter outside
    // ASCII.
    const std::pair<QString, QString> unsafe[] = {
        {QStringLiteral(".."), QStringLiteral("outside")},
        {QStringLiteral("serp"), QStringLiteral("../../outside")},
        {QStringLiteral("serp/../.."), QStringLiteral("outside")},
        {QStringLiteral("serp"), QStringLiteral("a/b")},
        {QStringLiteral("serp"), QString()},
        {QString(), QStringLiteral("k")},
        {QStringLiteral("."), QStringLiteral("k")},
        {QStringLiteral("serp"), QStringLiteral("naïve")},
    };
    for (const auto& [bucket, key] : unsafe) {
        SCOPED_TRACE((bucket + QLatin1Char('|') + key).toStdString());
        // A refused name gives an empty URL, a read that misses and a write that does nothing;
        // none of them throws.
        EXPECT_TRUE(cache.url(bucket, key).isEmpty());
        EXPECT_FALSE(cache.read(bucket, key));
        cache.write(QByteArray("overwritten"), bucket, key);
    }
    EXPECT_EQ(readWholeFile(outside), QByteArray("private"));
    // The refused writes did not even create the root folder.
    EXPECT_FALSE(QFileInfo::exists(root));
}

TEST_F(DiskCacheTest, ReadersOfTheFileNeverSeeAPartialWrite) {
    DiskCache cache(root);
    // The two contents differ in both length and letter, so a cut or mixed read equals neither of
    // them.
    const QByteArray small(10, 'a');
    const QByteArray large(512 * 1024, 'b');
    cache.write(small, QStringLiteral("serp"), QStringLiteral("k"));
    const QString path = cache.filePath(QStringLiteral("serp"), QStringLiteral("k"));

    // Two writers replace the one entry at once while it is read.
    std::atomic<int> writing = 2;
    // The starts 0 and 1 put the writers out of step: the first begins with the large content, the
    // second with the small one.
    const auto writeAlternately = [&](int first) {
        for (int i = first; i < first + 40; ++i) {
            cache.write(i % 2 ? small : large, QStringLiteral("serp"), QStringLiteral("k"));
        }
        // Counted down after the last write, so the loop below keeps reading until both writers
        // are done.
        --writing;
    };
    std::thread writer(writeAlternately, 0);
    std::thread otherWriter(writeAlternately, 1);
    int torn = 0;
    while (writing > 0) {
        // A read that returns nothing is passed over; only wrong contents count as torn.
        if (const auto seen = readWholeFile(path)) {
            torn += (*seen != small && *seen != large) ? 1 : 0;
        }
        // The cache's own read takes no lock against the writer, so it relies on the same rename.
        if (const auto seen = cache.read(QStringLiteral("serp"), QStringLiteral("k"))) {
            torn += (*seen != small && *seen != large) ? 1 : 0;
        }
    }
    writer.join();
    otherWriter.join();
    EXPECT_EQ(torn, 0);
}

TEST(CacheFileKeyTest, IsTheStartOfTheSha1OfThePartsJoinedWithBars) {
    // The keys become file names, so they are fixed here as literals. A change in how parts are
    // joined or hashed would leave entries already on disk unfound.
    EXPECT_EQ(cacheFileKey({}), QStringLiteral("da39a3ee5e6b4b0d"));
    EXPECT_EQ(cacheFileKey({QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("9abe6de24a871364"));
    // One part "a|b" and the two parts "a" and "b" join to the same text and so share a key.
    // Callers have to keep bars out of their parts where that matters.
    EXPECT_EQ(cacheFileKey({QStringLiteral("a|b")}), QStringLiteral("9abe6de24a871364"));
    // The order of the parts counts: "b|a" is a different text from "a|b".
    EXPECT_EQ(cacheFileKey({QStringLiteral("b"), QStringLiteral("a")}),
              QStringLiteral("2119dd3b0b4f7c48"));
    EXPECT_EQ(cacheFileKey({QStringLiteral("listing"), QStringLiteral("us"), QStringLiteral("é")}),
              QStringLiteral("a91435c1a17f209d"));
}

} // namespace
} // namespace vantora
