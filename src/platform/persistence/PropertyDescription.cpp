/*
 * Builds the descriptions of the two ends of a relationship, each naming its counterpart through
 * inverse.
 */
#include "platform/persistence/PropertyDescription.h"

#include <QVariantList>

namespace vantora {

// The target is kept as a function and not called here, so two types can refer to each other
// before either description is built.
PropertyDescription toManyRelationship(QString name, const EntityDescription& (*target)(),
                                       QString inverse, DeleteRule deleteRule) {
    PropertyDescription description;
    description.name = std::move(name);
    description.kind = PropertyKind::ToMany;
    description.defaultValue = QVariantList();
    description.target = target;
    description.inverse = std::move(inverse);
    description.deleteRule = deleteRule;
    return description;
}

PropertyDescription toOneRelationship(QString name, const EntityDescription& (*target)(),
                                      QString inverse) {
    PropertyDescription description;
    description.name = std::move(name);
    description.kind = PropertyKind::ToOne;
    // An object may be without an owner, so this end accepts null.
    description.optional = true;
    description.target = target;
    description.inverse = std::move(inverse);
    return description;
}

} // namespace vantora
