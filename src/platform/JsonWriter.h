#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include "platform/Error.h"

namespace vantora {

// Raised when a value cannot be written under the chosen options (a non-finite number when
// nonFiniteFails is set).
class EncodingError : public Error {
public:
    explicit EncodingError(QString message);
};

// How JsonWriter lays text out. The defaults are compact, slashes not escaped and non-finite
// numbers written as null.
struct JsonWriteOptions {
    // Two-space indentation, one member or element per line and " : " after each key.
    bool pretty = false;
    // "/" written as "\/" (the form many peers emit by default); plain "/" otherwise.
    bool escapeSlashes = false;
    // A NaN or infinity throws EncodingError instead of being written as null.
    bool nonFiniteFails = false;
};

// Writes JSON text in one stable form: object keys sorted in code-point order at every level,
// whole numbers of magnitude below 1e15 as integers (minus zero as 0), integers that no double
// holds exactly digit for digit, other numbers in their shortest round-trip form (larger whole
// ones with an exponent), strings as UTF-8 with only the escapes JSON needs (a lone surrogate
// as its \u escape).
class JsonWriter {
public:
    using Options = JsonWriteOptions;

    static QByteArray write(const QJsonValue& value, const Options& options = {});
    static QByteArray write(const QJsonObject& object, const Options& options = {});
    static QByteArray write(const QJsonArray& array, const Options& options = {});
};

} // namespace vantora
