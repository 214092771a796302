#include "platform/PagePrefault.h"

#include <cstddef>

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QThreadPool>

#include "platform/PrefaultAhead.h"
#include "support/PoolHold.h"
#include "support/ResidentPages.h"
#include "support/WaitUntil.h"

namespace vantora {
namespace {

// A fresh private mapping of some pages, none of them laid until written.
struct FreshPages {
    explicit FreshPages(std::size_t count = 64)
        : bytes(std::size_t(sysconf(_SC_PAGESIZE)) * count) {}

    std::size_t bytes;
    char* at = static_cast<char*>(
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));

    ~FreshPages() {
        if (at != MAP_FAILED) {
            munmap(at, bytes);
        }
    }
};

// Laid now, now with a read of each page, or ahead by a worker, every page of the range is held
// afterwards and what was already written keeps its value.
TEST(PagePrefaultTest, LaysEveryPageWithoutChangingWhatTheyHold) {
    enum class By { now, nowAndRead, worker };
    struct Way {
        const char* name;
        By by;
    };
    for (const Way& way : {Way{"now", By::now}, Way{"now and read", By::nowAndRead},
                           Way{"ahead", By::worker}}) {
        SCOPED_TRACE(way.name);
        FreshPages pages;
        ASSERT_NE(pages.at, MAP_FAILED);
        pages.at[pages.bytes / 2] = 'v';
        ASSERT_FALSE(test::ResidentPages::of(pages.at, qsizetype(pages.bytes)).all());
        switch (way.by) {
        case By::worker: {
            PrefaultAhead ahead(pages.at, qsizetype(pages.bytes));
            EXPECT_TRUE(test::waitUntil([&] { return ahead.finished(); }));
            EXPECT_TRUE(test::ResidentPages::of(pages.at, qsizetype(pages.bytes)).all());
            break;
        }
        case By::now:
            EXPECT_TRUE(PagePrefault::now(pages.at, qsizetype(pages.bytes)));
            EXPECT_TRUE(test::ResidentPages::of(pages.at, qsizetype(pages.bytes)).all());
            break;
        case By::nowAndRead:
            EXPECT_TRUE(PagePrefault::nowAndRead(pages.at, qsizetype(pages.bytes)));
            EXPECT_TRUE(test::ResidentPages::of(pages.at, qsizetype(pages.bytes)).all());
            break;
        }
        EXPECT_EQ(pages.at[pages.bytes / 2], 'v');
        EXPECT_EQ(pages.at[0], '\0');
    }
}

// A range that starts and ends inside pages is read within itself: the page after its end is
// given back to the system first, so a read past the end would stop the test.
TEST(PagePrefaultTest, AReadStaysWithinItsRange) {
    FreshPages pages;
    ASSERT_NE(pages.at, MAP_FAILED);
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    ASSERT_EQ(munmap(pages.at + pages.bytes - page, page), 0);
    pages.bytes -= page;
    EXPECT_TRUE(PagePrefault::nowAndRead(pages.at + 100, qsizetype(pages.bytes - 100)));
    EXPECT_TRUE(test::ResidentPages::of(pages.at, qsizetype(pages.bytes)).all());
}

// A range given back to the system before the pages were laid is refused, and nothing is mapped
// in its place.
TEST(PagePrefaultTest, ARangeNoLongerMappedIsRefused) {
    FreshPages pages;
    ASSERT_NE(pages.at, MAP_FAILED);
    ASSERT_EQ(munmap(pages.at, pages.bytes), 0);
    EXPECT_FALSE(PagePrefault::now(pages.at, qsizetype(pages.bytes)));
    EXPECT_EQ(test::ResidentPages::of(pages.at, qsizetype(pages.bytes)).resident, -1);
    pages.at = static_cast<char*>(MAP_FAILED);
}

// A worker laying pages ahead that is stopped before it began touches none of them.
TEST(PagePrefaultTest, AheadStoppedBeforeItBeganLeavesTheRangeUntouched) {
    FreshPages pages;
    ASSERT_NE(pages.at, MAP_FAILED);
    {
        test::PoolHold hold(*QThreadPool::globalInstance());
        PrefaultAhead ahead(pages.at, qsizetype(pages.bytes));
        ahead.stop();
        hold.release();
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_FALSE(ahead.finished());
    }
    EXPECT_EQ(test::ResidentPages::of(pages.at, qsizetype(pages.bytes)).resident, 0);
}

// Once a stop returns, the worker touches the range no more: the range is given back to the
// system at once, mid-way through laying it, and a later touch would stop the test.
TEST(PagePrefaultTest, AheadStoppedMidwayTouchesTheRangeNoMore) {
    for (int round = 0; round < 8; ++round) {
        FreshPages pages(64 * 512);
        ASSERT_NE(pages.at, MAP_FAILED);
        PrefaultAhead ahead(pages.at, qsizetype(pages.bytes));
        ASSERT_TRUE(test::waitUntil(
            [&] { return test::ResidentPages::of(pages.at, qsizetype(pages.bytes)).resident > 0; }));
        ahead.stop();
        ASSERT_EQ(munmap(pages.at, pages.bytes), 0);
        pages.at = static_cast<char*>(MAP_FAILED);
        QThreadPool::globalInstance()->waitForDone();
    }
}

} // namespace
} // namespace vantora
