/*
 * Holds any JSON value as a variant with one slot per kind and converts it to and from JSON text
 * and Qt's JSON types. Constructors choose the slot, and kind() then steers the recursive
 * conversion, comparison and hashing. Reading goes from text through QJsonValue to this type,
 * while toJson() walks the value straight into a text writer. The accessors answer a wrong kind
 * with an empty or zero value, so code that must tell the cases apart has to check the kind first.
 */
#include "model/JSONValue.h"

#include <algorithm>
#include <vector>

#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonObject>

#include "platform/CNumber.h"
#include "platform/JsonDecode.h"
#include "platform/JsonTextWriter.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

// These are positions in the variant, used both to construct and to look up a slot, so they must
// follow the order of its alternatives.
enum Index : std::size_t {
    StringIndex,
    NumberIndex,
    BoolIndex,
    NullIndex,
    ArrayIndex,
    ObjectIndex
};

// asArray() returns a reference, so its answer for a wrong kind must outlive the call; a static
// one does.
const JSONValue::Array& emptyArray() {
    static const JSONValue::Array empty;
    return empty;
}

const JSONValue::Object& emptyObject() {
    static const JSONValue::Object empty;
    return empty;
}

} // namespace

// The slot is named because a default-constructed variant would hold its first alternative, a
// string.
JSONValue::JSONValue()
    : m_value(std::in_place_index<NullIndex>) {}

// Without this overload, nullptr could be taken for a null const char*, which gives a string.
JSONValue::JSONValue(std::nullptr_t)
    : JSONValue() {}

JSONValue::JSONValue(const QString& text)
    : m_value(std::in_place_index<StringIndex>, text) {}

// A null pointer becomes an empty string value, not a JSON null.
JSONValue::JSONValue(const char* utf8)
    : m_value(std::in_place_index<StringIndex>, QString::fromUtf8(utf8)) {}

JSONValue::JSONValue(QChar character)
    : m_value(std::in_place_index<StringIndex>, QString(character)) {}

// A character is text, not a number: '5' gives "5", not 53. The byte is read as Latin-1, so one
// byte of a longer UTF-8 sequence does not give the character it belongs to.
JSONValue::JSONValue(char character)
    : m_value(std::in_place_index<StringIndex>, QString(QLatin1Char(character))) {}

JSONValue::JSONValue(char16_t character)
    : m_value(std::in_place_index<StringIndex>, QString(QChar(character))) {}

// A character above U+FFFF takes two UTF-16 units, so U+1F600 gives a string of length 2, which
// the char16_t overload could not build from one unit.
JSONValue::JSONValue(char32_t character)
    : m_value(std::in_place_index<StringIndex>, QString::fromUcs4(&character, 1)) {}

JSONValue::JSONValue(double number)
    : m_value(std::in_place_index<NumberIndex>, number) {}

// The elements are moved into shared, constant storage, so copying a JSONValue copies a pointer
// and no copy can change another's elements.
JSONValue::JSONValue(Array elements)
    : m_value(std::in_place_index<ArrayIndex>, std::make_shared<const Array>(std::move(elements))) {
}

JSONValue::JSONValue(Object members)
    : m_value(std::in_place_index<ObjectIndex>,
              std::make_shared<const Object>(std::move(members))) {}

JSONValue JSONValue::array(std::initializer_list<JSONValue> elements) {
    return JSONValue(Array(elements));
}

// A repeated key keeps its last value: {"a", 1}, {"a", 2} gives an object with "a" as 2.
JSONValue JSONValue::object(std::initializer_list<std::pair<QString, JSONValue>> members) {
    Object map;
    for (const auto& [key, value] : members) {
        map.insert(key, value);
    }
    return JSONValue(std::move(map));
}

JSONValue JSONValue::stringArray(const QStringList& texts) {
    Array elements;
    elements.reserve(texts.size());
    for (const QString& text : texts) {
        elements.append(JSONValue(text));
    }
    return JSONValue(std::move(elements));
}

JSONValue JSONValue::fromJson(const QByteArray& text) {
    return fromQJsonValue(parseJson(text));
}

JSONValue JSONValue::fromQJsonValue(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return JSONValue();
    case QJsonValue::Bool:
        return JSONValue(value.toBool());
    // Whole numbers become doubles as well, so above 2^53 neighbours can merge: 9007199254740993
    // is held as 9007199254740992.
    case QJsonValue::Double:
        return JSONValue(value.toDouble());
    case QJsonValue::String:
        return JSONValue(value.toString());
    case QJsonValue::Array: {
        const QJsonArray source = value.toArray();
        Array elements;
        elements.reserve(source.size());
        for (const QJsonValue& element : source) {
            elements.append(fromQJsonValue(element));
        }
        return JSONValue(std::move(elements));
    }
    case QJsonValue::Object: {
        const QJsonObject source = value.toObject();
        Object members;
        for (auto it = source.begin(); it != source.end(); ++it) {
            members.insert(it.key(), fromQJsonValue(it.value()));
        }
        return JSONValue(std::move(members));
    }
    // Undefined is Qt's mark for a value that is not there, such as a missing key. It is refused
    // instead of being read as null, which would hide the difference.
    case QJsonValue::Undefined:
        break;
    }
    throw DecodingError(QStringLiteral("Unsupported JSON value"));
}

QJsonValue JSONValue::toQJsonValue() const {
    switch (kind()) {
    case Kind::String:
        return asString();
    case Kind::Number:
        return asNumber();
    case Kind::Bool:
        return asBool();
    // Null shares the return after the switch.
    case Kind::Null:
        break;
    case Kind::Array: {
        QJsonArray array;
        for (const JSONValue& element : asArray()) {
            array.append(element.toQJsonValue());
        }
        return array;
    }
    case Kind::Object: {
        QJsonObject object;
        const Object& members = asObject();
        for (auto it = members.begin(); it != members.end(); ++it) {
            object.insert(it.key(), it.value().toQJsonValue());
        }
        return object;
    }
    }
    return QJsonValue(QJsonValue::Null);
}

namespace {

bool hasSurrogate(const QString& key) {
    return std::any_of(key.cbegin(), key.cend(), [](QChar unit) { return unit.isSurrogate(); });
}

// Writes the value as JsonWriter writes its QJsonValue, without building that value first.
void writeValue(const JSONValue& value, JsonTextWriter& text) {
    switch (value.kind()) {
    case JSONValue::Kind::String:
        text.string(value.asString());
        return;
    case JSONValue::Kind::Number:
        text.number(value.asNumber());
        return;
    case JSONValue::Kind::Bool:
        text.boolean(value.asBool());
        return;
    case JSONValue::Kind::Null:
        text.null();
        return;
    case JSONValue::Kind::Array:
        text.openArray();
        for (const JSONValue& element : value.asArray()) {
            writeValue(element, text);
        }
        text.closeArray();
        return;
    case JSONValue::Kind::Object: {
        // The map's own order compares UTF-16 units, which differs from code-point order only
        // where a key holds a character above U+FFFF.
        const JSONValue::Object& members = value.asObject();
        if (std::none_of(members.keyBegin(), members.keyEnd(), hasSurrogate)) {
            text.openObject();
            for (auto it = members.cbegin(); it != members.cend(); ++it) {
                // writeValue() writes exactly one value whatever the kind, so each key is paired
                // with one value.
                text.key(it.key());
                writeValue(it.value(), text);
            }
            text.closeObject();
            return;
        }
        // U+FFFD and U+1F600 show the difference: by units, the second sorts first because it
        // begins with D83D, but by code points U+FFFD does. Iterators are sorted instead of
        // members, so no key or value is copied; they stay valid because the map is constant.
        std::vector<JSONValue::Object::const_iterator> order;
        order.reserve(size_t(members.size()));
        for (auto it = members.cbegin(); it != members.cend(); ++it) {
            order.push_back(it);
        }
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
            return TextForms::codePointLess(a.key(), b.key());
        });
        text.openObject();
        for (const auto& member : order) {
            text.key(member.key());
            writeValue(member.value(), text);
        }
        text.closeObject();
        return;
    }
    }
}

} // namespace

QByteArray JSONValue::toJson(const JsonWriter::Options& options) const {
    JsonTextWriter text(options);
    writeValue(*this, text);
    return text.take();
}

QString JSONValue::asString() const {
    const QString* text = std::get_if<StringIndex>(&m_value);
    return text ? *text : QString();
}

// Text is not converted here: "12" gives 0, while doubleValue() parses it.
double JSONValue::asNumber() const {
    const double* number = std::get_if<NumberIndex>(&m_value);
    return number ? *number : 0.0;
}

bool JSONValue::asBool() const {
    const bool* boolean = std::get_if<BoolIndex>(&m_value);
    return boolean && *boolean;
}

// The first star follows the pointer into the variant, the second the shared storage. Use the
// reference only while this value or a copy of it keeps that storage alive.
const JSONValue::Array& JSONValue::asArray() const {
    const auto* array = std::get_if<ArrayIndex>(&m_value);
    return array ? **array : emptyArray();
}

const JSONValue::Object& JSONValue::asObject() const {
    const auto* object = std::get_if<ObjectIndex>(&m_value);
    return object ? **object : emptyObject();
}

// Accepts a number or text that holds one. A boolean is not counted as 0 or 1 but gives no value,
// as do null, arrays and objects.
std::optional<double> JSONValue::doubleValue() const {
    if (isNumber()) {
        return asNumber();
    }
    if (isString()) {
        return CNumber::parse(asString());
    }
    return std::nullopt;
}

// Goes through doubleValue(), so numeric text is accepted here too, and a large whole number has
// the precision of a double before it is truncated.
std::optional<qint64> JSONValue::intValue() const {
    const std::optional<double> number = doubleValue();
    if (!number) {
        return std::nullopt;
    }
    return CNumber::truncated(*number);
}

// Kinds are compared first and nothing is converted, so the number 1 and the text "1" differ even
// though doubleValue() can read both.
bool operator==(const JSONValue& a, const JSONValue& b) {
    if (a.kind() != b.kind()) {
        return false;
    }
    switch (a.kind()) {
    case JSONValue::Kind::String:
        return a.asString() == b.asString();
    case JSONValue::Kind::Number:
        // Plain double comparison: -0 equals +0, and NaN does not equal itself.
        return a.asNumber() == b.asNumber();
    case JSONValue::Kind::Bool:
        return a.asBool() == b.asBool();
    case JSONValue::Kind::Null:
        return true;
    case JSONValue::Kind::Array:
        return a.asArray() == b.asArray();
    case JSONValue::Kind::Object:
        return a.asObject() == b.asObject();
    }
    return false;
}

// Values that compare equal must hash alike, so a change to operator== has to be matched here. The
// kind is mixed in to separate values such as an empty string, an empty array and null.
size_t qHash(const JSONValue& value, size_t seed) {
    const int kind = static_cast<int>(value.kind());
    switch (value.kind()) {
    case JSONValue::Kind::String:
        return qHashMulti(seed, kind, value.asString());
    case JSONValue::Kind::Number:
        // Adding 0.0 turns -0 into +0 so that the two equal values hash alike.
        return qHashMulti(seed, kind, value.asNumber() + 0.0);
    case JSONValue::Kind::Bool:
        return qHashMulti(seed, kind, value.asBool());
    case JSONValue::Kind::Null:
        break;
    case JSONValue::Kind::Array:
        seed = qHashMulti(seed, kind);
        // Each element's hash starts from the result so far, so order counts: [1, 2] and [2, 1]
        // are mixed differently.
        for (const JSONValue& element : value.asArray()) {
            seed = qHashMulti(seed, element);
        }
        return seed;
    case JSONValue::Kind::Object: {
        seed = qHashMulti(seed, kind);
        const JSONValue::Object& members = value.asObject();
        // The map iterates in key order, so equal objects hash alike however their members were
        // inserted.
        for (auto it = members.begin(); it != members.end(); ++it) {
            seed = qHashMulti(seed, it.key(), it.value());
        }
        return seed;
    }
    }
    // Null has no content to add, so its kind alone makes the hash.
    return qHashMulti(seed, kind);
}

} // namespace vantora
