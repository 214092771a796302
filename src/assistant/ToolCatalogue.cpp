/*
 * Defines the tools an assistant can call and the work behind them. The table makes a tool from
 * its name, schema and worker function, and leaves it out when a service it depends on is absent.
 * A call then runs the worker, which typically resolves the app and storefront from the arguments,
 * asks the data source, draft store or log, and answers with snake_case JSON. Changes stay inside
 * Vantora here: drafts are saved and windows opened, while writing to App Store Connect is left to
 * the publish tool.
 */
#include "assistant/ToolCatalogue.h"

#include <functional>

#include "assistant/AnalysisAccess.h"
#include "assistant/AppDataSource.h"
#include "assistant/MCPToolError.h"
#include "assistant/MCPSchema.h"
#include "assistant/MetadataJSON.h"
#include "assistant/MetadataOption.h"
#include "assistant/MetadataToolsTarget.h"
#include "assistant/PublishDraftTool.h"
#include "assistant/SubtitlePreview.h"
#include "assistant/ToolArguments.h"
#include "connect/PublishLogEntry.h"
#include "plan/MetadataTools.h"
#include "platform/Clock.h"
#include "publish/DraftStore.h"
#include "publish/PlanExport.h"
#include "publish/PublishLogStore.h"
#include "publish/ReviewRequest.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

// The most history entries one answer carries, so a call cannot ask for the whole log at once.
constexpr qint64 historyLimit = 200;

// Takes no input, but keeps the unused parameter because the workers share one function type. Both
// parameters are passed by value: a coroutine stores such copies in its own frame, whereas a
// reference could dangle once the coroutine is suspended.
QCoro::Task<JSONValue> listApps(ToolServices services, JSONValue) {
    JSONValue::Array rows;
    for (const MCPAppSummary& app : services.data.appSummaries()) {
        rows.append(
            jsonObject({{"app_id", app.id},
                        {"name", app.name},
                        {"storefront", app.storefront},
                        {"analyzed_storefronts", JSONValue::stringArray(app.analyzedStorefronts)},
                        {"connected_to_app_store_connect", app.connected},
                        {"primary_locale", app.primaryLocale},
                        {"live_locales", JSONValue::stringArray(app.liveLocales)},
                        {"pending_drafts", JSONValue(services.drafts.pending(app.id).size())}}));
    }
    co_return jsonObject({{"apps", rows}});
}

QCoro::Task<JSONValue> keywordRankings(ToolServices services, JSONValue arguments) {
    const MCPAppSummary app = resolveApp(arguments, services.data.appSummaries());
    const QString storefront = resolveStorefront(arguments, app);
    // A missing or blank search is passed on as none, which asks for the tracked searches in
    // general instead of a single one.
    const std::optional<QString> search = stringArgument(arguments, QStringLiteral("search"));
    co_return services.data.rankings(app.id, storefront, search);
}

// The app id and storefront that the plan tools look up by, kept together so that both come from
// one resolution of the arguments.
struct PlanTarget {
    QString appId;
    QString storefront;
};

// The app comes first because it supplies the storefront when the arguments name neither a
// storefront nor a locale. This is a plain function that finishes before it returns, so it can
// take the arguments by reference. Its errors surface through the calling coroutine.
PlanTarget planTarget(ToolServices services, const JSONValue& arguments) {
    const MCPAppSummary app = resolveApp(arguments, services.data.appSummaries());
    return {app.id, resolveStorefront(arguments, app)};
}

// A score, or null when unknown.
JSONValue scoreValue(const std::optional<qint64>& score) {
    // Tests whether a score is present, not its value, so a known score of 0 is answered as 0 and
    // not as null.
    return score ? JSONValue(*score) : JSONValue();
}

// The search as the Plan document writes it, built directly: a run holds thousands, and going
// through Qt's JSON and renaming its keys took as long as the rest of the answer.
JSONValue keywordValue(const PlanExport::Keyword& keyword) {
    // The keys are made once and shared by later calls, which saves building nine strings for each
    // of thousands of searches. They are written in their final form because this path skips the
    // snake_case renaming; a new key has to be spelled that way by hand.
    static const QString search = QStringLiteral("search");
    static const QString fit = QStringLiteral("fit");
    static const QString popularity = QStringLiteral("popularity");
    static const QString difficulty = QStringLiteral("difficulty");
    static const QString chance = QStringLiteral("chance");
    static const QString rank = QStringLiteral("rank");
    static const QString placement = QStringLiteral("placement");
    static const QString kind = QStringLiteral("kind");
    static const QString ticked = QStringLiteral("ticked");
    JSONValue::Object members;
    members.insert(search, keyword.search);
    members.insert(fit, keyword.fit);
    members.insert(popularity, scoreValue(keyword.popularity));
    members.insert(difficulty, scoreValue(keyword.difficulty));
    members.insert(chance, scoreValue(keyword.chance));
    members.insert(rank, scoreValue(keyword.rank));
    members.insert(placement, keyword.placement);
    members.insert(kind, keyword.kind);
    members.insert(ticked, keyword.ticked);
    return JSONValue(std::move(members));
}

// Answers with the judged searches and the state of their analysis. The searches are converted one
// by one through keywordValue, while the small app and analysis records take the general encoder,
// where the cost of renaming keys does not matter.
QCoro::Task<JSONValue> judgedKeywords(ToolServices services, JSONValue arguments) {
    const PlanTarget target = planTarget(services, arguments);
    // The wait comes before the export so that scores found meanwhile are part of the exported
    // searches. Its result is passed on as still_looking_up, which lets the assistant tell a null
    // score that may yet arrive from one that is simply unknown.
    auto waiting = services.data.awaitScores(target.appId, target.storefront);
    const bool stillLookingUp = co_await std::move(waiting);
    auto exporting = services.data.searchesExport(target.appId, target.storefront);
    const PlanExport document = co_await std::move(exporting);
    JSONValue::Array keywords;
    keywords.reserve(document.keywords.size());
    for (const PlanExport::Keyword& keyword : document.keywords) {
        keywords.append(keywordValue(keyword));
    }
    // Encoded first because judged_at is read below by its snake_case name; the record's own key
    // is renamed by the encoder.
    const JSONValue analysis = encodeAsJSONValue(document.analysis.toJson());
    // The analysis was tested when the tool was made, but this runs later, at the time of the
    // call. It is therefore tested again before use, and the status is null when there is none.
    const JSONValue status = services.data.analysis()
                                 ? services.data.analysis()->analysisStatus(target.appId)
                                 : JSONValue();
    co_return jsonObject({{"schema_version", JSONValue(document.schemaVersion)},
                          {"app", encodeAsJSONValue(document.app.toJson())},
                          {"storefront", document.storefront},
                          {"judged_at", analysis.asObject().value("judged_at")},
                          {"analysis", status},
                          {"still_looking_up", stillLookingUp},
                          {"keywords", keywords}});
}

// Shares the wait and the export with metadataContext but returns the document alone. The result
// of the wait is dropped, so this answer does not say whether scores are still being looked up;
// the keywords and metadata context tools do.
QCoro::Task<JSONValue> plan(ToolServices services, JSONValue arguments) {
    const PlanTarget target = planTarget(services, arguments);
    auto waiting = services.data.awaitScores(target.appId, target.storefront);
    co_await std::move(waiting);
    auto exporting = services.data.planExport(target.appId, target.storefront);
    const PlanExport document = co_await std::move(exporting);
    co_return encodeAsJSONValue(document.toJson());
}

QCoro::Task<JSONValue> exportPlan(ToolServices services, JSONValue arguments) {
    const std::optional<QString> format = stringArgument(arguments, QStringLiteral("format"));
    // The format is optional and its letter case is ignored, so "JSON" passes and "csv" is refused
    // before any plan work starts. A blank or non-text format reads as absent and gives JSON too.
    if (format && format->toLower() != QLatin1String("json")) {
        throw MCPToolError(QStringLiteral("Only format json is supported."));
    }
    // Reuses the worker of get_plan, so both tools answer with the same document for the same
    // arguments. The format has to be read before this line, because the arguments are moved away
    // here.
    auto planning = plan(services, std::move(arguments));
    co_return co_await std::move(planning);
}

QCoro::Task<JSONValue> findKeywords(ToolServices services, JSONValue arguments) {
    const PlanTarget target = planTarget(services, arguments);
    // Answers with what starting the run returns and awaits nothing. The assistant follows the
    // progress through the analysis status in the keywords answer.
    co_return services.data.runFindKeywords(target.appId, target.storefront);
}

// Any whole number picks the nearest period, so bounding it changes no answer.
qint64 daysArgument(const JSONValue& arguments, qint64 fallback) {
    // Out-of-range values are pulled in rather than refused: 400 becomes 365 and -3 becomes 1. The
    // fallback has to lie in the same range, as the 7 and 28 passed below do.
    return intArgument(arguments, QStringLiteral("days"), fallback, 1, 365);
}

// Works on the whole app: a storefront argument is not read, and the time span is the one choice
// besides the app.
QCoro::Task<JSONValue> performance(ToolServices services, JSONValue arguments) {
    const MCPAppSummary app = resolveApp(arguments, services.data.appSummaries());
    co_return services.data.performance(app.id, daysArgument(arguments, 7));
}

QCoro::Task<JSONValue> revenue(ToolServices services, JSONValue arguments) {
    const MCPAppSummary app = resolveApp(arguments, services.data.appSummaries());
    co_return services.data.revenue(app.id, daysArgument(arguments, 28));
}

QCoro::Task<JSONValue> changeImpact(ToolServices services, JSONValue arguments) {
    const MCPAppSummary app = resolveApp(arguments, services.data.appSummaries());
    const QString storefront = resolveStorefront(arguments, app);
    // The publish log is handed over as well, so the data source can take Vantora's own writes
    // into account when it looks for listing changes.
    co_return services.data.listingChanges(app.id, storefront, services.log);
}

QCoro::Task<JSONValue> competitors(ToolServices services, JSONValue arguments) {
    const MCPAppSummary app = resolveApp(arguments, services.data.appSummaries());
    const QString storefront = resolveStorefront(arguments, app);
    co_return services.data.competitors(app.id, storefront);
}

QCoro::Task<JSONValue> publishHistory(ToolServices services, JSONValue arguments) {
    // Stays empty when no app is given, which asks the log for entries of every app. An app that
    // is given but matches nothing still throws, so a mistyped name does not widen the answer to
    // the other apps.
    std::optional<QString> appId;
    if (stringArgument(arguments, QStringLiteral("app"))) {
        appId = resolveApp(arguments, services.data.appSummaries()).id;
    }
    // A limit of 500 is cut to 200, and a missing one gives 20. The upper bound is the constant
    // that the tool's schema also declares, so the two cannot drift apart.
    const qint64 limit = intArgument(arguments, QStringLiteral("limit"), 20, 0, historyLimit);
    JSONValue::Array entries;
    for (const PublishLogEntry& entry : services.log.entries(appId, limit)) {
        entries.append(encodeAsJSONValue(entry.toJson()));
    }
    co_return jsonObject({{"entries", entries}});
}

QCoro::Task<JSONValue> listDrafts(ToolServices services, JSONValue arguments) {
    std::optional<QString> appId;
    if (stringArgument(arguments, QStringLiteral("app"))) {
        appId = resolveApp(arguments, services.data.appSummaries()).id;
    }
    JSONValue::Array drafts;
    // The app filter works as in publishHistory: without an app, the pending drafts of all apps
    // are listed.
    for (const PlanDraft& draft : services.drafts.pending(appId)) {
        drafts.append(MetadataTools::draftJSON(draft));
    }
    co_return jsonObject({{"drafts", drafts}});
}

// Keeps the text exactly as sent, unlike stringArgument, which trims it and drops blanks. The rule
// check must see stray spaces and tell an empty field from one that was left out.
std::optional<QString> textMember(const JSONValue& arguments, const char* key) {
    const JSONValue value = arguments.asObject().value(QString::fromLatin1(key));
    return value.isString() ? std::optional(value.asString()) : std::nullopt;
}

// Runs in one of two modes. Without "options" it checks a single set of fields on its own; with
// it, it checks a list and reports each result in order. Broken rules are part of the answer and
// not an error, in contrast to presentOptions and applySubtitle, which throw on them.
QCoro::Task<JSONValue> validateMetadata(ToolServices services, JSONValue arguments) {
    // The presence of the key decides, not its content, so an options member of the wrong type
    // goes to parseOptions and not to the single-set check.
    if (!arguments.asObject().contains(QStringLiteral("options"))) {
        co_return MetadataTools::validationJSON(MetadataTools::validateFields(
            textMember(arguments, "name"), textMember(arguments, "subtitle"),
            textMember(arguments, "keywords")));
    }
    const QList<MetadataTools::MetadataOption> options = MetadataTools::parseOptions(arguments);
    // Stays empty when no app is named. The options are then checked by themselves; with a target
    // they are checked against the live fields that they leave unchanged.
    std::optional<MetadataTools::Target> target;
    if (stringArgument(arguments, QStringLiteral("app"))) {
        auto resolving = MetadataTools::resolveTarget(arguments, &services.data);
        target = co_await std::move(resolving);
    }
    QList<MetadataValidation> validations;
    bool valid = true;
    for (const MetadataTools::MetadataOption& option : options) {
        validations.append(
            target ? MetadataTools::checkAgainst(*target, option.name, option.subtitle,
                                                 option.keywords)
                   : MetadataTools::validateFields(option.name, option.subtitle, option.keywords));
        // One option with issues makes the overall answer invalid, but the loop goes on, so the
        // later options are still checked. Of three options where the second fails, three
        // validations come back and valid is false.
        valid = valid && validations.last().issues.isEmpty();
    }
    co_return jsonObject({{"valid", valid}, {"options", MetadataTools::optionsJSON(validations)}});
}

// Extends the plan document with what writing metadata needs: the rules, the pending drafts and
// whether scores are still being looked up. It waits for scores before the export, as the other
// plan tools do, so the document has those found in the meantime.
QCoro::Task<JSONValue> metadataContext(ToolServices services, JSONValue arguments) {
    const PlanTarget target = planTarget(services, arguments);
    auto waiting = services.data.awaitScores(target.appId, target.storefront);
    const bool stillLookingUp = co_await std::move(waiting);
    auto exporting = services.data.planExport(target.appId, target.storefront);
    const PlanExport document = co_await std::move(exporting);
    const JSONValue encoded = encodeAsJSONValue(document.toJson());
    // The encoder answers null for a record it cannot write. There is then no object to extend,
    // and null is passed on.
    if (!encoded.isObject()) {
        co_return JSONValue();
    }
    JSONValue::Object answer = encoded.asObject();
    // The locale is echoed as the assistant gave it, so the answer names the locale being written
    // for and not just the storefront that was picked from it.
    if (const std::optional<QString> locale = stringArgument(arguments, QStringLiteral("locale"))) {
        answer.insert(QStringLiteral("locale"), *locale);
    }
    JSONValue::Array drafts;
    // Narrowed to the app but not to the storefront or locale, so drafts for the app's other
    // locales are listed too.
    for (const PlanDraft& draft : services.drafts.pending(target.appId)) {
        drafts.append(MetadataTools::draftJSON(draft));
    }
    // These members are added after the key renaming, so their names have to be written in
    // snake_case here.
    answer.insert(QStringLiteral("still_looking_up"), stillLookingUp);
    answer.insert(QStringLiteral("rules"), MetadataTools::rulesJSON());
    answer.insert(QStringLiteral("pending_drafts"), drafts);
    co_return JSONValue(answer);
}

// Saves one set of fields as a pending draft. The target is resolved first, since the draft is
// tied to its locale and the check needs its live fields. Broken rules do not stop the save: the
// validation is stored with the draft and returned, and the note tells the assistant that it
// cannot be published yet.
QCoro::Task<JSONValue> proposeDraft(ToolServices services, JSONValue arguments) {
    auto resolving = MetadataTools::resolveTarget(arguments, &services.data);
    const MetadataTools::Target target = co_await std::move(resolving);
    const std::optional<QString> name = stringArgument(arguments, QStringLiteral("name"));
    const std::optional<QString> subtitle = stringArgument(arguments, QStringLiteral("subtitle"));
    const std::optional<QString> keywords = stringArgument(arguments, QStringLiteral("keywords"));
    // Blank members were already read as none, so three empty strings are refused as well, and a
    // rationale alone does not make a draft. One field is enough; the others stay none, meaning
    // that they are not part of the proposal.
    if (!name && !subtitle && !keywords) {
        throw MCPToolError(QStringLiteral("Give at least one of name, subtitle and keywords."));
    }
    const MetadataValidation validation =
        MetadataTools::checkAgainst(target, name, subtitle, keywords);
    // The rationale is optional. A missing or non-text one becomes an empty string and does not
    // fail the call.
    const JSONValue rationale = arguments.asObject().value(QStringLiteral("rationale"));
    const PlanDraft draft =
        PlanDraft::create(target.app.id, target.storefront, target.locale, name, subtitle, keywords,
                          TextForms::trimWhitespaceAndNewlines(
                              rationale.isString() ? rationale.asString() : QString()),
                          PlanDraft::Origin::mcp, validation, Clock::current().now());
    bool saved = false;
    // The store's own refusal is turned into a tool error, so the assistant gets its message as
    // the answer. This is separate from the false result below, where the draft was accepted but
    // not written.
    try {
        saved = services.drafts.add(draft);
    } catch (const InvalidDraftError& error) {
        throw MCPToolError(error.message());
    }
    if (!saved) {
        // The draft is kept in memory and written with the next save; the assistant must not
        // tell the user it is on disk.
        throw MCPToolError(
            QStringLiteral("The draft could not be saved: %1 Vantora keeps it while it is open "
                           "and saves it as soon as saving works again. Nothing was written to "
                           "App Store Connect.")
                .arg(services.drafts.saveError().value_or(QString())));
    }
    // Chooses the note and nothing else; the draft is already saved by now. The issues themselves
    // are in the validation member.
    const bool valid = validation.issues.isEmpty();
    co_return jsonObject(
        {{"draft_id", draft.id.toString(QUuid::WithoutBraces).toUpper()},
         {"locale", target.locale},
         {"saved", true},
         {"validation", MetadataTools::validationJSON(validation)},
         {"note", valid ? "Saved in Vantora as a pending draft. Nothing was written to App Store "
                          "Connect."
                        : "Saved, but it breaks the rules above, so it cannot be published until "
                          "it is fixed. Nothing was written to App Store Connect."}});
}

// Hands back the prepared body as it is. Because applySubtitle goes through the same
// subtitlePreview call, what the user agreed to and what is applied are worked out by the same
// steps.
QCoro::Task<JSONValue> previewSubtitle(ToolServices services, JSONValue arguments) {
    auto previewing = MetadataTools::subtitlePreview(std::move(arguments), &services.data);
    const MetadataTools::SubtitlePreview preview = co_await std::move(previewing);
    co_return preview.body;
}

// Computes the preview afresh instead of relying on an earlier preview_subtitle call, because the
// plan or the live fields may have changed in between. If the rules hold, it records the subtitle
// on the Plan and then opens the review window with both fields filled in.
QCoro::Task<JSONValue> applySubtitle(ToolServices services, JSONValue arguments) {
    auto previewing = MetadataTools::subtitlePreview(std::move(arguments), &services.data);
    const MetadataTools::SubtitlePreview preview = co_await std::move(previewing);
    JSONValue::Object answer = preview.body.asObject();
    // Must come before anything is recorded or opened, since the message promises that nothing was
    // applied. The full preview travels with the error, so the assistant can see which rule broke
    // without another call.
    if (!preview.validation.issues.isEmpty()) {
        answer.insert(QStringLiteral("status_code"), "invalid_subtitle");
        throw MCPToolError(QStringLiteral("Nothing was applied: the subtitle or its keyword field "
                                          "breaks the rules. Fix it with preview_subtitle and ask "
                                          "the user again."),
                           JSONValue(answer));
    }
    const MetadataTools::Target& target = preview.target;
    services.data.recordAppliedSubtitle(target.app.id, target.storefront, preview.subtitle);
    // Carries both fields even when one equals the live text, unlike the change checked in the
    // preview, which leaves equal fields unset. The review thus opens with the complete pair. The
    // keyword field is the one built around this subtitle, so the two must be passed on together.
    LocaleChange change;
    change.locale = target.locale;
    change.planLocale = target.locale;
    change.subtitle = preview.subtitle;
    change.keywords = preview.plan.plan.keywordField;
    ReviewRequest request;
    request.id = QUuid::createUuid();
    request.appId = target.app.id;
    request.source = PublishSource::mcp;
    request.planChange = change;
    request.storefront = target.storefront;
    // Opens the review and nothing more. The write waits for the user to confirm there, which is
    // why the answer's status says applied in Vantora and not published.
    services.openReview(request);
    answer.insert(QStringLiteral("status"), "applied_in_vantora");
    answer.insert(QStringLiteral("message"),
                  "Applied on the Plan in Vantora, and Review and Publish is open with the "
                  "subtitle and keyword field filled in. Tell the user to check it there and click "
                  "Write to App Store Connect. Nothing was written to App Store Connect.");
    co_return JSONValue(answer);
}

// Shared by the preview and apply tools, which read the same arguments through subtitlePreview.
// The callers supply the wording for the subtitle, and the app and subtitle are required in both.
JSONValue subtitleSchema(const char* subtitle, bool withWhy) {
    QMap<QString, JSONValue> properties = {
        {"app", appArgumentSchema()},
        {"storefront", storefrontArgumentSchema()},
        {"locale", stringSchema("The App Store Connect locale, such as en-US. Defaults to the "
                                "locale the storefront shows.")},
        {"subtitle", stringSchema(QString::fromUtf8(subtitle))},
    };
    if (withWhy) {
        properties.insert("why", stringSchema("One line: the searches it covers."));
    }
    return objectSchema(properties, {"app", "subtitle"});
}

// The most options the window shows side by side.
constexpr qsizetype maxPresented = 5;

// Shows options side by side only if all of them pass the rules. The count is checked first, then
// the target is resolved, then the options are validated against its live fields; the window is
// touched last, so a failure at any step leaves it as it was.
QCoro::Task<JSONValue> presentOptions(ToolServices services, JSONValue arguments) {
    const QList<MetadataTools::MetadataOption> options = MetadataTools::parseOptions(arguments);
    // Tested before the target is resolved, so an oversized list fails without a lookup. Five
    // options pass and six are refused. The number in the message is written by hand and has to
    // follow maxPresented.
    if (options.size() > maxPresented) {
        throw MCPToolError(QStringLiteral("Send at most 5 options."));
    }
    auto resolving = MetadataTools::resolveTarget(arguments, &services.data);
    const MetadataTools::Target target = co_await std::move(resolving);
    QList<MetadataValidation> validations;
    QStringList broken;
    for (const MetadataTools::MetadataOption& option : options) {
        validations.append(
            MetadataTools::checkAgainst(target, option.name, option.subtitle, option.keywords));
        if (!validations.last().issues.isEmpty()) {
            // The validation was appended just above, so the size of the list is the option's
            // number counted from one: the first option is reported as "option 1".
            broken.append(QStringLiteral("option ") + QString::number(validations.size()));
        }
    }
    // Built before the outcome is decided because both paths use it: the error carries it with the
    // issues per option, and the success answer adds the status and the presentation id to it.
    JSONValue::Object answer{{"locale", target.locale},
                             {"valid", broken.isEmpty()},
                             {"options", MetadataTools::optionsJSON(validations)}};
    if (!broken.isEmpty()) {
        answer.insert(QStringLiteral("status_code"), "invalid_options");
        throw MCPToolError(
            QStringLiteral("Nothing was shown: ") + broken.join(QStringLiteral(", ")) +
                (broken.size() == 1 ? QStringLiteral(" breaks") : QStringLiteral(" break")) +
                QStringLiteral(" the rules. Fix the issues listed per option and call "
                               "present_options again with all the options."),
            JSONValue(answer));
    }
    // The fresh id ties the window to the draft that the user may save from it; the assistant gets
    // the same id below and can look for it in list_drafts. The single publishable locale is the
    // one the options were checked against, since their validity says nothing about other locales.
    MetadataTools::OptionsPresentation presentation;
    presentation.id = QUuid::createUuid();
    presentation.appId = target.app.id;
    presentation.storefront = target.storefront;
    presentation.locale = target.locale;
    presentation.options = options;
    presentation.publishableLocales = {target.locale};
    presentation.receivedAt = Clock::current().now();
    services.presentOptions(presentation);
    answer.insert(QStringLiteral("status"), "shown_in_vantora");
    answer.insert(QStringLiteral("presentation_id"),
                  presentation.id.toString(QUuid::WithoutBraces).toUpper());
    answer.insert(QStringLiteral("publishable_locales"), JSONValue::stringArray({target.locale}));
    answer.insert(
        QStringLiteral("message"),
        QStringLiteral("Vantora is showing the ") + QString::number(options.size()) +
            (options.size() == 1 ? QStringLiteral(" option") : QStringLiteral(" options")) +
            QStringLiteral(" for ") + target.locale +
            QStringLiteral(" next to the live listing. Tell the user to pick one there "
                           "and click Save as Draft. The saved draft appears in "
                           "list_drafts with this presentation_id. Nothing was written "
                           "to App Store Connect."));
    co_return JSONValue(answer);
}

// Has no required members, since an option may leave out a field to keep the current one. Both
// tools that take a list of options share it, so an option accepted by validate_metadata has the
// same form in present_options.
const JSONValue& optionSchema() {
    static const JSONValue schema = objectSchema(
        {{"name", stringSchema("The title, at most 30 characters. Leave it out to keep the "
                               "current one.")},
         {"subtitle", stringSchema("The subtitle, at most 30 characters.")},
         {"keywords", stringSchema("The keyword field: words separated by commas with no spaces, "
                                   "at most 100 characters.")},
         {"why", stringSchema("One line: which high-value searches it covers.")}},
        {});
    return schema;
}

JSONValue optionsSchema() {
    return jsonObject({{"type", "array"},
                       {"description", "Several options to check at once, instead of name, "
                                       "subtitle and keywords."},
                       {"minItems", 1},
                       {"maxItems", 10},
                       {"items", optionSchema()}});
}

using Work = QCoro::Task<JSONValue> (*)(ToolServices, JSONValue);

// Binds a worker to the services and wraps both as a tool. The name and title are read as Latin-1,
// so they must not contain characters beyond it; the description comes as a QString and may, as
// the dashes and arrows in some of them do.
MCPTool makeTool(const char* name, const char* title, MCPTool::Kind kind,
                 const QString& description, JSONValue schema, Work work, ToolServices services) {
    MCPTool tool;
    tool.name = QString::fromLatin1(name);
    tool.title = QString::fromLatin1(title);
    tool.description = description;
    tool.kind = kind;
    tool.inputSchema = std::move(schema);
    // The handler holds its own copy of the services object, so it does not depend on the caller's
    // copy still existing when the assistant calls. The worker is a plain function pointer, which
    // is why the functions above are free functions with identical parameters.
    tool.handler = [work, services](JSONValue arguments) {
        return work(services, std::move(arguments));
    };
    return tool;
}

} // namespace

// The names in the order they are to be listed, which differs from the order of the branches in
// mcpToolTable. A name has to be spelled the same in both places: one listed here without a
// matching branch yields no tool there.
const QStringList& mcpToolOrder() {
    static const QStringList order = {
        "list_apps",
        "keywords",
        "get_plan",
        "keyword_rankings",
        "performance",
        "revenue",
        "change_impact",
        "competitors",
        "get_metadata_context",
        "list_drafts",
        "get_publish_history",
        "preview_subtitle",
        "run_find_keywords",
        "export_plan",
        "validate_metadata",
        "present_options",
        "apply_subtitle",
        "propose_plan_draft",
        "publish_draft",
    };
    return order;
}

// Looks up one tool by name and builds it on request. None means either an unknown name or a tool
// whose services are absent, and the caller cannot tell the two apart. The conditions beside the
// names are what lets the workers use optional services, so a worker that starts to use another
// one needs its condition added here.
std::optional<MCPTool> mcpToolTable(const QString& name, ToolServices services) {
    using Kind = MCPTool::Kind;
    if (name == QLatin1String("list_apps")) {
        // Needs no optional service and no arguments, so it stays available before an analysis
        // exists. Its answer supplies the ids that the other tools accept as app.
        return makeTool("list_apps", "List apps", Kind::Read,
                        "The apps tracked in Vantora: id, name, the storefronts with an analysis, "
                        "whether App Store Connect is connected, and pending AI drafts.",
                        objectSchema({}, {}), listApps, services);
    }
    // The Plan answers need the keyword analysis; without it they are not offered.
    if (services.data.analysis() && name == QLatin1String("keywords")) {
        return makeTool(
            "keywords", "Judged keywords", Kind::Read,
            QStringLiteral(
                "Every judged search of the app's latest analysis in a storefront, best Fit "
                "first: Fit (0–100, how well the search fits the app), popularity, "
                "difficulty and the app's chance against the current top 10, today's rank, where "
                "it belongs (title, subtitle, keyword field, or skip for a weak fit) and whether "
                "it is ticked. Vantora looks up any score it doesn't have yet, which can take a "
                "minute or two for a new analysis. While still_looking_up is true, a null score "
                "means not known yet, and a difficulty or chance can still change: call again in "
                "a minute."),
            objectSchema({{"app", appArgumentSchema()}, {"storefront", storefrontArgumentSchema()}},
                         {"app"}),
            judgedKeywords, services);
    }
    // The worker does not read the locale itself; resolveStorefront uses it to pick the
    // storefront. When the arguments carry both, the storefront wins and the locale has no effect
    // on the plan.
    if (services.data.analysis() && name == QLatin1String("get_plan")) {
        return makeTool(
            "get_plan", "Listing plan", Kind::Read,
            "The Plan for a storefront or locale, in the same versioned schema as Export JSON: "
            "the title it was built on, the subtitle, the 100-character keyword field, title "
            "suggestions, subtitle proposals, the live fields from App Store Connect and the diff "
            "between the plan's keyword field and the live one.",
            objectSchema({{"app", appArgumentSchema()},
                          {"storefront", storefrontArgumentSchema()},
                          {"locale", stringSchema("An App Store Connect locale such as pt-BR. "
                                                  "Picks the storefront that shows it.")}},
                         {"app"}),
            plan, services);
    }
    // Gives the same document as get_plan but is declared as an action and not as a read. The one
    // format in the schema matches the check in exportPlan.
    if (services.data.analysis() && name == QLatin1String("export_plan")) {
        return makeTool("export_plan", "Export the plan", Kind::Action,
                        "The Plan as JSON, exactly what Export JSON in the app saves (versioned "
                        "with schema_version).",
                        objectSchema({{"app", appArgumentSchema()},
                                      {"storefront", storefrontArgumentSchema()},
                                      {"format", stringSchema("Only json.", QStringList{"json"})}},
                                     {"app"}),
                        exportPlan, services);
    }
    // Here the locale does two things: it picks the storefront when none is given, and it is
    // repeated in the answer.
    if (services.data.analysis() && name == QLatin1String("get_metadata_context")) {
        return makeTool(
            "get_metadata_context", "Metadata context", Kind::Read,
            "Everything needed to write a title, subtitle and keyword field for one storefront or "
            "locale: the judged keywords with Fit, popularity, difficulty and chance, the current "
            "Plan, the fields live in App Store Connect (when connected), the locale, and the "
            "rules validate_metadata checks. Same versioned schema as export_plan, plus rules. "
            "Vantora looks up any score it doesn't have yet, which can take a minute or two for a "
            "new analysis. While still_looking_up is true, a null score means not known yet, and "
            "a difficulty or chance can still change: call again in a minute.",
            objectSchema({{"app", appArgumentSchema()},
                          {"storefront", storefrontArgumentSchema()},
                          {"locale", stringSchema("An App Store Connect locale such as pt-BR, "
                                                  "instead of a storefront.")}},
                         {"app"}),
            metadataContext, services);
    }
    if (services.data.analysis() && name == QLatin1String("preview_subtitle")) {
        return makeTool(
            "preview_subtitle", "Preview a subtitle", Kind::Read,
            "Shows what a subtitle would do, without changing anything: whether it passes the "
            "rules with the live title, the 100-character keyword field Vantora builds around it "
            "(words already in the title or subtitle leave the field), and the judged searches it "
            "gains and loses compared with what is live. Use it on each subtitle you suggest, fix "
            "any that fail, and show the user the subtitle with its keyword field and the "
            "searches gained and lost.",
            subtitleSchema("The subtitle, at most 30 characters.", false), previewSubtitle,
            services);
    }
    // applySubtitle calls openReview without testing it, so the tool must not be offered where
    // that callback is unset. The analysis is needed too, because the keyword field is built from
    // the plan.
    if (services.data.analysis() && services.openReview &&
        name == QLatin1String("apply_subtitle")) {
        return makeTool(
            "apply_subtitle", "Apply a subtitle in Vantora", Kind::Action,
            "Call only after the user has agreed in the chat to this subtitle. Applies it on the "
            "app's Plan in Vantora, with the keyword field built around it, and opens Review and "
            "Publish with both filled in, bringing Vantora to the front. It checks the rules "
            "first and applies nothing if they fail. It never writes to App Store Connect: the "
            "user clicks Write in Vantora (or asks you to publish through publish_draft rules). "
            "The user can undo it on the Plan.",
            subtitleSchema("The subtitle the user agreed to.", true), applySubtitle, services);
    }
    if (services.data.analysis() && name == QLatin1String("run_find_keywords")) {
        return makeTool(
            "run_find_keywords", "Find keywords", Kind::Action,
            "Starts a new keyword analysis for the app in a storefront. Call keywords "
            "afterwards; its analysis.running turns false when the run is done.",
            objectSchema({{"app", appArgumentSchema()}, {"storefront", storefrontArgumentSchema()}},
                         {"app"}),
            findKeywords, services);
    }
    // The worker calls this callback untested, so its presence is the condition. The analysis is
    // not required, since options are checked against the live fields and not against the plan.
    if (services.presentOptions && name == QLatin1String("present_options")) {
        return makeTool(
            "present_options", "Show options in Vantora", Kind::Action,
            "Shows 1 to 5 metadata options in the Vantora app, next to the live listing, and "
            "brings Vantora to the front so the user can compare them and save one as a draft. "
            "Every option is checked first with the same rules as validate_metadata, against the "
            "fields live in that locale; if any option breaks a rule, nothing is shown and the "
            "answer lists the issues per option and field: fix them and call again. It never "
            "writes to App Store Connect. The option the user saves appears in list_drafts with "
            "this presentation_id. A saved option is published only to the options' locale "
            "(publishable_locales); every locale needs its own options.",
            objectSchema(
                {{"app", appArgumentSchema()},
                 {"storefront", storefrontArgumentSchema()},
                 {"locale", stringSchema("The App Store Connect locale the options are for, such "
                                         "as en-US. Defaults to the locale the storefront shows.")},
                 {"options",
                  jsonObject({{"type", "array"},
                              {"description", "The options, each {name, subtitle, keywords, why}."},
                              {"minItems", 1},
                              {"maxItems", maxPresented},
                              {"items", optionSchema()}})}},
                {"app", "options"}),
            presentOptions, services);
    }
    // Works without an analysis, as it needs just the draft store and the live fields. The schema
    // requires the app alone; that at least one of the three fields is present is checked in
    // proposeDraft, because a plain list of required members cannot express it.
    if (name == QLatin1String("propose_plan_draft")) {
        return makeTool(
            "propose_plan_draft", "Save a draft", Kind::Action,
            "Saves one option as a draft of the Plan in Vantora without showing it first "
            "(present_options is the usual way, where the user saves the one they pick), "
            "validated with the same rules as validate_metadata, and returns its draft_id and the "
            "validation. It shows in the app next to the Plan, marked as coming from the AI. It "
            "never writes to App Store Connect; publishing is publish_draft.",
            objectSchema(
                {{"app", appArgumentSchema()},
                 {"storefront", storefrontArgumentSchema()},
                 {"locale", stringSchema("The App Store Connect locale the draft is for, such as "
                                         "pt-BR. Defaults to the locale the storefront shows.")},
                 {"name", stringSchema("The title. Leave it out to keep the current one.")},
                 {"subtitle", stringSchema("The subtitle.")},
                 {"keywords", stringSchema("The keyword field.")},
                 {"rationale", stringSchema("One line: which high-value searches it covers.")}},
                {"app"}),
            proposeDraft, services);
    }
    if (name == QLatin1String("keyword_rankings")) {
        return makeTool("keyword_rankings", "Keyword rankings", Kind::Read,
                        "Where the app ranked in Apple's first 200 results for each tracked "
                        "search, by day. Optionally one search only.",
                        objectSchema({{"app", appArgumentSchema()},
                                      {"storefront", storefrontArgumentSchema()},
                                      {"search", stringSchema("One search, as typed.")}},
                                     {"app"}),
                        keywordRankings, services);
    }
    // Offered only where a source of reports is given. The schema's range for days equals the
    // bounds in daysArgument, and the default of 7 in its text is the fallback passed by the
    // worker; the three have to change together.
    if (services.data.reports() && name == QLatin1String("performance")) {
        return makeTool(
            "performance", "Performance", Kind::Read,
            "App Store impressions, product page views, downloads, conversion and proceeds from "
            "App Store Connect analytics, in total, from search, and per storefront, with the "
            "previous period for comparison. Needs App Store Connect connected.",
            objectSchema({{"app", appArgumentSchema()},
                          {"days", integerSchema("Days to cover: 7, 28, 90 or 365. Defaults to 7.",
                                                 1, 365)}},
                         {"app"}),
            performance, services);
    }
    // Has the same condition and range as performance but a longer default of 28 days, which again
    // has to match the fallback in the worker.
    if (services.data.reports() && name == QLatin1String("revenue")) {
        return makeTool(
            "revenue", "Revenue", Kind::Read,
            "Proceeds, sales, MRR, active subscriptions per product and the top storefronts by "
            "proceeds, from App Store Connect reports.",
            objectSchema({{"app", appArgumentSchema()},
                          {"days", integerSchema("Days to cover: 7, 28, 90 or 365. Defaults to 28.",
                                                 1, 365)}},
                         {"app"}),
            revenue, services);
    }
    // The change's searches and the app's public facts come from the keyword analysis.
    if (services.data.analysis() && name == QLatin1String("change_impact")) {
        return makeTool(
            "change_impact", "Change impact", Kind::Read,
            "The last change to the listing's title, subtitle or keyword field (seen live or "
            "written by Vantora), and what it did: search traffic per day before and after, and "
            "every tracked search's coverage and rank on both sides. Results are meaningful 14 "
            "days after the change.",
            objectSchema({{"app", appArgumentSchema()}, {"storefront", storefrontArgumentSchema()}},
                         {"app"}),
            changeImpact, services);
    }
    if (name == QLatin1String("competitors")) {
        return makeTool(
            "competitors", "Competitors", Kind::Read,
            "The competitors the latest analysis found in a storefront: how sure the "
            "judge is that each is the same kind of app, how many searches they rank "
            "for, ratings, and their latest chart positions.",
            objectSchema({{"app", appArgumentSchema()}, {"storefront", storefrontArgumentSchema()}},
                         {"app"}),
            competitors, services);
    }
    // The app is an optional filter here, so it gets its own description and the list of required
    // members is empty.
    if (name == QLatin1String("list_drafts")) {
        return makeTool("list_drafts", "Pending drafts", Kind::Read,
                        "Drafts of the Plan that are neither published nor discarded, newest "
                        "first: draft_id, origin (mcp or colar_resultado), locale, creation date "
                        "and validation status, with their fields.",
                        objectSchema({{"app", stringSchema("Only this app (id or name).")}}, {}),
                        listDrafts, services);
    }
    if (name == QLatin1String("get_publish_history")) {
        return makeTool(
            "get_publish_history", "Publish history", Kind::Read,
            "Every write to App Store Connect, from the app or through MCP, newest first: date, "
            "app, version, locales, fields before and after, source (app or mcp), where it was "
            "confirmed, and the result per locale.",
            objectSchema({{"app", stringSchema("Only this app (id or name).")},
                          {"limit", integerSchema("At most this many entries. Defaults to 20.", 1,
                                                  historyLimit)}},
                         {}),
            publishHistory, services);
    }
    // Nothing is required because the two modes need different members: the single fields, or a
    // list of options with or without an app. The worker decides between them by whether options
    // is present.
    if (name == QLatin1String("validate_metadata")) {
        return makeTool(
            "validate_metadata", "Validate metadata", Kind::Action,
            "Checks metadata against the App Store rules, in code: lengths, commas with no space "
            "after them, no word repeated across the fields, no plural duplicating a singular. "
            "Either one title (name), subtitle and keyword field, or several options at once. "
            "With app, each option is checked against the live fields it leaves as they are. "
            "Returns valid, the issues per field with the word or snippet, and each field's "
            "character count. Writes nothing.",
            objectSchema(
                {{"name", stringSchema("The title.")},
                 {"subtitle", stringSchema("The subtitle.")},
                 {"keywords",
                  stringSchema("The keyword field: words separated by commas, no spaces.")},
                 {"locale", stringSchema("The App Store Connect locale, such as en-US.")},
                 {"options", optionsSchema()},
                 {"app", stringSchema("The app (id or name), to check options against the "
                                      "fields live in that locale.")},
                 {"storefront", storefrontArgumentSchema()}},
                {}),
            validateMetadata, services);
    }
    // Both services are needed: one does the publishing, the other keeps the confirmation tokens
    // that link the first call to the second. With either absent the tool is not offered, and
    // drafts can still be saved and listed.
    if (services.publish && services.tokens && name == QLatin1String("publish_draft")) {
        return makeTool(
            "publish_draft", "Publish a draft", Kind::Publish,
            QStringLiteral(
                "Publishes a saved draft (see list_drafts) to the version being prepared in App "
                "Store Connect. It never changes the live version, never submits for review and "
                "never creates a version. Call it only when the user asks to publish.\n"
                "locales may only name the draft's own locale (or be left out): a draft is made "
                "for one locale and is never published to another, not even one in the same "
                "language. Any other locale is refused with the reason.\n"
                "If \"Allow publishing through MCP\" is off in Vantora (the default), it writes "
                "nothing: it opens the review screen in Vantora and returns "
                "awaiting_confirmation_in_app; tell the user to confirm there.\n"
                "If it is on, the first call writes nothing and returns the diff per locale and "
                "field (live → new), the validation and a confirmation_token valid for 5 "
                "minutes. You MUST show that diff to the user and wait for their explicit "
                "confirmation in the chat before calling again with confirm: true and the "
                "confirmation_token. The token works once, only for this draft, these locales "
                "and this exact content."),
            objectSchema(
                {{"draft_id",
                  stringSchema("The draft to publish, from propose_plan_draft or list_drafts.")},
                 {"locales", arraySchema("App Store Connect locales to write the draft to. "
                                         "Defaults to the draft's locale.")},
                 {"confirmation_token",
                  stringSchema("The token from the first call, after the user confirmed the "
                               "diff.")},
                 {"confirm", booleanSchema("true only on the second call, after the user "
                                           "confirmed the diff in the chat.")}},
                {"draft_id"}),
            publishDraftTool, services);
    }
    // Reached for an unknown name and also for a known one whose condition above did not hold.
    return std::nullopt;
}

} // namespace vantora
