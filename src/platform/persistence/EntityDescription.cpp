/*
 * Holds one model type's schema and finds a property's position in it by a plain walk over the
 * names.
 */
#include "platform/persistence/EntityDescription.h"

namespace vantora {

EntityDescription::EntityDescription(QString name, Factory make,
                                     QList<PropertyDescription> properties)
    : m_name(std::move(name))
    , m_make(std::move(make))
    , m_properties(std::move(properties)) {}

int EntityDescription::indexOf(const QString& name) const {
    for (int i = 0; i < m_properties.size(); ++i) {
        if (m_properties[i].name == name) {
            return i;
        }
    }
    return -1;
}

// The index must lie within the property list; the result counts in the target type's properties,
// and is -1 when none there bears the inverse's name.
int EntityDescription::inverseIndex(int index) const {
    const PropertyDescription& relationship = m_properties.at(index);
    return relationship.target().indexOf(relationship.inverse);
}

} // namespace vantora
