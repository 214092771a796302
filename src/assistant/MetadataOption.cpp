/*
 * Reads the options an assistant proposes out of a tool call's arguments, and refuses the whole
 * call with a readable message when one of them proposes nothing.
 */
#include "assistant/MetadataOption.h"

#include "assistant/MCPToolError.h"
#include "assistant/ToolArguments.h"
#include "platform/TextForms.h"

namespace vantora::MetadataTools {

namespace {

MetadataOption parseOption(const JSONValue& element, qsizetype position) {
    MetadataOption option;
    option.name = stringArgument(element, QStringLiteral("name"));
    option.subtitle = stringArgument(element, QStringLiteral("subtitle"));
    option.keywords = stringArgument(element, QStringLiteral("keywords"));
    const JSONValue::Object& members = element.asObject();
    const JSONValue why = members.value(QStringLiteral("why"));
    const JSONValue rationale = members.value(QStringLiteral("rationale"));
    // A string under why wins, even an empty one; rationale is read only when why is missing or is
    // not a string.
    option.why =
        TextForms::trimWhitespaceAndNewlines((why.isString() ? why : rationale).asString());
    // One field is enough, so an option may propose just a subtitle.
    if (!option.name && !option.subtitle && !option.keywords) {
        throw MCPToolError(QStringLiteral("Option ") + QString::number(position) +
                           QStringLiteral(" has no name, subtitle or keywords."));
    }
    return option;
}

} // namespace

QList<MetadataOption> parseOptions(const JSONValue& arguments) {
    const JSONValue options = arguments.asObject().value(QStringLiteral("options"));
    if (!options.isArray() || options.asArray().isEmpty()) {
        throw MCPToolError(
            QStringLiteral("Give options: a list of {name, subtitle, keywords, why}."));
    }
    QList<MetadataOption> parsed;
    for (const JSONValue& element : options.asArray()) {
        // The list grows by one per element, so its size plus 1 is the position counted from 1:
        // with two options parsed, a failure names Option 3.
        parsed.append(parseOption(element, parsed.size() + 1));
    }
    return parsed;
}

} // namespace vantora::MetadataTools
