/*
 * Keeps a list of top results in a block shared by all copies, filled either with entries at once
 * or with a JSON column that the first call of entries() decodes. Hashing reads through entries()
 * and so decodes; equality does so only when neither the block nor the raw column settles the
 * answer.
 */
#include "plan/SerpList.h"

#include <mutex>
#include <utility>

#include <QHashFunctions>

#include "plan/StoredKeywordReading.h"

namespace vantora {

struct SerpList::Shared {
    // Empty once the entries are given.
    QByteArray json;
    // Set before the list is handed out and not changed afterwards, so entries() can read it
    // without a lock.
    bool stored = false;
    std::once_flag decoding;
    QList<SerpEntry> entries;
};

SerpList::SerpList(QList<SerpEntry> entries)
    : m_shared(std::make_shared<Shared>()) {
    m_shared->entries = std::move(entries);
}

SerpList SerpList::stored(QByteArray json) {
    SerpList list;
    list.m_shared = std::make_shared<Shared>();
    list.m_shared->json = std::move(json);
    list.m_shared->stored = true;
    return list;
}

const QList<SerpEntry>& SerpList::entries() const {
    static const QList<SerpEntry> none;
    // A default-built list has no block. It reads as empty and so equals a list built from no
    // entries.
    if (!m_shared) {
        return none;
    }
    Shared& shared = *m_shared;
    if (shared.stored) {
        // Threads that read copies at the same time wait here until the one decoding is done. It
        // leaves the column in place, so operator== can go on comparing it.
        std::call_once(shared.decoding,
                       [&shared] { shared.entries = StoredKeywordReading::serp(shared.json); });
    }
    return shared.entries;
}

bool SerpList::operator==(const SerpList& other) const {
    if (m_shared == other.m_shared) {
        return true;
    }
    if (m_shared && other.m_shared && m_shared->stored && other.m_shared->stored &&
        m_shared->json == other.m_shared->json) {
        return true;
    }
    // Columns with different bytes, for instance other spacing, can still hold the same entries,
    // so here both are decoded.
    return entries() == other.entries();
}

size_t qHash(const SerpList& list, size_t seed) {
    // Hashes the entries and not the column, because lists that compare equal may come from
    // different JSON.
    const QList<SerpEntry>& entries = list.entries();
    seed = qHashMulti(seed, entries.size());
    for (const SerpEntry& entry : entries) {
        seed = qHashMulti(seed, entry);
    }
    return seed;
}

} // namespace vantora
