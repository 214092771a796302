/*
 * Keeps the progress entries of running fills and notifies only when a call changes them, apart
 * from a step on an already full entry, which still notifies.
 */
#include "appstore/SearchFill.h"

#include <algorithm>

namespace vantora {

SearchFill::SearchFill(Observable* store, Pace pace, std::function<void()> notify)
    : m_store(store)
    , m_pace(pace)
    , m_notify(std::move(notify)) {}

void SearchFill::setFilling(const QHash<QString, Progress>& filling) {
    if (m_filling != filling) {
        m_filling = filling;
        m_notify();
    }
}

void SearchFill::finish(const QString& storefront) {
    if (m_filling.remove(storefront) > 0) {
        m_notify();
    }
}

void SearchFill::step(const QString& storefront, int searches) {
    const auto found = m_filling.find(storefront);
    if (found == m_filling.end() || searches <= 0) {
        return;
    }
    // At 8 of 10, a step of 5 gives 10, not 13.
    found->first = std::min(found->first + searches, found->second);
    m_notify();
}

} // namespace vantora
