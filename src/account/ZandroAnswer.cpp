/*
 * Turns one JSON answer object into a struct of optionals, so that a caller can tell a missing
 * member from a zero or an empty one.
 */
#include "account/ZandroAnswer.h"

#include "platform/JsonDecode.h"

namespace vantora {

ZandroAnswer ZandroAnswer::fromJson(const QJsonObject& object) {
    ZandroAnswer answer;
    answer.type = optionalString(object, QStringLiteral("type"));
    answer.noul = optionalDouble(object, QStringLiteral("noul"));
    answer.choice = optionalString(object, QStringLiteral("choice"));
    answer.score = optionalDouble(object, QStringLiteral("score"));
    if (const auto table = optionalObject(object, QStringLiteral("probabilities"))) {
        QMap<QString, double> probabilities;
        for (auto it = table->begin(); it != table->end(); ++it) {
            // The key goes into the path handed to the decoder, such as "probabilities.yes". One
            // value of the wrong type fails the whole answer.
            probabilities.insert(
                it.key(), decodeDouble(it.value(), QStringLiteral("probabilities.") + it.key()));
        }
        answer.probabilities = std::move(probabilities);
    }
    answer.confidence = optionalDouble(object, QStringLiteral("confidence"));
    return answer;
}

} // namespace vantora
