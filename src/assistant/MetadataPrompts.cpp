/*
 * Renders the two prompt scripts that tell an assistant which tools to call, in which order, and
 * when to stop and wait for the user. The client's text arguments enter through promptArguments,
 * which checks the app and calls one of the two script functions. That function takes a template
 * with placeholders and has fill put in the app, its scope, the tool arguments and the rules. The
 * scripts quote tool names and status codes as plain text, so a tool that renames one needs the
 * same change here.
 */
#include "assistant/MetadataPrompts.h"

#include <QRegularExpression>
#include <QStringList>

#include "assistant/MCPToolError.h"
#include "plan/MetadataTools.h"
#include "platform/TextForms.h"

namespace vantora::MetadataTools {

namespace {

struct Scope {
    // The app with its storefront and locale in parentheses.
    QString appAndScope;
    // The arguments to pass on, as JSON-looking members.
    QString args;
};

// Builds both forms side by side so that they name the same scope. For app Foo, storefront us and
// locale en-US, appAndScope is Foo (storefront us, locale en-US), and args holds the members app,
// storefront and locale separated by commas. The outer braces are left to the template, which lets
// a script add further members after ARGS.
Scope scopeOf(const QString& app, const std::optional<QString>& storefront,
              const std::optional<QString>& locale) {
    QStringList scope;
    QStringList args = {QStringLiteral("\"app\": \"") + app + QLatin1Char('"')};
    if (storefront) {
        scope.append(QStringLiteral("storefront ") + *storefront);
        args.append(QStringLiteral("\"storefront\": \"") + *storefront + QLatin1Char('"'));
    }
    if (locale) {
        scope.append(QStringLiteral("locale ") + *locale);
        args.append(QStringLiteral("\"locale\": \"") + *locale + QLatin1Char('"'));
    }
    QString appAndScope = app;
    // Without a storefront and a locale the app stands alone, with no empty parentheses after it.
    if (!scope.isEmpty()) {
        appAndScope += QStringLiteral(" (") + scope.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return {appAndScope, args.join(QStringLiteral(", "))};
}

// One pass over the template, so an app named like a placeholder stays as it was typed.
QString fill(const QString& text, const Scope& scope) {
    static const QRegularExpression placeholder(QStringLiteral("APP_AND_SCOPE|ARGS|RULES"),
                                                QRegularExpression::UseUnicodePropertiesOption);
    // The result is assembled from the text between matches and the replacements, and the inserted
    // text is never searched again. In "for APP_AND_SCOPE with", the match starts at 4 and ends at
    // 17: the first 4 characters are copied, the app is added, and from becomes 17 for the next
    // piece.
    QString result;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += text.mid(from, match.capturedStart() - from);
        const QString name = match.captured();
        // The pattern has three alternatives, so what is neither ARGS nor RULES can only be
        // APP_AND_SCOPE. A placeholder added to the pattern needs its own branch here, or it would
        // be replaced by the app.
        result += name == QLatin1String("ARGS")    ? scope.args
                  : name == QLatin1String("RULES") ? rulesText()
                                                   : scope.appAndScope;
        from = match.capturedEnd();
    }
    // Whatever follows the last match is copied as it is; a text without placeholders comes back
    // unchanged.
    return result + text.mid(from);
}

// The body of step 2 of generateMetadataPrompt, which supplies the number and the indentation. It
// is joined to the template before fill runs, so a placeholder word written here would be replaced
// too.
const char* const writingStep =
    "Write 2 or 3 alternatives, each with a title (name), a subtitle and a keyword field, for "
    "this locale's App Store listing.\n"
    "- Cover the highest-value searches: high Fit first (how well the search fits the app), then "
    "popularity; prefer searches with a good chance and avoid weak fits (placement \"skip\" or "
    "\"own brand\").\n"
    "- Apple matches words in any order across the title, subtitle and keyword field, so put "
    "each word in one field only.\n"
    "- Keep the brand at the start of the title unless the user says otherwise. Write in the "
    "locale's language, naturally.\n"
    "- The keyword field takes single words separated by commas, no spaces, no words already in "
    "the title or subtitle.\n"
    "- Give each alternative one line of rationale: which high-value searches it covers.";

} // namespace

// Puts a heading line above one dash line per rule, with no line break at the end: two rules give
// three lines. The rules come from metadataRulesText, as in rulesJSON, so the prompts and the tool
// answer state the same ones.
QString rulesText() {
    QStringList lines = {QStringLiteral("Rules (Vantora checks them in code; an alternative that "
                                        "breaks one cannot be published):")};
    for (const QString& rule : metadataRulesText()) {
        lines.append(QStringLiteral("- ") + rule);
    }
    return lines.join(QLatin1Char('\n'));
}

QString generateMetadataPrompt(const QString& app, const std::optional<QString>& storefront,
                               const std::optional<QString>& locale) {
    QString step = QString::fromUtf8(writingStep);
    // Three spaces match the width of "2. ", so the continued lines and their dashes stay inside
    // the numbered step instead of starting a new block.
    step.replace(QLatin1Char('\n'), QStringLiteral("\n   "));
    // The script keeps choosing and publishing apart: the user picks a draft first, and step 5
    // applies only when publishing is asked for. Its two branches follow the status_code values of
    // publish_draft: awaiting_confirmation_in_app when publishing through MCP is off, and
    // confirmation_required when it is on and a diff was returned. The second branch has to
    // mention confirm and confirmation_token by these names, because publishDraftTool reads them
    // from the arguments.
    const QString text =
        QStringLiteral("Help me write App Store metadata for APP_AND_SCOPE with Vantora.\n\n"
                       "1. Call get_metadata_context with {ARGS}. It has the judged keywords "
                       "(Fit, popularity, difficulty, chance), the current Plan, the fields live "
                       "in App Store Connect, the locale and the rules.\n"
                       "2. ") +
        step +
        QStringLiteral(
            "\n3. Call present_options with all the alternatives at once ({ARGS, \"options\": "
            "[{\"name\", \"subtitle\", \"keywords\", \"why\"}, \u2026]}). Vantora checks every one "
            "against the rules and the live listing. If it returns invalid_options, fix the "
            "issues it lists per option and field and call present_options again with all of "
            "them; you can check first with validate_metadata and options.\n"
            "4. When it returns shown_in_vantora, tell me the options are in Vantora to compare "
            "and that I pick one there with Save as Draft. Don't wait for me to pick in this "
            "chat. The one I save shows in list_drafts with the presentation_id. If I'd rather "
            "pick here, save my pick with propose_plan_draft.\n"
            "5. Only if I ask to publish: call publish_draft with the draft_id from list_drafts.\n"
            "   - If it returns awaiting_confirmation_in_app, tell me to confirm in Vantora's "
            "review screen. Nothing is written until I click there.\n"
            "   - If it returns confirmation_required, show me the diff it returned, field by "
            "field and locale by locale, and ask me to confirm. Only after I confirm in this "
            "chat, call publish_draft again with confirm: true and the confirmation_token.\n"
            "   publish_draft writes only to the version being prepared, never to the live "
            "version, and never submits for review.\n\nRULES");
    return fill(text, scopeOf(app, storefront, locale));
}

QString suggestSubtitlePrompt(const QString& app, const std::optional<QString>& storefront,
                              const std::optional<QString>& locale) {
    // Differs from the metadata script in that the assistant writes only the subtitle, and
    // preview_subtitle returns the keyword field built around it. The user has to agree before
    // apply_subtitle is called, and the script ends at Vantora's review screen without calling
    // publish_draft.
    const QString text = QStringLiteral(
        "Suggest a better App Store subtitle for APP_AND_SCOPE with Vantora.\n\n"
        "1. Call get_metadata_context with {ARGS}: the judged keywords (Fit, popularity, "
        "difficulty, chance), the live title, subtitle and keyword field, Vantora's own subtitle "
        "ideas (plan.subtitle_proposals) and the rules.\n"
        "2. Write 3 subtitles, each at most 30 characters, in the locale's language, aimed at "
        "strong searches the title doesn't cover yet. Never repeat a word from the title: Apple "
        "already indexes it from there.\n"
        "3. Call preview_subtitle for each one. It returns whether it passes the rules (fix it "
        "until it does), the keyword field Vantora builds around it, and the searches it gains "
        "and loses compared with what is live.\n"
        "4. Show me the 3 options: the subtitle, its character count, the keyword field, and the "
        "searches gained and lost. Wait for me to pick one.\n"
        "5. Only after I say yes to one, call apply_subtitle with it and its rationale. Vantora "
        "applies it on the Plan and opens Review and Publish with the subtitle and keyword field "
        "filled in. Tell me to check it there and click Write. Nothing is written to App Store "
        "Connect until I do.\n\nRULES");
    return fill(text, scopeOf(app, storefront, locale));
}

QString promptArguments(const QMap<QString, QString>& arguments, PromptText prompt) {
    // A missing key reads as an empty string, so an absent app and one made of spaces or tabs meet
    // the same refusal.
    const QString app = TextForms::trimSpacesAndTabs(arguments.value(QStringLiteral("app")));
    if (app.isEmpty()) {
        throw MCPToolError(QStringLiteral("Missing app."));
    }
    // Keeps a missing key as nullopt rather than an empty string, which is what lets scopeOf leave
    // that part out of the sentence and the arguments.
    const auto optional = [&](const char* key) -> std::optional<QString> {
        const QString name = QString::fromLatin1(key);
        return arguments.contains(name) ? std::optional(arguments.value(name)) : std::nullopt;
    };
    return prompt(app, optional("storefront"), optional("locale"));
}

QList<MCPPrompt> metadataPrompts() {
    // Both prompts take the same arguments. Only app is marked true, in line with promptArguments,
    // which throws without it and passes the other two on as optional.
    const QList<MCPPrompt::Argument> arguments = {
        {QStringLiteral("app"), QStringLiteral("The app: its App Store id or name."), true},
        {QStringLiteral("storefront"), QStringLiteral("Two-letter storefront, such as us or br."),
         false},
        {QStringLiteral("locale"), QStringLiteral("App Store Connect locale, such as pt-BR."),
         false},
    };
    return {
        {QStringLiteral("generate_metadata"), QStringLiteral("Generate App Store metadata"),
         QStringLiteral("Writes 2 or 3 title, subtitle and keyword field alternatives from "
                        "Vantora's judged keywords, validates them, saves the one you pick as a "
                        "draft, and publishes it only if you ask."),
         arguments,
         [](const QMap<QString, QString>& values) {
             // The lambda captures nothing; it only ties this prompt to its script, while reading
             // the arguments stays shared in promptArguments.
             return promptArguments(values, generateMetadataPrompt);
         }},
        {QStringLiteral("suggest_subtitle"), QStringLiteral("Suggest a subtitle"),
         QStringLiteral("Suggests 3 subtitles from Vantora's judged keywords, previews the "
                        "keyword field each one gets, and applies the one you agree to in "
                        "Vantora, ready to publish."),
         arguments,
         [](const QMap<QString, QString>& values) {
             return promptArguments(values, suggestSubtitlePrompt);
         }},
    };
}

} // namespace vantora::MetadataTools
