/*
 * Publishes a saved draft to App Store Connect, or goes as far towards it as the user's settings
 * and confirmation allow. A call is first read and checked as a whole; then it takes one of three
 * paths. With publishing through MCP off, it opens the review screen and returns. With it on, a
 * call without confirm returns a diff and a token, and a second call with confirm: true and that
 * token writes. Refusals are thrown as MCPToolError, often with a status code for the assistant to
 * act on.
 */
#include "assistant/PublishDraftTool.h"

#include "assistant/AppDataSource.h"
#include "assistant/ConfirmationTokens.h"
#include "assistant/MCPSchema.h"
#include "assistant/MCPToolError.h"
#include "assistant/ToolArguments.h"
#include "connect/PublishError.h"
#include "connect/PublishLogEntry.h"
#include "connect/PublishPreview.h"
#include "plan/LocaleChange.h"
#include "plan/MetadataField.h"
#include "plan/PlanDraft.h"
#include "platform/UserDefaults.h"
#include "publish/DraftStore.h"
#include "publish/PublishCenter.h"
#include "publish/PublishOutcome.h"
#include "publish/ReviewRequest.h"

namespace vantora {

// What one publish call works on, read and checked before anything is opened or written. Named
// outside the file's private namespace because the call's coroutine frames hold it.
struct PublishDraftCall {
    // The draft id as given, trimmed.
    QString draftText;
    // A copy taken when the call was read. It does not follow later changes in the store, so
    // previewForConfirmation looks the draft up again after its wait.
    PlanDraft draft;
    QStringList locales;
    // The app's name, or its id when the app is not among the known summaries.
    QString appName;
    // One change per entry of locales, in the same order, each with the draft's three fields.
    QList<LocaleChange> changes;
};

namespace {

QString noDraftMessage(const QString& text) {
    return QStringLiteral("No draft ") + text + QStringLiteral(". list_drafts shows the pending ones.");
}

// The pending draft the call names; throws the refusal the assistant relays.
PlanDraft pendingDraft(const PublishCenter& center, const QString& text) {
    // Text that is not a UUID parses to a null id. It is refused as an unknown draft without
    // asking the store.
    const QUuid id = QUuid::fromString(text);
    std::optional<PlanDraft> draft = id.isNull() ? std::nullopt : center.drafts().draft(id);
    if (!draft) {
        throw MCPToolError(noDraftMessage(text));
    }
    if (draft->status != PlanDraft::Status::pending) {
        const char* status =
            draft->status == PlanDraft::Status::published ? "published" : "discarded";
        throw MCPToolError(QStringLiteral("Draft ") + text + QStringLiteral(" is ") +
                           QLatin1String(status) +
                           QStringLiteral("; only pending drafts can be published."));
    }
    return *draft;
}

// Takes the strings from the locales argument and skips other members. When the argument is
// missing, is not a list or holds no string, the draft's own locale is used, so the result is
// never empty.
QStringList targetLocales(const JSONValue& arguments, const PlanDraft& draft) {
    QStringList locales;
    const JSONValue given = arguments.asObject().value("locales");
    if (given.isArray()) {
        for (const JSONValue& member : given.asArray()) {
            if (member.isString()) {
                locales.append(member.asString());
            }
        }
    }
    return locales.isEmpty() ? QStringList{draft.locale} : locales;
}

// All or nothing: one mismatched locale refuses the whole call, including the locales that would
// have fitted. For a draft made for en-US and a call naming en-US and pt-BR, the error lists pt-BR
// as ineligible and en-US as eligible, which gives the assistant what it needs to call again.
void refuseOtherLocales(const QList<LocaleChange>& changes, const PlanDraft& draft) {
    const QList<LocaleChange> mismatched = mismatchedLocaleChanges(changes);
    if (mismatched.isEmpty()) {
        return;
    }
    QStringList names;
    JSONValue::Array ineligible;
    for (const LocaleChange& change : mismatched) {
        names.append(change.locale);
        ineligible.append(jsonObject(
            {{"locale", change.locale},
             {"reason", change.locale +
                            QStringLiteral(" has its own listing and searches; this was made for ") +
                            draft.locale +
                            QStringLiteral(". Each locale is written only from its own Plan or "
                                           "draft.")}}));
    }
    throw MCPToolError(
        QStringLiteral("Nothing was written and nothing was opened: ") + names.join(", ") +
            QStringLiteral(" can't receive this draft, which was made for ") + draft.locale +
            QStringLiteral(". A draft is published only to its own locale; another locale needs "
                           "its own draft (present_options for that locale)."),
        jsonObject({{"status_code", "ineligible_locales"},
                    {"ineligible", ineligible},
                    {"eligible_locales", JSONValue::stringArray({draft.locale})}}));
}

// Reads the draft and the target, and refuses what may not be written, before anything else.
PublishDraftCall readCall(const ToolServices& services, const JSONValue& arguments) {
    const std::optional<QString> text = stringArgument(arguments, QStringLiteral("draft_id"));
    if (!text) {
        throw MCPToolError(QStringLiteral("Missing draft_id."));
    }
    // pendingDraft throws here for an unknown or already settled draft, so the remaining members
    // are filled only for a pending one.
    PublishDraftCall call{*text, pendingDraft(*services.publish, *text), {}, {}, {}};
    call.locales = targetLocales(arguments, call.draft);
    // The id stands in as the name until a summary with the same id is found.
    call.appName = call.draft.appId;
    for (const MCPAppSummary& app : services.data.appSummaries()) {
        if (app.id == call.draft.appId) {
            call.appName = app.name;
            break;
        }
    }
    for (const QString& locale : call.locales) {
        // The last member records the locale the draft was made for. refuseOtherLocales relies on
        // it to find changes aimed at a different locale, so it must stay the draft's locale and
        // not the target's.
        call.changes.append(LocaleChange{locale, call.draft.name, call.draft.subtitle,
                                         call.draft.keywords, call.draft.locale});
    }
    refuseOtherLocales(call.changes, call.draft);
    return call;
}

// Hands the draft to the review screen and answers at once, without waiting for the user's click.
// The assistant therefore learns the result later, through get_publish_history. The status_code is
// the value generateMetadataPrompt tells the assistant to look for, so the two must stay the same.
JSONValue awaitingAnswer(const ToolServices& services, const PublishDraftCall& call) {
    services.publish->setReviewRequest(ReviewRequest{QUuid::createUuid(), call.draft.appId,
                                                     call.draft.id, PublishSource::mcp,
                                                     std::nullopt, call.locales, std::nullopt});
    return jsonObject(
        {{"status", "aguardando confirmação no app"},
         {"status_code", "awaiting_confirmation_in_app"},
         {"draft_id", call.draftText},
         {"message",
          "Nothing was written. Vantora opened the review screen for this draft; the user "
          "confirms by clicking Write to App Store Connect there. Publishing through MCP is off "
          "in Vantora → Settings → Integrations. The result appears in get_publish_history."}});
}

// Returns an object rather than a finished value because the callers add to it: a status code when
// refusing, or the token and instructions when asking for confirmation.
JSONValue::Object previewObject(const PublishPreview& preview, const QString& draftText) {
    JSONValue::Array diff;
    bool valid = true;
    for (const LocalePreview& locale : preview.locales) {
        diff.append(encodeAsJSONValue(locale.toJson()));
        // A single locale with a rule issue makes the whole preview invalid. Blockers do not count
        // here; refuseUnwritable reports them.
        valid = valid && locale.validation.issues.isEmpty();
    }
    return jsonObject({{"draft_id", draftText},
                       {"version", preview.version ? JSONValue(*preview.version) : JSONValue()},
                       {"diff", diff},
                       {"valid", valid},
                       {"missing_locales", JSONValue::stringArray(preview.missingLocales)}})
        .asObject();
}

// Works on its own copy of the object, so the caller's preview stays as it was.
JSONValue withStatusCode(JSONValue::Object object, const char* code) {
    object.insert("status_code", code);
    return object;
}

// Says why nothing of the preview can be written, with the preview for the assistant to show.
[[noreturn]] void refuseUnwritable(const PublishPreview& preview,
                                   const JSONValue::Object& object) {
    // Gathers the reasons as short sentences: for each locale its rule issues and then its
    // blockers, and after those the locales without a localization. The locale code leads each
    // one, since they are joined into a single line.
    QStringList lines;
    bool anyIssue = false;
    for (const LocalePreview& locale : preview.locales) {
        for (const MetadataIssue& issue : locale.validation.issues) {
            anyIssue = true;
            lines.append(locale.locale + u' ' + label(issue.field) + QStringLiteral(": ") +
                         issue.message);
        }
        for (const QString& blocker : locale.blockers) {
            lines.append(locale.locale + QStringLiteral(": ") + blocker);
        }
    }
    for (const LocalePreview& locale : preview.locales) {
        if (!locale.hasLocalization) {
            lines.append(locale.locale +
                         QStringLiteral(": no localization in the version being prepared."));
        }
    }
    const QString message =
        lines.isEmpty()
            ? QStringLiteral("Nothing would change: App Store Connect already has these values.")
            : QStringLiteral("Nothing can be written: ") + lines.join(u' ');
    throw MCPToolError(message, withStatusCode(object, anyIssue ? "invalid" : "cannot_write"));
}

QString refusalMessage(ConfirmationTokens::Refusal refusal) {
    using Refusal = ConfirmationTokens::Refusal;
    // There is no default case, so a compiler that checks enum switches can point out a new
    // refusal left unhandled. ContentChanged leaves the switch for the return below, which also
    // gives the function a value on the remaining path. The messages can say that nothing was
    // written because writeConfirmed checks the token before it starts a write.
    switch (refusal) {
    case Refusal::Missing:
        return QStringLiteral("confirm: true needs the confirmation_token from the first "
                              "publish_draft call. Nothing was written.");
    case Refusal::Unknown:
        return QStringLiteral("This confirmation token is not valid: it was already used, or "
                              "Vantora restarted. Call publish_draft without confirm to get a "
                              "new diff and token. Nothing was written.");
    case Refusal::Expired:
        return QStringLiteral("This confirmation token expired. Call publish_draft without "
                              "confirm to get a new diff and token, and show it to the user "
                              "again. Nothing was written.");
    case Refusal::OtherDraft:
        return QStringLiteral(
            "This confirmation token was issued for another draft. Nothing was written.");
    case Refusal::OtherLocales:
        return QStringLiteral("This confirmation token was issued for other locales. Call "
                              "publish_draft again without confirm for these locales. Nothing "
                              "was written.");
    case Refusal::ContentChanged:
        break;
    }
    return QStringLiteral("The draft changed after this token was issued. Call publish_draft "
                          "without confirm to see the new diff and get a new token. Nothing was "
                          "written.");
}

const char* refusalCode(ConfirmationTokens::Refusal refusal) {
    using Refusal = ConfirmationTokens::Refusal;
    // Covers the same cases as refusalMessage, so a new refusal needs an entry in both. These
    // codes are part of the tool's answer, including their mixed case.
    switch (refusal) {
    case Refusal::Missing:
        return "refused_missing";
    case Refusal::Unknown:
        return "refused_unknown";
    case Refusal::Expired:
        return "refused_expired";
    case Refusal::OtherDraft:
        return "refused_otherDraft";
    case Refusal::OtherLocales:
        return "refused_otherLocales";
    case Refusal::ContentChanged:
        break;
    }
    return "refused_contentChanged";
}

// First half of the confirmed path: reads App Store Connect, refuses what cannot be written, and
// issues a token only at the end. The parameters are taken by value because the coroutine goes on
// using them after it has been suspended.
QCoro::Task<JSONValue> previewForConfirmation(ToolServices services, PublishDraftCall call) {
    PublishPreview preview;
    try {
        auto previewing =
            services.publish->preview(call.draft.appId, call.appName, call.changes);
        preview = co_await std::move(previewing);
    } catch (const std::exception&) {
        // Turns whatever the read threw into the message a publish failure would show, with a
        // general sentence when that message is empty.
        const QString message = PublishError::from(std::current_exception()).message();
        throw MCPToolError(message.isEmpty() ? QStringLiteral("Could not read App Store Connect.")
                                             : message);
    }
    // The draft may have been published, discarded or removed while App Store Connect was read;
    // a token for it would only be refused later.
    const PlanDraft draft = pendingDraft(*services.publish, call.draftText);
    const JSONValue::Object object = previewObject(preview, call.draftText);
    // Checked before canWrite, so a problem with the version is named as such and not as a list of
    // locale reasons. Both refusals carry the preview, so the assistant still has something to
    // show.
    if (preview.versionProblem) {
        throw MCPToolError(*preview.versionProblem, withStatusCode(object, "no_editable_version"));
    }
    if (!preview.canWrite()) {
        refuseUnwritable(preview, object);
    }
    // Comes after the checks above, so a preview that cannot be written leaves no token behind.
    // The token is issued for the draft's id, the locales and the content hash, the same three
    // things writeConfirmed passes to verify.
    const ConfirmationTokens::Issued issued =
        services.tokens->issue(draft.id, call.locales, draft.contentHash());
    JSONValue::Object answer = object;
    answer.insert("status", "confirmation_required");
    answer.insert("status_code", "confirmation_required");
    answer.insert("confirmation_token", issued.token);
    answer.insert("expires_at", issued.expires.toUTC().toString(Qt::ISODate));
    // The five minutes are only words here; the time itself comes from the issued token, so a
    // different lifetime has to be reflected in this text.
    answer.insert("instructions",
                  "Nothing was written. Show this diff to the user, field by field and locale by "
                  "locale, and ask them to confirm. Only after they confirm in the chat, call "
                  "publish_draft again with the same draft_id and locales, confirm: true and "
                  "this confirmation_token. It expires in 5 minutes and works once; any change "
                  "to the draft voids it.");
    co_return answer;
}

// Second half of the confirmed path. The draft was read anew for this call, so its hash describes
// the draft as it is now, not as it was when the token was issued.
QCoro::Task<JSONValue> writeConfirmed(ToolServices services, PublishDraftCall call, JSONValue arguments) {
    const std::optional<QString> token =
        stringArgument(arguments, QStringLiteral("confirmation_token"));
    // Has to come before the write. If the keywords were edited after the token was issued, the
    // hash no longer matches, and the call ends here with refused_contentChanged.
    if (const std::optional<ConfirmationTokens::Refusal> refusal = services.tokens->verify(
            token, call.draft.id, call.locales, call.draft.contentHash())) {
        throw MCPToolError(refusalMessage(*refusal),
                           jsonObject({{"status_code", refusalCode(*refusal)}}));
    }
    PublishOutcome outcome;
    try {
        auto writing = services.publish->write(call.draft.appId, call.appName, call.changes,
                                               PublishSource::mcp, PublishSource::mcp,
                                               call.draft.id);
        outcome = co_await std::move(writing);
    } catch (const std::exception&) {
        // The center refuses only a second write of a draft already being written.
        throw MCPToolError(PublishError::from(std::current_exception()).message(),
                           jsonObject({{"status_code", "already_publishing"}}));
    }
    const PublishLogEntry& entry = outcome.entry;
    // Anything neither complete nor partial is reported as failed.
    const char* status = outcome.succeeded() ? "published"
                         : entry.isPartial() ? "partially_published"
                                             : "failed";
    JSONValue::Array locales;
    for (const PublishLogEntry::LocaleResult& result : entry.locales) {
        locales.append(encodeAsJSONValue(result.toJson()));
    }
    JSONValue::Array saveFailures;
    for (const QString& failure : outcome.saveFailures) {
        saveFailures.append(failure);
    }
    // Built before the checks below because both the errors and the normal return carry it; the
    // per-locale results reach the assistant in each case.
    const JSONValue answer = jsonObject(
        {{"status", status},
         {"version", entry.version},
         {"error", entry.error ? JSONValue(*entry.error) : JSONValue()},
         {"locales", locales},
         {"log_entry_id", entry.id.toString(QUuid::WithoutBraces).toUpper()},
         {"save_failures", saveFailures},
         {"note", "Written only to the version being prepared. Nothing was submitted for "
                  "review."}});
    // Only a call that wrote nothing becomes an error here. One that wrote some of its locales
    // goes on, and its status and locale results show what is missing.
    if (!outcome.wroteAny()) {
        throw MCPToolError(entry.error.value_or(QStringLiteral("Nothing was written.")), answer);
    }
    // Reached only when something was written, which is why the message can warn against writing
    // again. An ordinary error could lead the assistant to repeat a write that had already
    // happened.
    if (!outcome.saveFailures.isEmpty()) {
        // The write to App Store Connect stands; only Vantora's record of it is not on disk yet.
        throw MCPToolError(QStringLiteral("Written to App Store Connect, so do not write it again, "
                                          "but Vantora could not record it on disk. ") +
                               outcome.saveFailures.join(QLatin1Char(' ')),
                           answer);
    }
    co_return answer;
}

} // namespace

// Entry point that picks the path. readCall runs before the setting is looked at, so an unknown
// draft or a wrong locale gets the same refusal whether publishing through MCP is on or off.
QCoro::Task<JSONValue> publishDraftTool(ToolServices services, JSONValue arguments) {
    PublishDraftCall call = readCall(services, arguments);
    // A setting that was never stored counts as off. The confirm argument and the token are not
    // looked at on this path, so sending them cannot get round the review screen.
    if (!services.publish->defaults().boolean(QStringLiteral("publish.allowMCP")).value_or(false)) {
        co_return awaitingAnswer(services, call);
    }
    const JSONValue confirm = arguments.asObject().value("confirm");
    // Only a JSON true confirms. A missing value, false, or the text "true" leads to a new preview
    // and token instead of a write.
    if (confirm.isBool() && confirm.asBool()) {
        // The arguments go along because writeConfirmed still has to read confirmation_token from
        // them. Both moved values are not used again here.
        auto writing = writeConfirmed(services, std::move(call), std::move(arguments));
        co_return co_await std::move(writing);
    }
    auto previewing = previewForConfirmation(services, std::move(call));
    co_return co_await std::move(previewing);
}

} // namespace vantora
