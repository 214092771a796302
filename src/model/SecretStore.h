#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include "platform/SecretReadResult.h"

namespace vantora {

// A store of text secrets by name.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    virtual std::optional<QString> read(const QString& name) = 0;
    // Stores the secret; the task throws when it cannot be stored. Reads answer the new text
    // once it has been stored.
    virtual QCoro::Task<void> write(QString text, QString name) = 0;
    // Never fails, also when nothing is stored under the name.
    virtual void remove(const QString& name) = 0;
    // Like read(), telling a missing secret from a store that could not be asked; stores that
    // are always reachable answer found or absent.
    virtual SecretReadResult readItem(const QString& name);
    // Asks again for the items that could not be asked before (of those named, when names are
    // given); true when some of them could be asked now (found or absent). Stores that are
    // always reachable answer false at once.
    virtual QCoro::Task<bool> readAgain(QStringList names);
    QCoro::Task<bool> readAgain() { return readAgain(QStringList()); }
};

} // namespace vantora
