/*
 * Keeps one exploration as plain fields, with its results and kept searches held as JSON bytes.
 * The entity description gets and sets those raw bytes, while results(), kept() and setKept()
 * translate them on each call, so bytes that do not decode read as no results or an empty set
 * instead of throwing.
 */
#include "model/Exploration.h"

#include <algorithm>

#include <QJsonArray>

#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"
#include "platform/TextForms.h"
#include "platform/persistence/EntityDescription.h"

namespace vantora {

namespace {

// Turns the exception into empty bytes, which results() later reports as absent, so the
// constructor can call this in its initializer list.
QByteArray encodedOrEmpty(const ExploreResults& results) {
    try {
        return results.encode();
    } catch (const EncodingError&) {
        return QByteArray();
    }
}

} // namespace

Exploration::Exploration() = default;

// Only this constructor lower-cases the storefront ("US" becomes "us"); setStorefront() stores its
// text as given.
Exploration::Exploration(const QString& seed, const QString& name, const QString& storefront,
                         const ExploreResults& results)
    : m_id(QUuid::createUuid())
    , m_createdAt(results.generatedAt)
    , m_seed(seed)
    , m_name(name)
    , m_storefront(storefront.toLower())
    , m_resultsJSON(encodedOrEmpty(results))
    , m_keptJSON() {}

const EntityDescription& Exploration::entityDescription() {
    using E = Exploration;
    // Built once, on the first call, and then shared by all explorations. The empty byte array
    // given for keptJSON is a value that kept() reads as an empty set.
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

std::optional<ExploreResults> Exploration::results() const {
    if (m_resultsJSON.isEmpty()) {
        return std::nullopt;
    }
    try {
        return ExploreResults::decode(m_resultsJSON);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

QSet<QString> Exploration::kept() const {
    if (m_keptJSON.isEmpty()) {
        return {};
    }
    try {
        const QStringList texts = decodeStringList(parseJson(m_keptJSON), QStringLiteral("kept"));
        return QSet<QString>(texts.cbegin(), texts.cend());
    } catch (const DecodingError&) {
        return {};
    }
}

void Exploration::setKept(const QSet<QString>& texts) {
    // A QSet has no fixed iteration order, so without the sort an equal set could reach
    // setIfChanged as different bytes. An empty set is stored as an empty JSON array, not as empty
    // bytes.
    QStringList sorted(texts.cbegin(), texts.cend());
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return TextForms::codePointLess(a, b); });
    setKeptJSON(JsonWriter::write(QJsonArray::fromStringList(sorted), {.escapeSlashes = true}));
}

} // namespace vantora
