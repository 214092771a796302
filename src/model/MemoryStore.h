#pragma once

#include <mutex>

#include <QHash>

#include "model/SecretStore.h"

namespace vantora {

// Secrets in memory, for tests and runs without a keyring; safe to share between threads.
class MemoryStore final : public SecretStore {
public:
    std::optional<QString> read(const QString& name) override;
    QCoro::Task<void> write(QString text, QString name) override;
    // The same write, done at once.
    void put(const QString& text, const QString& name);
    void remove(const QString& name) override;

private:
    QHash<QString, QString> m_values;
    std::mutex m_lock;
};

} // namespace vantora
