#pragma once

#include <QHashFunctions>
#include <QString>

namespace vantora {

// Names one stored object across fetches: its type and its row in the store. Valid from the
// moment the object is inserted into a context.
struct PersistentIdentifier {
    QString entity;
    qint64 row = 0;

    bool isValid() const { return row > 0; }
    friend bool operator==(const PersistentIdentifier&, const PersistentIdentifier&) = default;
};

inline size_t qHash(const PersistentIdentifier& id, size_t seed = 0) {
    return qHashMulti(seed, id.entity, id.row);
}

} // namespace vantora
