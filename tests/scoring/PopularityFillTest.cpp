/*
 * Exercises how PopularityStore fills in missing or old signals: which searches it probes, how it
 * reports progress, and what happens when fills overlap, are cancelled or lose their store. A fake
 * server answers the suggestion requests, and the prefixes it was asked for show which probes ran.
 * The fixture listens to the store's changed signal and keeps the distinct progress values of the
 * "us" storefront, which the tests compare with a full expected sequence. Signals can be planted
 * in the disk cache beforehand, under a key made of the storefront and the folded search. Time is
 * virtual where runVirtual drives the fill; the test that destroys the store turns the event loop
 * itself.
 */
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "support/SuggestionService.h"
#include "model/DiskCache.h"
#include "platform/Async.h"
#include "platform/DayString.h"
#include "scoring/PopularityStore.h"
#include "support/AppStoreTestSupport.h"
#include "support/Latch.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::askedPrefixes;
using test::words;
using Progress = PopularityStore::Progress;

// Two-character searches with distinct first letters: each probe asks exactly one prefix.
QStringList shortSearches(int count) {
    QStringList searches;
    for (int i = 0; i < count; ++i) {
        // Holds for up to 26 searches; past that the first character is no longer a letter.
        searches.append(QString(QChar(u'a' + i)) + u'z');
    }
    return searches;
}

QStringList firstLetters(const QStringList& searches) {
    QStringList letters;
    for (const QString& search : searches) {
        letters.append(search.first(1));
    }
    return letters;
}

// Starts the first fill, waits until it is probing, then runs the second beside it; the second
// is cancelled after a few of its polls when a token is given.
QCoro::Task<void> overlappingFills(PopularityStore* store, QStringList first, QStringList second,
                                   std::optional<CancellationToken> cancelSecond,
                                   std::optional<Progress>* fillingAfterCancel) {
    auto running = store->fill(first, "us");
    // The second fill must find the storefront taken, so it starts only once the first has put up
    // its progress.
    while (!store->filling().contains("us")) {
        co_await sleepFor(0.01);
    }
    // Written in capitals on purpose: the store has to see the same storefront as "us". Without a
    // token given, the second fill gets a fresh one that nothing cancels.
    auto waiting = store->fill(second, "US", cancelSecond.value_or(CancellationToken()));
    if (cancelSecond) {
        co_await sleepFor(1.0);
        // The fill was handed a copy of this token, so the test relies on copies being cancelled
        // together.
        cancelSecond->cancel();
        co_await std::move(waiting);
        // Read before the first fill is awaited, since its own end removes the entry as well. If
        // the entry is already gone, the caller's value stays empty.
        if (store->filling().contains("us")) {
            *fillingAfterCancel = store->filling().value("us");
        }
        // The first fill is still run to its end, so the caller can check that nothing is left in
        // filling().
        co_await std::move(running);
        co_return;
    }
    co_await std::move(running);
    co_await std::move(waiting);
}

// The store is built from the client and cache in a member initializer, so the base class must
// have both ready by the end of its constructor; SetUp would be too late.
class PopularityFillTest : public test::AppStoreClientTest {
protected:
    PopularityFillTest() {
        QObject::connect(&store, &PopularityStore::changed, [this] {
            const std::optional<Progress> now = store.filling().contains("us")
                                                    ? std::optional(store.filling().value("us"))
                                                    : std::nullopt;
            // The signal may fire without a change in this storefront's progress, so repeats are
            // skipped, and an absent entry counts only after one has been seen. The sequence none,
            // 0 of 7, 0 of 7, none, none is kept as 0 of 7, none.
            if ((now || !progress.isEmpty()) && (progress.isEmpty() || progress.last() != now)) {
                progress.append(now);
            }
        });
    }

    void fill(const QStringList& searches, const QString& storefront = "us",
              CancellationToken token = {}) {
        runVirtual(store.fill(searches, storefront, token));
    }

    // A negative count gives a day in the future.
    QString daysAgo(int days) const { return dayString(*dayNumber(clock.today()) - days); }

    PopularityStore store{client.get(), cache};
    // The storefront's progress as observers saw it change, from its first appearance.
    QList<std::optional<Progress>> progress;
};

TEST_F(PopularityFillTest, NothingToProbeLeavesNoProgress) {
    test::serveSuggestions(server, {});
    fill({});
    const PopularitySignals fresh{"az", {}, {}, {}, 0, {}, {}, clock.today()};
    // Written after the store was built, so the fill has to look on disk before it decides to
    // probe.
    cache->write(fresh.encode(), "popularity", cacheFileKey({"us|az"}));
    fill({"az", "AZ "});
    EXPECT_EQ(store.signalsFor("us", "az"), fresh);
    EXPECT_TRUE(askedPrefixes(server).isEmpty());
    // With nothing to probe the entry never appears at all, not even as 0 of 0.
    EXPECT_TRUE(progress.isEmpty());
}

TEST_F(PopularityFillTest, ProbesEachKeyOnceAsTheCallerFirstWroteIt) {
    test::serveSuggestions(server, {{"Photo", words({"photo editor"})}});
    fill({"Photo Editor", " photo editor", "PHOTO EDITOR"}, "US");
    // The three spellings share one key, so one probe runs, using the first spelling: the search
    // without its last character, its first word, and that word with a space.
    EXPECT_EQ(askedPrefixes(server), words({"Photo Edito", "Photo", "Photo "}));
    ASSERT_EQ(store.allSignals().keys(), words({"us|photo editor"}));
    const PopularitySignals found = *store.signalsFor("us", "photo editor");
    EXPECT_EQ(found.term, "Photo Editor");
    EXPECT_EQ(found.posWord, 0);
    EXPECT_EQ(found.date, clock.today());
    // The signals are in memory before they are sure to be on disk, so the cache may only be read
    // after this.
    store.waitForDisk();
    EXPECT_TRUE(cache->read("popularity", cacheFileKey({"us|photo editor"})));
}

TEST_F(PopularityFillTest, ProbesOnlySignalsOlderThanTwoWeeks) {
    test::serveSuggestions(server, {});
    struct Case {
        const char* search;
        QString date;
        bool probed;
    };
    // Day 14 is still fresh and day 15 is not. A future date counts as fresh, a missing one as
    // old, and "garbage" as fresh, which is also how these would fall if compared as text.
    const Case cases[] = {
        {"az", daysAgo(14), false}, {"bz", daysAgo(15), true}, {"cz", daysAgo(-3), false},
        {"dz", "", true},           {"ez", "garbage", false},  {"fz", daysAgo(400), true},
    };
    QStringList searches;
    QStringList expected;
    for (const Case& c : cases) {
        const PopularitySignals old{c.search, {}, {}, {}, 0, {}, {}, c.date};
        cache->write(old.encode(), "popularity", cacheFileKey({QStringLiteral("us|") + c.search}));
        searches.append(c.search);
        if (c.probed) {
            expected.append(QString(QChar(c.search[0])));
        }
    }
    // This search has nothing stored, so it is probed regardless of age.
    searches.append("gz");
    expected.append("g");
    fill(searches);
    QStringList asked = askedPrefixes(server);
    // Probes of one round run together and may arrive in any order; the expected letters are
    // already alphabetical.
    asked.sort();
    EXPECT_EQ(asked, expected);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        EXPECT_EQ(store.signalsFor("us", c.search)->date, c.probed ? clock.today() : c.date);
    }
}

TEST_F(PopularityFillTest, ProgressMovesPerRoundOfSixEvenWhenProbesFail) {
    struct Case {
        int searches;
        bool failing;
        QList<std::optional<Progress>> progress;
    };
    // The order of the cases matters. The failing case stores nothing, so the second one, which
    // repeats its seven searches, still has all 14 to probe; the other way round, the seven would
    // already be fresh.
    const Case cases[] = {
        {7, true, {Progress{0, 7}, Progress{6, 7}, Progress{7, 7}, std::nullopt}},
        {14,
         false,
         {Progress{0, 14}, Progress{6, 14}, Progress{12, 14}, Progress{14, 14}, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.searches);
        const QStringList searches = shortSearches(c.searches);
        const QStringList letters = firstLetters(searches);
        test::serveSuggestions(server, {},
                               c.failing ? QSet<QString>(letters.begin(), letters.end())
                                         : QSet<QString>());
        server.clearLog();
        progress.clear();
        fill(searches);
        EXPECT_EQ(progress, c.progress);
        EXPECT_EQ(askedPrefixes(server).size(), c.searches);
        EXPECT_EQ(store.allSignals().size(), c.failing ? 0 : c.searches);
    }
}

TEST_F(PopularityFillTest, ASecondFillOfTheStorefrontWaitsAndProbesOnlyWhatIsLeft) {
    test::serveSuggestions(server, {});
    server.clearLog();
    std::optional<Progress> unused;
    // Slow answers keep the first fill busy while the second one polls.
    server.handle("GET", "/hints-host/WebObjects/MZSearchHints.woa/wa/hints",
                  [](const test::ReceivedRequest&) {
                      return test::FakeAnswer{200, {}, "<plist><dict/></plist>", 150};
                  });
    runVirtual(overlappingFills(&store, {"az", "bz"}, {"AZ", "bz", "cz"}, std::nullopt, &unused));
    // The first fill's two probes run together; the second's one comes after them.
    QStringList asked = askedPrefixes(server);
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked.takeLast(), "c");
    asked.sort();
    EXPECT_EQ(asked, words({"a", "b"}));
    // The second fill counts 1, not 3: it works out what is left only after the first has
    // finished, and by then "az" and "bz" are fresh.
    const QList<std::optional<Progress>> expected = {Progress{0, 2}, Progress{2, 2}, std::nullopt,
                                                     Progress{0, 1}, Progress{1, 1}, std::nullopt};
    EXPECT_EQ(progress, expected);
}

TEST_F(PopularityFillTest, CancellingAWaitingFillLeavesTheRunningOnesProgress) {
    server.handle("GET", "/hints-host/WebObjects/MZSearchHints.woa/wa/hints",
                  [](const test::ReceivedRequest&) {
                      return test::FakeAnswer{200, {}, "<plist><dict/></plist>", 150};
                  });
    std::optional<Progress> afterCancel;
    runVirtual(overlappingFills(&store, {"az"}, {"cz"}, CancellationToken(), &afterCancel));
    // The cancelled fill never owned the entry, so it must leave the running fill's 0 of 1 in
    // place.
    EXPECT_EQ(afterCancel, Progress(0, 1));
    EXPECT_EQ(askedPrefixes(server), words({"a"}));
    EXPECT_TRUE(store.filling().isEmpty());
}

TEST_F(PopularityFillTest, CancellingBetweenRoundsEndsTheFillsProgress) {
    test::serveSuggestions(server, {});
    CancellationToken token;
    // Qt calls slots in the order they were connected, so the fixture has already recorded 6 of 7
    // when this one cancels. The seventh search belongs to the next round and is never asked.
    QObject::connect(&store, &PopularityStore::changed, [this, token] {
        if (store.filling().value("us") == Progress(6, 7)) {
            token.cancel();
        }
    });
    fill(shortSearches(7), "us", token);
    EXPECT_EQ(askedPrefixes(server).size(), 6);
    EXPECT_EQ(store.allSignals().size(), 6);
    const QList<std::optional<Progress>> expected = {Progress{0, 7}, Progress{6, 7}, std::nullopt};
    EXPECT_EQ(progress, expected);
}

TEST_F(PopularityFillTest, AStoreThatGoesMidFillStartsNoProbeOnItsGoneClient) {
    test::serveSuggestions(server, {});
    // The first probes wait on their answers while the store and its client go.
    const auto released = std::make_shared<test::Latch>();
    server.hold("GET", "/hints-host/WebObjects/MZSearchHints.woa/wa/hints", released);
    auto going = std::make_unique<PopularityStore>(client.get(), cache);
    // Not awaited, because the held answers would keep it from ending; the loop below turns events
    // until three requests have arrived.
    QCoro::Task<void> filling = going->fill(shortSearches(6), "us");
    while (askedPrefixes(server).size() < 3) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    going.reset();
    // The fixture's own store was built on this client too, so it must not be asked to fill from
    // here on.
    client.reset();
    limiter.reset();
    // The waits end as the client goes or on the next turn; the probes not yet started must
    // not start on the client that is gone.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Lets the server's held answers go. The count must still be three afterwards: the other three
    // probes never started.
    released->countDown();
    EXPECT_EQ(askedPrefixes(server).size(), 3);
}

TEST_F(PopularityFillTest, StorefrontsFillSideBySide) {
    test::serveSuggestions(server, {});
    std::vector<QCoro::Task<void>> fills;
    fills.push_back(store.fill({"az"}, "us"));
    fills.push_back(store.fill({"az"}, "gb"));
    runVirtual(awaitAll(std::move(fills)));
    // The same search is asked twice, since signals are kept per storefront and "us" does not
    // answer for "gb".
    EXPECT_EQ(askedPrefixes(server), words({"a", "a"}));
    EXPECT_TRUE(store.signalsFor("gb", "az"));
    EXPECT_TRUE(store.signalsFor("us", "az"));
}

} // namespace
} // namespace vantora
