/*
 * Numbers the changes to a table and keeps the latest keys in a bounded queue, so that a reader's
 * earlier count can be turned into a position in that queue.
 */
#include "platform/KeyJournal.h"

#include <algorithm>

namespace vantora {

KeyJournal::KeyJournal(qsizetype kept)
    : m_kept(std::max<qsizetype>(kept, 1)) {}

void KeyJournal::note(const QString& key) {
    ++m_count;
    m_keys.push_back(key);
    if (qsizetype(m_keys.size()) > m_kept) {
        m_keys.pop_front();
    }
}

void KeyJournal::noteAll() {
    ++m_count;
    m_keys.clear();
}

std::optional<QSet<QString>> KeyJournal::since(quint64 seen) const {
    // With a count of 10 and 3 keys kept, first is 7: seen 8 skips one key, 7 skips none and 6
    // gives no value.
    const quint64 first = m_count - quint64(m_keys.size());
    if (seen < first || seen > m_count) {
        return std::nullopt;
    }
    QSet<QString> keys;
    for (auto it = m_keys.cbegin() + qsizetype(seen - first); it != m_keys.cend(); ++it) {
        keys.insert(*it);
    }
    return keys;
}

} // namespace vantora
