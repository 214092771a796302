/*
 * Parses JSON text and reads typed values out of it, throwing DecodingError instead of converting
 * or defaulting a value of the wrong type. Text goes through parseJson, which scans the strings
 * itself, lets Qt parse the rest and hands back one value. The decode functions check a value's
 * type before reading it. The require functions look a key up and pass the value to the matching
 * decoder, while the optional ones first let an absent or null key give no value. The functions
 * share no state, so they may be called in any order.
 */
#include "platform/JsonDecode.h"

#include <cmath>
#include <cstring>

#include <QJsonDocument>
#include <QJsonParseError>

namespace vantora {

namespace {

// The result is worded to end "but found ..." in an error message. An undefined value leaves the
// switch and becomes "nothing".
QString describe(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

// Does not return, so a caller can read the value straight after its type check. Null and
// undefined are reported as missing rather than as a wrong type: decodeString on a null under "id"
// says: Missing value for key "id".
[[noreturn]] void wrongType(const char* expected, const QJsonValue& value, const QString& what) {
    if (value.isNull() || value.isUndefined()) {
        throw DecodingError(QStringLiteral("Missing value for %1.").arg(what));
    }
    // All three texts go into a single arg call, which fills the places in one pass, so a key that
    // itself holds "%1" is not filled in by a later one.
    throw DecodingError(QStringLiteral("Expected %1 for %2 but found %3.")
                            .arg(QLatin1StringView(expected), what, describe(value)));
}

QString keyPhrase(const QString& key) {
    return QStringLiteral("key \"%1\"").arg(key);
}

QJsonValue presentValue(const QJsonObject& object, const QString& key) {
    // value() gives Undefined for an absent key, so the test below covers both an absent key and
    // an explicit null.
    const QJsonValue value = object.value(key);
    if (value.isNull() || value.isUndefined()) {
        throw DecodingError(QStringLiteral("Missing value for %1.").arg(keyPhrase(key)));
    }
    return value;
}

// Absent or null gives no value; anything else must decode.
template<typename T>
std::optional<T> optionalField(const QJsonObject& object, const QString& key,
                               T (*decode)(const QJsonValue&, const QString&)) {
    // T follows from the decoder passed in: decodeInt makes this return std::optional<qint64>. The
    // test must come before the decoder, which would throw on null.
    if (!hasValue(object, key)) {
        return std::nullopt;
    }
    return decode(object.value(key), keyPhrase(key));
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

[[noreturn]] void notJson(const char* what, qsizetype offset) {
    throw DecodingError(QStringLiteral("The data is not valid JSON (%1 at offset %2).")
                            .arg(QLatin1StringView(what))
                            .arg(offset));
}

// Qt's reader takes any character after a backslash as itself ("\q" as "q") and lets control
// characters stand in strings unescaped; the standard allows neither, and text from outside
// that leans on them is refused here before Qt reads it. Only strings are looked at: Qt
// refuses whatever else is wrong.
void checkStrings(const QByteArray& text) {
    // The scan works on bytes. In UTF-8 the bytes of a multi-byte character are all 0x80 or above,
    // so none can pass for a quote or a backslash.
    const char* const data = text.constData();
    const qsizetype size = text.size();
    bool inString = false;
    for (qsizetype at = 0; at < size; ++at) {
        const char c = data[at];
        if (!inString) {
            inString = c == '"';
            continue;
        }
        // Without the cast, a platform with signed char would see bytes from 0x80 up as negative,
        // and text such as "é" would be refused as a control character.
        if (static_cast<unsigned char>(c) < 0x20) {
            notJson("unescaped control character", at);
        }
        if (c == '"') {
            inString = false;
        } else if (c == '\\') {
            // A backslash at the very end yields '\0', which is tested for separately below
            // because strchr would find the terminator of its list and accept it.
            const char escaped = at + 1 < size ? data[at + 1] : '\0';
            if (escaped == 'u') {
                for (qsizetype digit = at + 2; digit < at + 6; ++digit) {
                    if (digit >= size || !isHexDigit(data[digit])) {
                        notJson("illegal escape sequence", at);
                    }
                }
                at += 5;
            } else if (escaped != '\0' && std::strchr("\"\\/bfnrt", escaped)) {
                ++at;
            } else {
                notJson("illegal escape sequence", at);
            }
        }
    }
}

} // namespace

DecodingError::DecodingError(QString message)
    : Error(std::move(message)) {}

QJsonValue parseJson(const QByteArray& text) {
    // QJsonDocument only takes an object or an array at the top, so the text is read as the one
    // element of an array; a second element or a missing one means the text was not one value.
    checkStrings(text);
    // The offsets thrown by checkStrings count from the start of the caller's text; Qt's count
    // from the added bracket and are corrected below.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + text + ']', &error);
    if (error.error != QJsonParseError::NoError) {
        // Takes the added bracket off again: offset 5 in the wrapped text is offset 4 in the
        // caller's. The max keeps an offset of 0 from turning into -1.
        throw DecodingError(QStringLiteral("The data is not valid JSON (%1 at offset %2).")
                                .arg(error.errorString())
                                .arg(std::max(0, error.offset - 1)));
    }
    const QJsonArray wrapper = document.array();
    // Empty or blank text becomes an array of size 0, and "1,2" becomes [1,2] of size 2; both
    // parse without error and are caught only here.
    if (wrapper.size() != 1) {
        throw DecodingError(QStringLiteral("The data is not valid JSON (expected one value)."));
    }
    return wrapper.first();
}

// The text "null" is valid JSON but fails here with "Missing value for the document.", since
// decodeObject treats null as missing.
QJsonObject parseJsonObject(const QByteArray& text) {
    return decodeObject(parseJson(text), QStringLiteral("the document"));
}

QJsonArray parseJsonArray(const QByteArray& text) {
    return decodeArray(parseJson(text), QStringLiteral("the document"));
}

// Numbers and booleans are not turned into text. The check matters because toString gives an empty
// string for another type, which would look like real data.
QString decodeString(const QJsonValue& value, const QString& what) {
    if (!value.isString()) {
        wrongType("a string", value, what);
    }
    return value.toString();
}

// Qt reports whole numbers as Double too, so 2 and 2.5 both pass. An integer too large for a
// double to hold exactly is rounded here; decodeInt keeps it.
double decodeDouble(const QJsonValue& value, const QString& what) {
    if (!value.isDouble()) {
        wrongType("a number", value, what);
    }
    return value.toDouble();
}

qint64 decodeInt(const QJsonValue& value, const QString& what) {
    if (!value.isDouble()) {
        wrongType("a whole number", value, what);
    }
    // toInteger is exact for integers held as such and gives 0 for a double that is fractional,
    // out of range or not finite; comparing back with the double tells those apart from 0.
    const qint64 integer = value.toInteger();
    // For 2.5, integer is 0 and number is 2.5, so they differ and it fails. For 9007199254740993
    // both sides round to the same double, so the check passes and the exact integer is returned.
    const double number = value.toDouble();
    if (static_cast<double>(integer) != number) {
        throw DecodingError(QStringLiteral("Expected a whole number for %1 but found %2.")
                                .arg(what, QString::number(number)));
    }
    return integer;
}

// 0, 1 and "true" are refused, as they are not JSON booleans.
bool decodeBool(const QJsonValue& value, const QString& what) {
    if (!value.isBool()) {
        wrongType("a boolean", value, what);
    }
    return value.toBool();
}

// toArray gives an empty array for another type, so without the check a wrong value would pass for
// an empty list.
QJsonArray decodeArray(const QJsonValue& value, const QString& what) {
    if (!value.isArray()) {
        wrongType("an array", value, what);
    }
    return value.toArray();
}

QJsonObject decodeObject(const QJsonValue& value, const QString& what) {
    if (!value.isObject()) {
        wrongType("an object", value, what);
    }
    return value.toObject();
}

QStringList decodeStringList(const QJsonValue& value, const QString& what) {
    const QJsonArray array = decodeArray(value, what);
    // Wraps the name given by the caller, so a bad element under "tags" is reported as: an element
    // of key "tags".
    const QString elementWhat = QStringLiteral("an element of %1").arg(what);
    QStringList strings;
    strings.reserve(array.size());
    for (const QJsonValue& element : array) {
        // Elements do not go through wrongType, so a null in the list reads "but found null"
        // rather than as a missing value. One bad element fails the whole list; an empty array
        // gives an empty list.
        if (!element.isString()) {
            throw DecodingError(QStringLiteral("Expected a string for %1 but found %2.")
                                    .arg(elementWhat, describe(element)));
        }
        strings.append(element.toString());
    }
    return strings;
}

// Checks presence only; the type is left to the caller.
QJsonValue requireValue(const QJsonObject& object, const QString& key) {
    return presentValue(object, key);
}

bool hasValue(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    return !value.isNull() && !value.isUndefined();
}

// presentValue throws first for an absent or null key, so decodeString is left to judge only the
// type. The other require functions work the same way.
QString requireString(const QJsonObject& object, const QString& key) {
    return decodeString(presentValue(object, key), keyPhrase(key));
}

double requireDouble(const QJsonObject& object, const QString& key) {
    return decodeDouble(presentValue(object, key), keyPhrase(key));
}

qint64 requireInt(const QJsonObject& object, const QString& key) {
    return decodeInt(presentValue(object, key), keyPhrase(key));
}

bool requireBool(const QJsonObject& object, const QString& key) {
    return decodeBool(presentValue(object, key), keyPhrase(key));
}

QJsonArray requireArray(const QJsonObject& object, const QString& key) {
    return decodeArray(presentValue(object, key), keyPhrase(key));
}

QJsonObject requireObject(const QJsonObject& object, const QString& key) {
    return decodeObject(presentValue(object, key), keyPhrase(key));
}

QStringList requireStringList(const QJsonObject& object, const QString& key) {
    return decodeStringList(presentValue(object, key), keyPhrase(key));
}

// An empty string is a value like any other and is returned as such, not as std::nullopt.
std::optional<QString> optionalString(const QJsonObject& object, const QString& key) {
    return optionalField(object, key, decodeString);
}

std::optional<double> optionalDouble(const QJsonObject& object, const QString& key) {
    return optionalField(object, key, decodeDouble);
}

// A present 2.5 throws, as it does in requireInt; only absent or null gives no value.
std::optional<qint64> optionalInt(const QJsonObject& object, const QString& key) {
    return optionalField(object, key, decodeInt);
}

std::optional<bool> optionalBool(const QJsonObject& object, const QString& key) {
    return optionalField(object, key, decodeBool);
}

std::optional<QJsonArray> optionalArray(const QJsonObject& object, const QString& key) {
    return optionalField(object, key, decodeArray);
}

std::optional<QJsonObject> optionalObject(const QJsonObject& object, const QString& key) {
    return optionalField(object, key, decodeObject);
}

// A list with one element that is not a string throws rather than giving no value or a shorter
// list.
std::optional<QStringList> optionalStringList(const QJsonObject& object, const QString& key) {
    return optionalField(object, key, decodeStringList);
}

} // namespace vantora
