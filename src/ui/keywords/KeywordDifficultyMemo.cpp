#include "ui/keywords/KeywordDifficultyMemo.h"

namespace vantora {

std::optional<Difficulty::Score> KeywordDifficultyMemo::difficulty(const SearchTopStore& store,
                                                                   const QString& storefront,
                                                                   const QString& search,
                                                                   bool* known) {
    *known = true;
    const QString key = SearchTopStore::searchKey(storefront, search);
    const auto top = store.tops().constFind(key);
    if (top == store.tops().constEnd() || store.asking().contains(key)) {
        return std::nullopt;
    }
    const SearchTopStore::AimTable aims = store.aims().value(key);
    const auto remembered = m_entries.constFind(key);
    if (remembered != m_entries.constEnd() && remembered->top == *top && remembered->aims == aims) {
        return remembered->score;
    }
    *known = false;
    m_wanted.insert(key, {key, search, *top, aims});
    return std::nullopt;
}

QList<KeywordDifficultyMemo::Job> KeywordDifficultyMemo::takeWanted() {
    QList<Job> jobs = m_wanted.values();
    m_wanted.clear();
    return jobs;
}

void KeywordDifficultyMemo::store(const QList<Result>& results) {
    for (const Result& result : results) {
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
