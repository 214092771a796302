/*
 * Keeps the set of searches still unchecked today between counts. A full look at the tracker fills
 * it; later counts only take out searches whose history changed and now has a point of the day.
 * The given list is read only on a full look, so a different list needs forget() first.
 */
#include "tracking/UncheckedSearches.h"

#include <optional>

#include "tracking/RankTracker.h"

namespace vantora {

int UncheckedSearches::count(const RankTracker& ranks, const QString& appId,
                             const QString& storefront, const QStringList& searches,
                             const QString& today) {
    const QString sf = storefront.toLower();
    std::optional<QSet<QString>> changed;
    if (m_known && appId == m_appId && sf == m_storefront && today == m_today) {
        changed = ranks.changes().since(m_seen);
    }
    // Moved on only after since() has used the old position, or the changes in between would be
    // missed.
    m_seen = ranks.changes().count();
    if (!changed) {
        m_known = true;
        m_appId = appId;
        m_storefront = sf;
        m_today = today;
        m_unchecked = ranks.uncheckedSearchesToday(appId, sf, searches, today);
        return int(m_unchecked.size());
    }
    // A history changes only by gaining a point, so a search once checked today stays so.
    const QString prefix = RankTracker::historyKey(appId, sf, QString());
    for (const QString& key : std::as_const(*changed)) {
        if (!key.startsWith(prefix)) {
            continue;
        }
        const QString search = key.mid(prefix.size());
        if (m_unchecked.contains(search) && ranks.hasPointOn(appId, sf, search, today)) {
            m_unchecked.remove(search);
        }
    }
    return int(m_unchecked.size());
}

} // namespace vantora
