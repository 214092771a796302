/*
 * Remembers difficulty scores by search key together with the inputs they were worked out from,
 * and gives a score back only while those inputs still match the store's. A lookup that misses
 * lists the search as wanted. The wanted searches are then taken, turned into jobs, scored and
 * stored, either at once by difficultyNow or on a worker through workedOutAway. A copy made aside
 * can do the lookups elsewhere and hand its wanted list back; a change counter tells whether the
 * two lists have diverged meanwhile.
 */
#include "ui/domain/KeywordDifficultyMemo.h"

#include <functional>
#include <utility>

#include <QSet>
#include <QtConcurrent>
#include <qcorofuture.h>

#include "platform/WorkerPool.h"

namespace vantora {

std::optional<Difficulty::Score> KeywordDifficultyMemo::difficulty(const SearchTopStore& store,
                                                                   const QString& key,
                                                                   const QString& search,
                                                                   bool* known) {
    const auto found = store.tops().constFind(key);
    return difficulty(store, key, found == store.tops().constEnd() ? nullptr : &*found, search,
                      known);
}

std::optional<Difficulty::Score> KeywordDifficultyMemo::difficulty(const SearchTopStore& store,
                                                                   const QString& key,
                                                                   const SearchTop* top,
                                                                   const QString& search,
                                                                   bool* known) {
    return difficulty(store.asking(), store.aims(), key, top, search, known);
}

std::optional<Difficulty::Score> KeywordDifficultyMemo::difficulty(
    const QSet<QString>& asking, const QHash<QString, SearchTopStore::AimTable>& aims,
    const QString& key, const SearchTop* top, const QString& search, bool* known) {
    *known = true;
    // Without a top there is nothing to score, and a key in the asking set is left alone for now.
    // Both count as known with no score, so the search is not listed as wanted.
    if (!top || asking.contains(key)) {
        return std::nullopt;
    }
    const auto remembered = m_entries.constFind(key);
    if (remembered != m_entries.constEnd()) {
        // A search without aims is compared with an empty table. It is static so that the
        // reference below stays valid and no table is built at each lookup.
        static const SearchTopStore::AimTable noAims;
        const auto aimsFound = aims.constFind(key);
        const SearchTopStore::AimTable& aimsOfKey = aimsFound == aims.constEnd() ? noAims : *aimsFound;
        // An entry whose inputs have changed is not removed here: the search is listed again and
        // the entry is overwritten when its new result is stored.
        if (sameInputs(*remembered, *top, aimsOfKey)) {
            return remembered->score;
        }
    }
    *known = false;
    // The key set keeps a search that is looked up many times from being listed more than once.
    // The counter moves only when the list really grows.
    if (!m_wantedKeys.contains(key)) {
        m_wantedKeys.insert(key);
        m_wanted.append({key, search});
        ++m_wantedChanges;
    }
    return std::nullopt;
}

KeywordDifficultyMemo KeywordDifficultyMemo::copyAside() const {
    KeywordDifficultyMemo copy = *this;
    // These two marks, the counter and the list's length, let wantAsFoundBy tell later what the
    // copy found itself from what it was given.
    copy.m_copiedAt = m_wantedChanges;
    copy.m_copiedWanted = m_wanted.size();
    return copy;
}

void KeywordDifficultyMemo::wantAsFoundBy(KeywordDifficultyMemo&& copy) {
    const bool unchanged = copy.m_copiedAt == m_wantedChanges;
    // Counted even when the lists are equal, so that of two copies made at count 7 the first to
    // return replaces the list and moves the count to 8, and the second is seen as outdated and
    // merged.
    ++m_wantedChanges;
    // The copy's list can replace this one whole if nothing changed here since, or if this list is
    // empty and the copy began with none, since all it holds is then its own find.
    if (unchanged || (m_wanted.isEmpty() && copy.m_copiedWanted == 0)) {
        m_wanted = std::move(copy.m_wanted);
        m_wantedKeys = std::move(copy.m_wantedKeys);
        return;
    }
    // Only the copy's own finds: what this memo listed when the copy was made was taken since.
    for (qsizetype index = std::min(copy.m_copiedWanted, copy.m_wanted.size());
         index < copy.m_wanted.size(); ++index) {
        const Wanted& search = copy.m_wanted.at(index);
        if (!m_wantedKeys.contains(search.key)) {
            m_wantedKeys.insert(search.key);
            m_wanted.append(search);
        }
    }
}

std::optional<Difficulty::Score> KeywordDifficultyMemo::difficultyNow(const SearchTopStore& tops,
                                                                      const QString& storefront,
                                                                      const QString& search) {
    const QString key = SearchTopStore::searchKey(storefront, search);
    bool known = true;
    const std::optional<Difficulty::Score> remembered = difficulty(tops, key, search, &known);
    if (known) {
        return remembered;
    }
    // The failed lookup has just made sure this search is listed, so its result is among those
    // stored and the next line finds it. All other wanted searches are worked out in the same
    // call, on the calling thread.
    store(workOut(jobs(takeWanted(), tops.tops(), tops.aims())));
    return m_entries.value(key).score;
}

// Everything is taken by value and moved into the work, so the worker reads its own data and never
// this memo. The result is the full table, the known entries with the new ones added; nothing is
// stored here, which is left to the caller.
QCoro::Task<KeywordDifficultyMemo::Entries> KeywordDifficultyMemo::workedOutAway(
    QList<Wanted> wanted, QHash<QString, SearchTop> tops,
    QHash<QString, SearchTopStore::AimTable> aims, Entries known) {
    const std::function<Entries()> work = [wanted = std::move(wanted), tops = std::move(tops),
                                           aims = std::move(aims), known = std::move(known)] {
        return withResults(known, workOut(jobs(wanted, tops, aims)));
    };
    co_return co_await QtConcurrent::run(workerPool(), work);
}

bool KeywordDifficultyMemo::sameInputs(const Entry& entry, const SearchTop& top,
                                       const SearchTopStore::AimTable& aims) {
    // Inputs stored back from the store share its lists, so identity settles most checks
    // without comparing ten apps' texts for every line drawn.
    const bool sameTop = (entry.top.entries.constData() == top.entries.constData() &&
                          entry.top.entries.size() == top.entries.size() &&
                          entry.top.names.constData() == top.names.constData() &&
                          entry.top.names.size() == top.names.size() &&
                          entry.top.date == top.date && entry.top.resultCount == top.resultCount) ||
                         entry.top == top;
    // The aims are compared by content in either case; the shortcut by identity covers only the
    // top.
    return sameTop && entry.aims == aims;
}

QList<KeywordDifficultyMemo::Wanted> KeywordDifficultyMemo::takeWanted() {
    // The set is emptied along with the list; a key left behind would keep its search from ever
    // being listed again.
    m_wantedKeys.clear();
    ++m_wantedChanges;
    return std::exchange(m_wanted, {});
}

QList<KeywordDifficultyMemo::Job>
KeywordDifficultyMemo::jobs(const QList<Wanted>& wanted, const QHash<QString, SearchTop>& tops,
                            const QHash<QString, SearchTopStore::AimTable>& aims) {
    QList<Job> jobs;
    jobs.reserve(wanted.size());
    QSet<QString> listed;
    listed.reserve(wanted.size());
    for (const Wanted& search : wanted) {
        const auto top = tops.constFind(search.key);
        // A search whose top is no longer in the table is dropped, and a repeated key yields one
        // job.
        if (top == tops.constEnd() || listed.contains(search.key)) {
            continue;
        }
        listed.insert(search.key);
        // Each job carries its own top and aims, with an empty table where the key has no aims, so
        // scoring needs no store.
        jobs.append({search.key, search.search, *top, aims.value(search.key)});
    }
    return jobs;
}

void KeywordDifficultyMemo::store(const QList<Result>& results) {
    // Moving the entries in and assigning them back avoids copying the table.
    m_entries = withResults(std::move(m_entries), results);
}

KeywordDifficultyMemo::Entries KeywordDifficultyMemo::withResults(Entries entries,
                                                                  const QList<Result>& results) {
    entries.reserve(entries.size() + results.size());
    for (const Result& result : results) {
        // Keeps the inputs actually scored beside the score, replacing an earlier entry of the
        // same key. If the store moved on while the score was worked out, sameInputs fails at the
        // next lookup and the search is wanted again.
        entries.insert(result.job.key, {result.job.top, result.job.aims, result.score});
    }
    return entries;
}

QList<KeywordDifficultyMemo::Result> KeywordDifficultyMemo::workOut(const QList<Job>& jobs) {
    QList<Result> results;
    results.reserve(jobs.size());
    for (const Job& job : jobs) {
        // The judged fits by app id, as the store keeps them.
        QHash<QString, double> fits;
        for (auto it = job.aims.constBegin(); it != job.aims.constEnd(); ++it) {
            fits.insert(it.key(), it.value().value);
        }
        results.append({job, Difficulty::score(job.top.entries, job.top.names, job.search, fits)});
    }
    return results;
}

} // namespace vantora
