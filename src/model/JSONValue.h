#pragma once

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "platform/JsonWriter.h"

namespace vantora {

// One free-form JSON value with value semantics. Numbers are always doubles, so integers
// beyond 2^53 lose precision when read. Arrays and objects are shared between copies and never
// changed in place: to change one, take its payload, edit it and build a new value.
class JSONValue {
public:
    // The cases, in this order.
    enum class Kind { String, Number, Bool, Null, Array, Object };
    using Array = QList<JSONValue>;
    using Object = QMap<QString, JSONValue>;

    JSONValue(); // null
    JSONValue(std::nullptr_t);
    JSONValue(const QString& text);
    JSONValue(const char* utf8);
    // A single character gives a string of that one character.
    JSONValue(QChar character);
    JSONValue(char character);
    JSONValue(char16_t character);
    JSONValue(char32_t character);
    JSONValue(double number);
    template<std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t> &&
             !std::same_as<T, char32_t> && !std::same_as<T, wchar_t> && !std::same_as<T, char8_t>)
        JSONValue(T integer)
        : JSONValue(static_cast<double>(integer)) {}
    // A template so that pointers do not silently become booleans.
    template<std::same_as<bool> T>
    JSONValue(T boolean)
        : m_value(std::in_place_index<2>, boolean) {}
    JSONValue(Array elements);
    JSONValue(Object members);

    static JSONValue array(std::initializer_list<JSONValue> elements);
    static JSONValue object(std::initializer_list<std::pair<QString, JSONValue>> members);
    // An array of string values in the same order.
    static JSONValue stringArray(const QStringList& texts);

    // Reads one JSON value of any kind; throws DecodingError on text that is not JSON.
    static JSONValue fromJson(const QByteArray& text);
    // Throws DecodingError "Unsupported JSON value" for an undefined QJsonValue.
    static JSONValue fromQJsonValue(const QJsonValue& value);
    QJsonValue toQJsonValue() const;
    // Keys sorted at every level; see JsonWriter::Options for the choices.
    QByteArray toJson(const JsonWriter::Options& options = {}) const;

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isString() const { return kind() == Kind::String; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }

    // The payload of the case; the empty text, 0, false or an empty container for other cases.
    QString asString() const;
    double asNumber() const;
    bool asBool() const;
    const Array& asArray() const;
    const Object& asObject() const;

    // A number's value, or a string's text read as a C-locale number (decimal, hexadecimal,
    // infinity and NaN) when the whole text is a number and does not start with white space.
    std::optional<double> doubleValue() const;
    // doubleValue truncated toward zero; absent when that is not finite or outside 64 bits.
    std::optional<qint64> intValue() const;

    // Same case and equal payloads; numbers compare as doubles, so 0 equals -0.
    friend bool operator==(const JSONValue& a, const JSONValue& b);

private:
    std::variant<QString, double, bool, std::monostate, std::shared_ptr<const Array>,
                 std::shared_ptr<const Object>>
        m_value;
};

// Consistent with equality: -0 and 0 hash alike, objects hash by their sorted members.
size_t qHash(const JSONValue& value, size_t seed = 0);

} // namespace vantora
