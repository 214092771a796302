/*
 * Builds the JSON:API documents for creating and updating resources; both builders nest their
 * fields under "data" and leave the byte form to encode.
 */
#include "connect/ASCRequestBody.h"

#include "platform/JsonWriter.h"

namespace vantora::ASCRequestBody {

QByteArray encode(const QJsonObject& document) {
    JsonWriter::Options options;
    // Writes "/" as "\/", which a JSON parser reads back as the same character.
    options.escapeSlashes = true;
    return JsonWriter::write(document, options);
}

// The app is linked by type and id under relationships, not named among the attributes.
QByteArray creationForApp(const QString& type, const QJsonObject& attributes,
                          const QString& appId) {
    const QJsonObject app{{QStringLiteral("type"), QStringLiteral("apps")},
                          {QStringLiteral("id"), appId}};
    const QJsonObject relationships{
        {QStringLiteral("app"), QJsonObject{{QStringLiteral("data"), app}}}};
    return encode(
        {{QStringLiteral("data"), QJsonObject{{QStringLiteral("type"), type},
                                              {QStringLiteral("attributes"), attributes},
                                              {QStringLiteral("relationships"), relationships}}}});
}

// Only the attributes passed in are written; the document is silent about the others.
QByteArray update(const QString& type, const QString& id, const QJsonObject& attributes) {
    return encode(
        {{QStringLiteral("data"), QJsonObject{{QStringLiteral("type"), type},
                                              {QStringLiteral("id"), id},
                                              {QStringLiteral("attributes"), attributes}}}});
}

} // namespace vantora::ASCRequestBody
