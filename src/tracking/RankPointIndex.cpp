/*
 * Groups rank points by storefront, then search, and keeps each list sorted by day. The
 * constructor groups first and sorts once, while record keeps the order by inserting at the right
 * place; the binary search in hasDay depends on it. Lookups match storefront and search exactly,
 * so callers lower them first.
 */
#include "tracking/RankPointIndex.h"

#include <algorithm>

namespace vantora {

namespace {

// Looks at the day alone, so points of one day compare as equal and keep their recorded order.
bool earlierDay(const RankPoint& a, const RankPoint& b) {
    return a.date < b.date;
}

} // namespace

RankPointIndex::RankPointIndex(const QList<RankPoint>& points) {
    for (const RankPoint& point : points) {
        m_storefronts[point.storefront][point.search].append(point);
        noteDay(point);
    }
    for (BySearch& searches : m_storefronts) {
        for (QList<RankPoint>& history : searches) {
            std::stable_sort(history.begin(), history.end(), earlierDay);
        }
    }
}

void RankPointIndex::record(const RankPoint& point) {
    QList<RankPoint>& history = m_storefronts[point.storefront][point.search];
    // Days 1, 3, 3 with a new point for day 3 end as 1, 3, the new point being the one kept.
    history.removeIf([&point](const RankPoint& kept) { return kept.date == point.date; });
    // After every point of its day or before: where a stable sort of the recorded order puts it.
    history.insert(std::upper_bound(history.begin(), history.end(), point, earlierDay) -
                       history.begin(),
                   point);
    // The removal above cannot make the last day stale, as the new point carries the same day as
    // those taken out.
    noteDay(point);
}

// Moves the storefront's last day forward only; a point for an older day leaves it alone.
void RankPointIndex::noteDay(const RankPoint& point) {
    const auto last = m_lastDays.find(point.storefront);
    if (last == m_lastDays.end()) {
        m_lastDays.insert(point.storefront, point.date);
    } else if (*last < point.date) {
        *last = point.date;
    }
}

const RankPointIndex::BySearch& RankPointIndex::inStorefront(const QString& storefront) const {
    // Gives an unknown storefront something lasting to refer to without adding an entry. A
    // reference to a found entry holds only until the index changes.
    static const BySearch none;
    const auto found = m_storefronts.constFind(storefront);
    return found == m_storefronts.constEnd() ? none : *found;
}

QList<RankPoint> RankPointIndex::history(const QString& storefront, const QString& search) const {
    return inStorefront(storefront).value(search);
}

std::optional<QString> RankPointIndex::lastDay(const QString& storefront) const {
    const auto found = m_lastDays.constFind(storefront);
    return found == m_lastDays.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

bool RankPointIndex::hasDay(const QString& storefront, const QString& search,
                            const QString& day) const {
    const BySearch& searches = inStorefront(storefront);
    const auto found = searches.constFind(search);
    if (found == searches.constEnd()) {
        return false;
    }
    // Finds the first point not before the day. In days 1, 3, 5 a search for 4 stops at 5 and
    // fails the comparison; one for 6 reaches the end.
    const auto at = std::lower_bound(found->begin(), found->end(), day,
                                     [](const RankPoint& point, const QString& wanted) {
                                         return point.date < wanted;
                                     });
    return at != found->end() && at->date == day;
}

} // namespace vantora
