#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QString>

#include "platform/persistence/PropertyDescription.h"

namespace vantora {

class PersistentModel;

// The stored schema of one model type: its name, its properties in schema order, and how the
// store makes an empty object of it before filling in a stored record.
class EntityDescription {
public:
    using Factory = std::function<std::shared_ptr<PersistentModel>()>;

    EntityDescription(QString name, Factory make, QList<PropertyDescription> properties);

    const QString& name() const { return m_name; }
    const QList<PropertyDescription>& properties() const { return m_properties; }
    const PropertyDescription& property(int index) const { return m_properties.at(index); }
    // The index of the property with that name, or -1.
    int indexOf(const QString& name) const;
    // The index of the inverse of the relationship at index, within the target type.
    int inverseIndex(int index) const;
    std::shared_ptr<PersistentModel> make() const { return m_make(); }

private:
    QString m_name;
    Factory m_make;
    QList<PropertyDescription> m_properties;
};

} // namespace vantora
