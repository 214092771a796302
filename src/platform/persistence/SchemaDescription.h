#pragma once

#include <QList>
#include <QString>

namespace vantora {

class EntityDescription;

// The list of stored model types with the schema version written into every store file.
struct SchemaDescription {
    QString version;
    QList<const EntityDescription*> entities;

    // The leading number of version; files of another major version are refused.
    int majorVersion() const;
    // The position of the type in entities, or -1.
    int indexOf(const EntityDescription& entity) const;
};

} // namespace vantora
