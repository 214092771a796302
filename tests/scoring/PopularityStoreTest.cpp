/*
 * Exercises PopularityStore through what it holds in memory, its list of keys already looked up,
 * and its files in the "popularity" bucket of the disk cache. The fixture puts a store on the
 * client and cache that AppStoreClientTest sets up. Tests either record values or plant files
 * behind the store's back, then load or fill on the virtual clock and compare memory with disk.
 */
#include <gtest/gtest.h>

#include "model/DiskCache.h"
#include "scoring/PopularityStore.h"
#include "support/AppStoreTestSupport.h"
#include "support/PoolHold.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;

// Tests tell values apart by date, so one term can stand for both an old file and a newer record.
PopularitySignals dated(const QString& term, const QString& date, qint64 nFull = 3) {
    PopularitySignals result;
    result.term = term;
    result.nFull = nFull;
    result.date = date;
    return result;
}

class PopularityStoreTest : public test::AppStoreClientTest {
protected:
    PopularityStoreTest() {
        QObject::connect(&store, &PopularityStore::changed, [this] { ++changes; });
    }

    std::optional<PopularitySignals> cachedFile(const QString& key) {
        // A record's file may still be on its way to disk, so reading without this wait could meet
        // no file or the one before.
        store.waitForDisk();
        const auto bytes = cache->read("popularity", cacheFileKey({key}));
        if (!bytes) {
            return std::nullopt;
        }
        return PopularitySignals::decode(*bytes);
    }

    void writeFile(const QString& key, const QByteArray& bytes) {
        // Goes to the cache directly, so the store neither holds the value nor counts the key as
        // read.
        cache->write(bytes, "popularity", cacheFileKey({key}));
    }

    void load(const QString& key) { runVirtual(store.loadCached(key)); }

    // Built after the base constructor has made client and cache, and destroyed before the base
    // destructor resets the client. It holds a raw client pointer, so a test that calls
    // remakeClient would leave it pointing at the old client.
    PopularityStore store{client.get(), cache};
    int changes = 0;
};

TEST(PopularityKeyTest, LowerCasesAndTrimsOnlySpacesAndTabsOfTheSearch) {
    struct Case {
        const char* storefront;
        const char* search;
        const char* key;
    };
    // The storefront is lower-cased but not trimmed, so " us" keeps its space. The search loses
    // spaces and tabs at its ends, a no-break space counting as a space and a newline not, while
    // the double space inside "PHOTO  editor" stays. "Ótimo" shows that lower-casing reaches past
    // ASCII.
    const Case cases[] = {
        {"US", "  Photo Editor ", "us|photo editor"},
        {"us", "\tPHOTO  editor\u00a0", "us|photo  editor"},
        {" us", "photo", " us|photo"},
        {"us", "photo\n", "us|photo\n"},
        {"BR", "Ótimo", "br|ótimo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PopularityStore::signalKey(q(c.storefront), q(c.search)), q(c.key));
    }
}

TEST_F(PopularityStoreTest, RecordKeepsTheSignalsUnderTheirKeyAndWritesThemOut) {
    const PopularitySignals first = dated("Photo Editor", "2026-03-01");
    store.record(first, "US", "  Photo Editor");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(store.signalsFor("us", "photo editor"), first);
    EXPECT_EQ(store.signalsFor(" us", "photo editor"), std::nullopt);
    // A recorded key counts as read although no file was ever loaded for it.
    EXPECT_TRUE(store.readKeys().contains("us|photo editor"));
    EXPECT_EQ(cachedFile("us|photo editor"), first);

    const PopularitySignals second = dated("photo editor", "2026-03-02", 9);
    store.record(second, "us", "photo editor");
    // Another spelling of the search gives the same key, so the second record replaces the first
    // instead of adding an entry.
    EXPECT_EQ(store.allSignals().size(), 1);
    EXPECT_EQ(store.signalsFor("US", "Photo Editor"), second);
    EXPECT_EQ(cachedFile("us|photo editor"), second);
}

TEST_F(PopularityStoreTest, LoadsEachKeysFileOnceAndOnlyWhatDecodes) {
    // A date of 2001 still loads: loadCached hands back old values too.
    const PopularitySignals old = dated("photo", "2001-01-01");
    writeFile("us|photo", old.encode());
    load("us|photo");
    EXPECT_EQ(store.signalsFor("us", "photo"), old);

    // Looked for once per run, whether or not a file was there.
    load("us|missing");
    EXPECT_TRUE(store.readKeys().contains("us|missing"));
    writeFile("us|missing", old.encode());
    load("us|missing");
    EXPECT_EQ(store.signalsFor("us", "missing"), std::nullopt);

    // The first is not JSON; the second is, but has nFull 0 and no date. Neither leaves an entry,
    // and the failed look uses up the key's one read, so the good file written afterwards is not
    // picked up.
    const QByteArray broken[] = {"{not json", R"({"term":"x","nFull":0})"};
    for (int i = 0; i < 2; ++i) {
        const QString key = QStringLiteral("us|bad%1").arg(i);
        writeFile(key, broken[i]);
        load(key);
        EXPECT_FALSE(store.allSignals().contains(key)) << broken[i].constData();
        writeFile(key, old.encode());
        load(key);
        EXPECT_FALSE(store.allSignals().contains(key));
    }

    // A load for no searches must still come to an end.
    runVirtual(store.loadCached("US", {}));
    writeFile("us|one", dated("one", "2026-01-01").encode());
    writeFile("us|two", dated("two", "2026-01-02").encode());
    // Searches are turned into keys first, so "US" with " One" finds the file of "us|one".
    runVirtual(store.loadCached("US", {" One", "TWO", "three"}));
    EXPECT_EQ(store.signalsFor("us", "one")->date, "2026-01-01");
    EXPECT_EQ(store.signalsFor("us", "two")->date, "2026-01-02");
    EXPECT_TRUE(store.readKeys().contains("us|three"));
}

// A caller that waits for the store to be idle must not take a fill still reading its cache, or
// waiting for another, for one that ended.
TEST_F(PopularityStoreTest, AFillOrReadIsBusyFromItsStartToItsEnd) {
    // Dated by the virtual clock, so the file is today's; the test sets up no server answer for
    // this search.
    writeFile("us|one", dated("one", clock.today()).encode());
    // The workers held, the fill waits for its searches to be keyed, before any progress shows.
    test::PoolHold hold;
    auto filling = store.fill({"one"}, "us");
    EXPECT_TRUE(store.filling().isEmpty());
    EXPECT_TRUE(store.busy());
    // Without the release no worker could key the searches, and the fill run below would never
    // end.
    hold.release();
    runVirtual(std::move(filling));
    EXPECT_FALSE(store.busy());
    EXPECT_EQ(store.signalsFor("us", "one")->date, clock.today());

    // A read that ends leaves the store idle again, whether its files came at once or later.
    runVirtual(store.loadCached("us", {"two"}));
    EXPECT_FALSE(store.busy());
    EXPECT_TRUE(store.readKeys().contains("us|two"));
}

TEST_F(PopularityStoreTest, WhatMemoryHoldsWinsOverTheFile) {
    const PopularitySignals recorded = dated("photo", "2026-03-01");
    store.record(recorded, "us", "photo");
    writeFile("us|photo", dated("photo", "1999-01-01").encode());
    // The key is already among the read ones, so the recorded value stays whatever the file now
    // says.
    load("us|photo");
    EXPECT_EQ(store.signalsFor("us", "photo"), recorded);

    // Recorded while the file is still being read: the read started first and sees the old
    // file, but the newer value stays.
    writeFile("us|video", dated("video", "1999-01-01").encode());
    auto loading = store.loadCached("us|video");
    const PopularitySignals fresh = dated("video", "2026-03-01");
    store.record(fresh, "us", "video");
    runVirtual(std::move(loading));
    EXPECT_EQ(store.signalsFor("us", "video"), fresh);
    // The late read must not bring the old value back on disk either.
    EXPECT_EQ(cachedFile("us|video"), fresh);
}

TEST_F(PopularityStoreTest, FinishingAFillThatIsNotThereChangesNothing) {
    // No fill was started for "us", so there is nothing to take away and no entry may appear.
    store.finishFilling("us");
    EXPECT_TRUE(store.filling().isEmpty());
}

} // namespace
} // namespace vantora
