#include "model/Exploration.h"

#include "platform/persistence/EntityDescription.h"

namespace vantora {

Exploration::Exploration() = default;

const EntityDescription& Exploration::entityDescription() {
    using E = Exploration;
    static const EntityDescription description(
        QStringLiteral("Exploration"), [] { return std::make_shared<Exploration>(); },
        {
            attribute(QStringLiteral("id"), &E::id, &E::setId),
            attribute(QStringLiteral("createdAt"), &E::createdAt, &E::setCreatedAt),
            attribute(QStringLiteral("seed"), &E::seed, &E::setSeed),
            attribute(QStringLiteral("name"), &E::name, &E::setName),
            attribute(QStringLiteral("storefront"), &E::storefront, &E::setStorefront),
            attribute(QStringLiteral("resultsJSON"), &E::resultsJSON, &E::setResultsJSON),
            attribute(QStringLiteral("keptJSON"), &E::keptJSON, &E::setKeptJSON,
                      QVariant(QByteArray())),
        });
    return description;
}

const EntityDescription& Exploration::entity() const {
    return entityDescription();
}

} // namespace vantora
