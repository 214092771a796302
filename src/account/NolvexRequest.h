#pragma once

#include <QByteArray>
#include <QString>

#include "model/JSONValue.h"

namespace vantora {

// The body of one classifier call: {"model", "questions", "state"} as compact JSON with sorted
// keys at every level and slashes escaped. Throws EncodingError for a number that is not finite.
QByteArray nolvexRequestBody(const QString& model, const JSONValue::Object& questions,
                             const JSONValue& state);

} // namespace vantora
