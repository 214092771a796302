/*
 * Turns rule checks, saved drafts and the rules themselves into the JSON the assistant's tools
 * answer with. The check of several options reuses the object of a single check and adds a number
 * to it. Nothing is validated here: the functions report results their arguments already hold.
 */
#include "assistant/MetadataJSON.h"

#include "assistant/MCPSchema.h"
#include "plan/MetadataTools.h"

namespace vantora::MetadataTools {

namespace {

// Shared by validationJSON and rulesJSON. The text of suggestSubtitlePrompt spells out the same 30
// for a subtitle, so a new limit has to be changed there too.
JSONValue limitsJSON() {
    return jsonObject({{"name", 30}, {"subtitle", 30}, {"keywords", 100}});
}

JSONValue optionalText(const std::optional<QString>& text) {
    return text ? JSONValue(*text) : JSONValue();
}

// Qt writes the hex digits in lower case, so they are raised here. QUuid::fromString reads this
// form back when publish_draft is given the id.
QString uuidText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

JSONValue validationJSON(const MetadataValidation& validation) {
    JSONValue::Array issues;
    for (const MetadataIssue& issue : validation.issues) {
        issues.append(jsonObject({{"field", rawValue(issue.field)},
                                  {"kind", MetadataIssue::rawValue(issue.kind)},
                                  {"snippet", issue.snippet},
                                  {"message", issue.message}}));
    }
    JSONValue::Object counts;
    for (auto it = validation.counts.cbegin(); it != validation.counts.cend(); ++it) {
        counts.insert(rawValue(it.key()), JSONValue(it.value()));
    }
    return jsonObject({{"valid", validation.issues.isEmpty()},
                       {"issues", issues},
                       {"counts", counts},
                       {"limits", limitsJSON()}});
}

JSONValue optionsJSON(const QList<MetadataValidation>& validations) {
    JSONValue::Array options;
    for (qsizetype index = 0; index < validations.size(); ++index) {
        JSONValue::Object option = validationJSON(validations.at(index)).asObject();
        // Counted from 1, as parseOption counts in its error message, so index 0 is reported as
        // option 1.
        option.insert(QStringLiteral("option"), JSONValue(index + 1));
        options.append(option);
    }
    return options;
}

JSONValue draftJSON(const PlanDraft& draft) {
    // Judged from the validation stored with the draft, not from a new check. The issues member
    // below is a count, whereas validationJSON gives the list.
    const bool invalid = !draft.validation.issues.isEmpty();
    return jsonObject(
        {{"draft_id", uuidText(draft.id)},
         {"app_id", draft.appId},
         {"origin", PlanDraft::rawValue(draft.origin)},
         {"locale", draft.locale},
         {"storefront", optionalText(draft.storefront)},
         {"created_at", draft.createdAt.toUTC().toString(Qt::ISODate)},
         {"status", PlanDraft::rawValue(draft.status)},
         {"validation_status", invalid ? "invalid" : "valid"},
         {"issues", JSONValue(draft.validation.issues.size())},
         {"name", optionalText(draft.name)},
         {"subtitle", optionalText(draft.subtitle)},
         {"keywords", optionalText(draft.keywords)},
         {"rationale", draft.rationale},
         {"presentation_id",
          draft.presentationId ? JSONValue(uuidText(*draft.presentationId)) : JSONValue()}});
}

JSONValue rulesJSON() {
    return jsonObject(
        {{"limits", limitsJSON()}, {"rules", JSONValue::stringArray(metadataRulesText())}});
}

} // namespace vantora::MetadataTools
