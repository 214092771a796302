/*
 * Works out what a proposed subtitle would change on an app's listing. The subtitle is read first,
 * then the app, storefront and locale are resolved, and the plan is exported around that subtitle.
 * From the plan come the rule check and the searches covered before and after, with the live
 * fields as the baseline. The result carries the target, plan and validation beside the finished
 * answer, so a caller that goes on to apply the subtitle need not compute them again.
 */
#include "assistant/SubtitlePreview.h"

#include "assistant/AppDataSource.h"
#include "assistant/MCPSchema.h"
#include "assistant/MCPToolError.h"
#include "assistant/MetadataJSON.h"
#include "plan/LocaleChange.h"
#include "plan/MetadataTools.h"
#include "plan/SubtitleDiagnosis.h"
#include "platform/Graphemes.h"
#include "platform/TextForms.h"

namespace vantora::MetadataTools {

namespace {

// A search's key: the text before " · ", without surrounding spaces or tabs, lower-cased.
QString previewKey(const QString& search) {
    // A search without the separator is kept whole, since section 0 is then the full text. "Pizza
    // · Rome" gives "pizza".
    return TextForms::trimSpacesAndTabs(search.section(QStringLiteral(" \u00b7 "), 0, 0)).toLower();
}

} // namespace

QCoro::Task<SubtitlePreview> subtitlePreview(JSONValue arguments, AppDataSource* data) {
    const JSONValue given = arguments.asObject().value(QStringLiteral("subtitle"));
    const QString subtitle =
        given.isString() ? TextForms::trimWhitespaceAndNewlines(given.asString()) : QString();
    if (subtitle.isEmpty()) {
        throw MCPToolError(QStringLiteral("Give the subtitle."));
    }
    auto resolving = resolveTarget(arguments, data);
    const Target target = co_await std::move(resolving);
    auto exporting = data->planExport(target.app.id, target.storefront, subtitle);
    const PlanExport plan = co_await std::move(exporting);

    // The plan's live fields count only when they belong to the target's locale. If the plan read
    // en-US and the target is pt-BR, the fields current in pt-BR are the baseline instead, so two
    // languages are not compared.
    const bool liveHere = plan.live && plan.live->locale == target.locale;
    const QString liveSubtitle = liveHere ? plan.live->subtitle : target.current.subtitle;
    const QString liveKeywords = liveHere ? plan.live->keywords : target.current.keywords;

    LocaleChange change;
    change.locale = target.locale;
    change.planLocale = target.locale;
    if (subtitle != liveSubtitle) {
        change.subtitle = subtitle;
    }
    const QString keywordField = TextForms::trimWhitespaceAndNewlines(plan.plan.keywordField);
    // An empty rebuilt field is not entered as a change, so it does not read as a wish to clear
    // the live keywords. A field equal to the live one stays unset as well.
    if (keywordField != liveKeywords && !keywordField.isEmpty()) {
        change.keywords = keywordField;
    }
    const MetadataValidation validation = validateMetadata(
        change, target.current.name, target.current.subtitle, target.current.keywords);

    QStringList keys;
    for (const PlanExport::Keyword& keyword : plan.keywords) {
        keys.append(previewKey(keyword.search));
    }
    const SubtitleAdvisor::Preview coverage = SubtitleAdvisor::previewRecords(
        keys, plan.plan.title, liveSubtitle, liveKeywords, subtitle, plan.plan.keywordField);

    const JSONValue body = jsonObject(
        {{"app_id", target.app.id},
         {"storefront", target.storefront},
         {"locale", target.locale},
         {"title", plan.plan.title},
         {"subtitle", subtitle},
         {"subtitle_length", JSONValue(Graphemes::count(subtitle))},
         {"keyword_field", plan.plan.keywordField},
         {"keyword_field_length", JSONValue(plan.plan.keywordFieldLength)},
         {"live", jsonObject({{"subtitle", liveSubtitle}, {"keyword_field", liveKeywords}})},
         {"searches_covered", JSONValue(coverage.coveredAfter.size())},
         {"searches_covered_today", JSONValue(coverage.coveredBeforeCount)},
         {"gained", JSONValue::stringArray(coverage.gained)},
         {"lost", JSONValue::stringArray(coverage.lost)},
         {"validation", validationJSON(validation)}});
    SubtitlePreview preview{target, subtitle, plan, validation, body};
    co_return preview;
}

} // namespace vantora::MetadataTools
