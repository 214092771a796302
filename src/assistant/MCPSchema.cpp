/*
 * Assembles the JSON Schema objects that describe a tool's arguments. Fixed members go through
 * jsonObject(), while members that may be absent are added to an Object step by step.
 */
#include "assistant/MCPSchema.h"

namespace vantora {

JSONValue jsonObject(std::initializer_list<std::pair<QString, JSONValue>> members) {
    return JSONValue::object(members);
}

// The names in required are not compared with the keys of properties, so the caller keeps the two
// in step.
JSONValue objectSchema(const QMap<QString, JSONValue>& properties, const QStringList& required) {
    return jsonObject({{"type", "object"},
                       {"properties", JSONValue(properties)},
                       {"required", JSONValue::stringArray(required)},
                       {"additionalProperties", false}});
}

// Without a list no "enum" is written and any string fits; an empty list still writes an empty
// "enum".
JSONValue stringSchema(const QString& description, const std::optional<QStringList>& allowed) {
    JSONValue::Object schema{{"type", "string"}, {"description", description}};
    if (allowed) {
        schema.insert("enum", JSONValue::stringArray(*allowed));
    }
    return JSONValue(std::move(schema));
}

// Each bound is written on its own: a minimum of 0 with no maximum gives "minimum": 0 alone, as
// presence counts and not the value.
JSONValue integerSchema(const QString& description, std::optional<qint64> minimum,
                        std::optional<qint64> maximum) {
    JSONValue::Object schema{{"type", "integer"}, {"description", description}};
    if (minimum) {
        schema.insert("minimum", *minimum);
    }
    if (maximum) {
        schema.insert("maximum", *maximum);
    }
    return JSONValue(std::move(schema));
}

JSONValue booleanSchema(const QString& description) {
    return jsonObject({{"type", "boolean"}, {"description", description}});
}

JSONValue arraySchema(const QString& description) {
    return jsonObject({{"type", "array"},
                       {"items", jsonObject({{"type", "string"}})},
                       {"description", description}});
}

} // namespace vantora
