/*
 * Builds the JSON body of a classifier call from the model name, the questions and the state.
 */
#include "account/NolvexRequest.h"

namespace vantora {

QByteArray nolvexRequestBody(const QString& model, const JSONValue::Object& questions,
                             const JSONValue& state) {
    JsonWriter::Options options;
    options.escapeSlashes = true;
    // JSON has no form for NaN or infinity, so such a number must stop the call.
    options.nonFiniteFails = true;
    return JSONValue::object({{QStringLiteral("model"), model},
                              {QStringLiteral("questions"), JSONValue(questions)},
                              {QStringLiteral("state"), state}})
        .toJson(options);
}

} // namespace vantora
