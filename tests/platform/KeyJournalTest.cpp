#include <gtest/gtest.h>

#include "platform/KeyJournal.h"

using namespace vantora;
using namespace Qt::StringLiterals;

TEST(KeyJournalTest, TellsTheKeysChangedSinceACountWhileItKeepsThemAll) {
    KeyJournal journal(3);
    EXPECT_EQ(journal.since(0), QSet<QString>());
    journal.note(u"a"_s);
    journal.note(u"b"_s);
    journal.note(u"a"_s);
    EXPECT_EQ(journal.count(), 3u);
    struct Case {
        quint64 seen;
        std::optional<QSet<QString>> keys;
    };
    const Case cases[] = {
        {0, QSet<QString>{u"a"_s, u"b"_s}},
        {1, QSet<QString>{u"a"_s, u"b"_s}},
        {2, QSet<QString>{u"a"_s}},
        {3, QSet<QString>()},
        // A count the journal never reached is not one a reader saw.
        {4, std::nullopt},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(journal.since(each.seen), each.keys) << each.seen;
    }

    // Past the keys kept, the oldest counts can no longer be answered.
    journal.note(u"c"_s);
    EXPECT_EQ(journal.since(0), std::nullopt);
    EXPECT_EQ(journal.since(1), (QSet<QString>{u"a"_s, u"b"_s, u"c"_s}));

    // A change of the whole table answers no count before it.
    journal.noteAll();
    EXPECT_EQ(journal.since(4), std::nullopt);
    EXPECT_EQ(journal.since(5), QSet<QString>());
    journal.note(u"d"_s);
    EXPECT_EQ(journal.since(5), QSet<QString>{u"d"_s});
}
