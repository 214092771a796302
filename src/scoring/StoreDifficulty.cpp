/*
 * Joins a search's stored top results with the fits judged for its apps and has both rated
 * together.
 */
#include "scoring/StoreDifficulty.h"

#include "appstore/SearchTopStore.h"

namespace vantora {

std::optional<Difficulty::Score> storeDifficulty(const SearchTopStore& store,
                                                 const QString& storefront, const QString& search) {
    const QString key = SearchTopStore::searchKey(storefront, search);
    const auto found = store.tops().constFind(key);
    // A search still being judged gets no score, since fits that arrive later could change it.
    if (found == store.tops().constEnd() || store.asking().contains(key)) {
        return std::nullopt;
    }
    QHash<QString, double> fits;
    // A search without verdicts yields an empty table here, and the score then rests on shared
    // words.
    const SearchTopStore::AimTable answers = store.aims().value(key);
    for (auto it = answers.constBegin(); it != answers.constEnd(); ++it) {
        fits.insert(it.key(), it.value().value);
    }
    return Difficulty::score(found->entries, found->names, search, fits);
}

} // namespace vantora
