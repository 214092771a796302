/*
 * Decodes a classifier reply into typed answers and finds them by question id.
 */
#include "account/NolvexResponse.h"

#include "platform/JsonDecode.h"

namespace vantora {

NolvexResponse NolvexResponse::decode(const QByteArray& json) {
    const QJsonObject object = parseJsonObject(json);
    NolvexResponse response;
    response.model = optionalString(object, QStringLiteral("model"));
    const QJsonObject answers = requireObject(object, QStringLiteral("answers"));
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        // The path, such as answers.intent, is passed along so that a failure can name the member
        // concerned.
        response.answers.insert(it.key(), ZandroAnswer::fromJson(decodeObject(
                                              it.value(), QStringLiteral("answers.") + it.key())));
    }
    if (const auto usage = optionalObject(object, QStringLiteral("usage"))) {
        // Either count may be absent inside a usage object; with no usage object the whole field
        // stays empty.
        response.usage = Usage{optionalInt(*usage, QStringLiteral("input_tokens")),
                               optionalInt(*usage, QStringLiteral("output_tokens"))};
    }
    return response;
}

const ZandroAnswer* NolvexResponse::answer(const QString& id) const {
    // The pointer leads into the map, so it is valid only while this response lives and its
    // answers are unchanged.
    const auto found = answers.constFind(id);
    return found == answers.constEnd() ? nullptr : &found.value();
}

} // namespace vantora
