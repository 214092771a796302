/*
 * Keeps named secrets in a hash, with one mutex taken by each access; read returns a copy, so the
 * caller holds nothing inside the hash.
 */
#include "model/MemoryStore.h"

namespace vantora {

std::optional<QString> MemoryStore::read(const QString& name) {
    const std::lock_guard lock(m_lock);
    const auto found = m_values.constFind(name);
    if (found == m_values.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

// Leaves locking to put(), because std::mutex is not recursive and locking here too would
// deadlock.
QCoro::Task<void> MemoryStore::write(QString text, QString name) {
    put(text, name);
    co_return;
}

void MemoryStore::put(const QString& text, const QString& name) {
    const std::lock_guard lock(m_lock);
    m_values.insert(name, text);
}

void MemoryStore::remove(const QString& name) {
    const std::lock_guard lock(m_lock);
    m_values.remove(name);
}

} // namespace vantora
