/*
 * Keeps each difficulty score beside the inputs it came from, and queues a job when those inputs
 * differ. The work goes round in a cycle: a lookup answers or queues, takeWanted hands the jobs
 * over, workOut scores them without touching a member, and store lets the next lookup answer.
 * Lookup, takeWanted and store share two hash tables without a lock, so each memo needs them
 * called from one thread at a time.
 */
#include "ui/keywords/KeywordDifficultyMemo.h"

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
    *known = true;
    // Having no top list, or one still being asked for, counts as known: the caller gets no score
    // and no job is queued.
    if (!top || store.asking().contains(key)) {
        return std::nullopt;
    }
    // One shared empty table lets the reference below bind without a copy when the search has no
    // judged fits.
    static const SearchTopStore::AimTable noAims;
    const auto aimsFound = store.aims().constFind(key);
    const SearchTopStore::AimTable& aims =
        aimsFound == store.aims().constEnd() ? noAims : *aimsFound;
    const auto remembered = m_entries.constFind(key);
    if (remembered != m_entries.constEnd() && sameInputs(*remembered, *top, aims)) {
        return remembered->score;
    }
    *known = false;
    // Inserting by key replaces an earlier job, so repeated drawing leaves one job with the newest
    // inputs.
    m_wanted.insert(key, {key, search, *top, aims});
    return std::nullopt;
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
    return sameTop && entry.aims == aims;
}

QList<KeywordDifficultyMemo::Job> KeywordDifficultyMemo::takeWanted() {
    QList<Job> jobs = m_wanted.values();
    // Nothing marks a taken job as under way, so a lookup before its result is stored queues the
    // search again.
    m_wanted.clear();
    return jobs;
}

void KeywordDifficultyMemo::store(const QList<Result>& results) {
    for (const Result& result : results) {
        // The score is filed with the job's own inputs, not the store's present ones. If the top
        // list changed meanwhile, sameInputs fails at the next lookup and a new job follows.
        m_entries.insert(result.job.key, {result.job.top, result.job.aims, result.score});
    }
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
