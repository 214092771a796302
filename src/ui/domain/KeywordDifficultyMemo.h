#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include "appstore/SearchTop.h"
#include "appstore/SearchTopStore.h"
#include "scoring/Difficulty.h"

namespace vantora {

// Remembers each search's difficulty with the top results and judged fits it came from. Working
// a difficulty out takes long enough that a table of many searches must not do it while it
// draws: a search whose inputs are new is listed as wanted, worked out away from the
// user-interface thread, and stored back, and its cell shows the loading state meanwhile.
// A sort may ask about every search of a large table at once, so a wanted search is listed by
// its keys alone; its inputs are gathered with the work, from a copy of the store's tables.
class KeywordDifficultyMemo {
public:
    // A search whose difficulty is wanted: the store's key of it and the search itself.
    struct Wanted {
        QString key;
        QString search;
    };
    // What working out one difficulty needs, as plain values.
    struct Job {
        QString key;
        QString search;
        SearchTop top;
        SearchTopStore::AimTable aims;
    };
    struct Result {
        Job job;
        Difficulty::Score score;
    };
    // A remembered difficulty with its inputs.
    struct Entry {
        SearchTop top;
        SearchTopStore::AimTable aims;
        Difficulty::Score score;
    };
    // What the memo remembers, by the store's key of each search: a plain value a worker may
    // copy and add to.
    using Entries = QHash<QString, Entry>;
    // The remembered difficulty of the search while the store holds the same inputs for it;
    // otherwise absent, with the search listed as wanted. `known` tells the two apart. `key` is
    // the store's key of the search in its storefront.
    std::optional<Difficulty::Score> difficulty(const SearchTopStore& store, const QString& key,
                                                const QString& search, bool* known);
    // The same with the search's top list as the store holds it under `key`, already found
    // (none when the store has none).
    std::optional<Difficulty::Score> difficulty(const SearchTopStore& store, const QString& key,
                                                const SearchTop* top, const QString& search,
                                                bool* known);
    // The same from copies of the store's tables: the searches it asks about now and the
    // judged fits. Safe on any thread for a memo no other thread touches meanwhile.
    std::optional<Difficulty::Score> difficulty(const QSet<QString>& asking,
                                                const QHash<QString, SearchTopStore::AimTable>& aims,
                                                const QString& key, const SearchTop* top,
                                                const QString& search, bool* known);
    // The difficulty of `search` in `storefront` as the store holds it now, worked out at once
    // when its inputs are new: for a page of a few hundred searches that asks again on every
    // change of the stores, where only the changed ones cost a working out.
    std::optional<Difficulty::Score> difficultyNow(const SearchTopStore& tops,
                                                   const QString& storefront, const QString& search);
    // The wanted searches in the order they were first found wanted, each once; the list is
    // emptied.
    QList<Wanted> takeWanted();
    // A copy for another thread to find wanted searches with, its list of wanted ones shared
    // until it adds to it there.
    KeywordDifficultyMemo copyAside() const;
    // Lists the searches a copy of this memo found wanted, each once. A copy made by copyAside
    // while this memo's list has not changed since holds this list and its own finds, and is
    // taken whole, so that thousands found on a worker cost nothing here.
    void wantAsFoundBy(KeywordDifficultyMemo&& copy);
    void store(const QList<Result>& results);
    const Entries& entries() const { return m_entries; }
    // The entries with the results stored; safe on any thread, so that storing thousands of
    // difficulties keeps the user-interface thread free.
    static Entries withResults(Entries entries, const QList<Result>& results);
    // The wanted searches worked out on the worker pool from copies of the store's tables and
    // added to a copy of `known`: the tables are only read there, and thousands of results are
    // not stored on the user-interface thread. Hand the answer to take().
    static QCoro::Task<Entries> workedOutAway(QList<Wanted> wanted, QHash<QString, SearchTop> tops,
                                              QHash<QString, SearchTopStore::AimTable> aims,
                                              Entries known);
    // Takes what withResults made from entries() as they are now.
    void take(Entries entries) { m_entries = std::move(entries); }

    // The wanted searches' inputs in the store's tables as copied, each search once, for those
    // that have top results; safe on any thread.
    static QList<Job> jobs(const QList<Wanted>& wanted, const QHash<QString, SearchTop>& tops,
                           const QHash<QString, SearchTopStore::AimTable>& aims);
    // Works the difficulties out; safe on any thread.
    static QList<Result> workOut(const QList<Job>& jobs);

private:
    static bool sameInputs(const Entry& entry, const SearchTop& top,
                           const SearchTopStore::AimTable& aims);

    Entries m_entries;
    // Each search once, however often it is asked for until the list is taken: a sort asks for
    // every search of a large table at each pass while a batch is worked out, and a list that
    // grew with every ask would copy itself ever larger in the middle of a frame.
    QList<Wanted> m_wanted;
    QSet<QString> m_wantedKeys;
    // Counts the changes of the wanted list; for a copy made aside, the count it was made at
    // and how many searches it listed then, which are not its own finds.
    quint64 m_wantedChanges = 0;
    std::optional<quint64> m_copiedAt;
    qsizetype m_copiedWanted = 0;
};

} // namespace vantora
