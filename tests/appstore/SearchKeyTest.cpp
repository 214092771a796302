#include <gtest/gtest.h>

#include <QFuture>

#include "appstore/SearchKey.h"

namespace vantora {
namespace {

TEST(SearchKeyTest, SearchesAreAskedAboutOnceEachByTheirKeyFirstGivenFirst) {
    struct Case {
        QStringList given;
        QStringList searches;
        QStringList keys;
    };
    const QList<Case> cases{
        {{}, {}, {}},
        {{"habit tracker", "Habit Tracker", " habit tracker\t", "goal app"},
         {"habit tracker", "goal app"},
         {"us|habit tracker", "us|goal app"}},
        {{"Goal App", "habit", "goal app"}, {"Goal App", "habit"}, {"us|goal app", "us|habit"}},
        // Inner spaces count: only those around the words are trimmed.
        {{"goal  app", "goal app"}, {"goal  app", "goal app"}, {"us|goal  app", "us|goal app"}},
    };
    for (const Case& each : cases) {
        const SearchKey::Distinct here = SearchKey::distinctInStorefront("US", each.given);
        EXPECT_EQ(here.searches, each.searches) << each.given.join(u',').toStdString();
        EXPECT_EQ(here.keys, each.keys) << each.given.join(u',').toStdString();
        // Worked out on a worker, the answer is the same.
        QFuture<SearchKey::Distinct> aside = SearchKey::distinctAside("US", each.given);
        aside.waitForFinished();
        EXPECT_EQ(aside.result().searches, each.searches);
        EXPECT_EQ(aside.result().keys, each.keys);
    }
}

} // namespace
} // namespace vantora
