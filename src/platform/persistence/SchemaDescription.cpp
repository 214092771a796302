/*
 * Looks types up by address, and reads version "3.1" as 3, or as 0 when its first part is no
 * number.
 */
#include "platform/persistence/SchemaDescription.h"

#include "platform/persistence/EntityDescription.h"

namespace vantora {

int SchemaDescription::majorVersion() const {
    return version.section(QLatin1Char('.'), 0, 0).toInt();
}

int SchemaDescription::indexOf(const EntityDescription& entity) const {
    return int(entities.indexOf(&entity));
}

} // namespace vantora
