#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "appstore/SearchTop.h"
#include "appstore/SearchTopStore.h"
#include "scoring/Difficulty.h"

namespace vantora {

// Remembers each search's difficulty with the top results and judged fits it came from. Working
// a difficulty out takes long enough that a table of many searches must not do it while it
// draws: a search whose inputs are new is listed as wanted, worked out away from the
// user-interface thread, and stored back, and its cell shows the loading state meanwhile.
class KeywordDifficultyMemo {
public:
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
    // The wanted searches, each once; the list is emptied.
    QList<Job> takeWanted();
    void store(const QList<Result>& results);

    // Works the difficulties out; safe on any thread.
    static QList<Result> workOut(const QList<Job>& jobs);

private:
    struct Entry {
        SearchTop top;
        SearchTopStore::AimTable aims;
        Difficulty::Score score;
    };
    static bool sameInputs(const Entry& entry, const SearchTop& top,
                           const SearchTopStore::AimTable& aims);

    QHash<QString, Entry> m_entries;
    QHash<QString, Job> m_wanted;
};

} // namespace vantora
