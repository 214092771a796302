#pragma once

#include <atomic>
#include <memory>

#include <QList>
#include <QString>

#include "platform/persistence/EntityTable.h"

class QThread;

namespace vantora {

class PersistentModel;

// Reads the stored members of one owner's list on a connection of its own, so that it can run on
// a worker thread: a list of thousands is read and made into objects while the user-interface
// thread goes on. The objects are handed over to the thread the context lives on, which files
// them as if it had read them itself.
class RelationRead {
public:
    struct Rows {
        QList<std::shared_ptr<PersistentModel>> objects;
        // The owner references of the objects, as EntityTable::read gives them.
        QList<EntityTable::OwnerLink> links;
        // Why the rows could not be read, as SQLite says it; empty when every row was read.
        QString failure;
    };

    // The rows of table whose owner through its to-one relationship at ownerProperty is
    // ownerRow, read from the store file at path; the objects end up belonging to home. Once
    // stop is set, no more rows are read and none are given.
    static Rows run(const QString& path, const EntityTable& table, int ownerProperty,
                    qint64 ownerRow, QThread* home,
                    const std::shared_ptr<const std::atomic<bool>>& stop);
};

} // namespace vantora
