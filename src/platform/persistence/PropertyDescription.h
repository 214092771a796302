#pragma once

#include <functional>
#include <optional>
#include <type_traits>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <QVariant>

namespace vantora {

class EntityDescription;
class PersistentModel;

// How a stored attribute is kept; each maps to one column encoding.
enum class AttributeType { Text, Date, Bool, Double, Int64, Uuid, Bytes };

enum class PropertyKind { Attribute, ToOne, ToMany };

enum class DeleteRule { Nullify, Cascade };

// One entry of a model type's stored schema: its name, how to reach the value on an object,
// its default and its options. Attribute values travel as QVariant: an invalid QVariant stands
// for an absent optional value.
struct PropertyDescription {
    QString name;
    PropertyKind kind = PropertyKind::Attribute;
    AttributeType type = AttributeType::Text;
    bool optional = false;
    bool unique = false;
    std::optional<QVariant> defaultValue;
    std::function<QVariant(const PersistentModel&)> get;
    std::function<void(PersistentModel&, const QVariant&)> set;
    // Relationships: the other side's type and the name of its inverse property.
    const EntityDescription& (*target)() = nullptr;
    QString inverse;
    DeleteRule deleteRule = DeleteRule::Nullify;

    bool isRelationship() const { return kind != PropertyKind::Attribute; }
};

namespace persistence_detail {

template<typename T>
constexpr AttributeType attributeTypeOf() {
    if constexpr (std::is_same_v<T, QString>) {
        return AttributeType::Text;
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        return AttributeType::Date;
    } else if constexpr (std::is_same_v<T, bool>) {
        return AttributeType::Bool;
    } else if constexpr (std::is_same_v<T, double>) {
        return AttributeType::Double;
    } else if constexpr (std::is_same_v<T, qint64>) {
        return AttributeType::Int64;
    } else if constexpr (std::is_same_v<T, QUuid>) {
        return AttributeType::Uuid;
    } else {
        static_assert(std::is_same_v<T, QByteArray>, "no stored form for this type");
        return AttributeType::Bytes;
    }
}

template<typename T>
struct Optionality {
    using Value = T;
    static constexpr bool optional = false;
    static QVariant toVariant(const T& value) { return QVariant::fromValue(value); }
    static T fromVariant(const QVariant& value) { return value.value<T>(); }
};
template<typename T>
struct Optionality<std::optional<T>> {
    using Value = T;
    static constexpr bool optional = true;
    static QVariant toVariant(const std::optional<T>& value) {
        return value ? QVariant::fromValue(*value) : QVariant();
    }
    static std::optional<T> fromVariant(const QVariant& value) {
        if (!value.isValid()) {
            return std::nullopt;
        }
        return value.value<T>();
    }
};

} // namespace persistence_detail

// Describes a stored attribute reached through a getter and a setter of model type M; the
// stored type and optionality follow from the getter's return type.
template<typename M, typename R, typename P>
PropertyDescription attribute(QString name, R (M::*getter)() const, void (M::*setter)(P),
                              std::optional<QVariant> defaultValue = std::nullopt,
                              bool unique = false) {
    using Opt = persistence_detail::Optionality<std::decay_t<R>>;
    PropertyDescription description;
    description.name = std::move(name);
    description.type = persistence_detail::attributeTypeOf<typename Opt::Value>();
    description.optional = Opt::optional;
    description.unique = unique;
    description.defaultValue = std::move(defaultValue);
    description.get = [getter](const PersistentModel& model) {
        return Opt::toVariant((static_cast<const M&>(model).*getter)());
    };
    description.set = [setter](PersistentModel& model, const QVariant& value) {
        (static_cast<M&>(model).*setter)(Opt::fromVariant(value));
    };
    return description;
}

// A list of objects of another type, kept in the order they were appended.
PropertyDescription toManyRelationship(QString name, const EntityDescription& (*target)(),
                                       QString inverse, DeleteRule deleteRule);

// The owner reference on the other side of a to-many relationship.
PropertyDescription toOneRelationship(QString name, const EntityDescription& (*target)(),
                                      QString inverse);

} // namespace vantora
