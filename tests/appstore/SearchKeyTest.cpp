#include <gtest/gtest.h>

#include <QFuture>
#include <QSet>
#include <QString>
#include <QStringList>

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

// Each key not yet read is taken once, in the order given, and marked read; a key already read,
// or met before in the same ask, is not taken again.
TEST(SearchKeyTest, UnreadKeysAreTakenOnceEachAndMarkedRead) {
    struct Case {
        QStringList readBefore;
        QStringList asked;
        QStringList taken;
    };
    const QList<Case> cases{
        {{}, {}, {}},
        {{}, {"us|a", "us|b", "us|a"}, {"us|a", "us|b"}},
        {{"us|a"}, {"us|a", "us|c", "us|b", "us|c"}, {"us|c", "us|b"}},
        {{"us|a", "us|b"}, {"us|b", "us|a"}, {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.asked.join(u',').toStdString());
        QSet<QString> read(each.readBefore.begin(), each.readBefore.end());
        EXPECT_EQ(SearchKey::takeUnread(read, each.asked), each.taken);
        QSet<QString> expected(each.readBefore.begin(), each.readBefore.end());
        for (const QString& key : each.asked) {
            expected.insert(key);
        }
        EXPECT_EQ(read, expected);
    }
}

// A fill's keys join those under way, whether or not others are; the two sets stay apart, so
// the store taking a key off its set leaves the fill's own record of the key untouched.
TEST(SearchKeyTest, AFillsKeysJoinThoseUnderWayAndStayItsOwn) {
    struct Case {
        QSet<QString> before;
        QSet<QString> fill;
        QSet<QString> after;
    };
    const QList<Case> cases{
        {{}, {"us|a", "us|b"}, {"us|a", "us|b"}},
        {{"us|c"}, {"us|a", "us|b"}, {"us|a", "us|b", "us|c"}},
        {{"us|a"}, {}, {"us|a"}},
    };
    for (const Case& each : cases) {
        QSet<QString> underWay = each.before;
        const QSet<QString> fill = each.fill;
        SearchKey::addUnderWay(underWay, fill);
        EXPECT_EQ(underWay, each.after);
        underWay.remove(QStringLiteral("us|a"));
        EXPECT_EQ(fill, each.fill);
    }
}

} // namespace
} // namespace vantora
