/*
 * Works out where a metadata tool acts and checks proposed fields against what is live there.
 * resolveTarget settles the app, storefront and locale and collects the known live fields;
 * checkAgainst then uses that Target as the base of a validation. A Plan that cannot be built
 * narrows what is known but does not stop the tool.
 */
#include "assistant/MetadataToolsTarget.h"

#include "assistant/AppDataSource.h"
#include "assistant/ToolArguments.h"
#include "model/Storefront.h"
#include "plan/LocaleChange.h"
#include "plan/MetadataTools.h"
#include "platform/Error.h"
#include "platform/TextForms.h"

namespace vantora::MetadataTools {

namespace {

// Makes blank text count as not proposed, so a field of only spaces is treated like one left out.
std::optional<QString> presentText(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    const QString trimmed = TextForms::trimWhitespaceAndNewlines(*text);
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

} // namespace

QCoro::Task<Target> resolveTarget(JSONValue arguments, AppDataSource* data) {
    Target target;
    target.app = resolveApp(arguments, data->appSummaries());
    target.storefront = resolveStorefront(arguments, target.app);
    std::optional<PlanExport> document;
    try {
        auto exporting = data->planExport(target.app.id, target.storefront);
        document = co_await std::move(exporting);
    } catch (const Error&) {
        // Without an analysis the proposal is checked on its own fields.
    }
    // The app may have gone while its Plan was built; nothing may be saved or shown for it.
    data->resolveApp(target.app.id);
    const std::optional<PlanExport::Live> live = document ? document->live : std::nullopt;
    // The locale falls through in order: the argument, the live listing's locale, the Plan's
    // locale, the storefront's first locale, and last the app's primary locale. An explicit
    // argument is therefore never overridden by the Plan.
    std::optional<QString> locale = stringArgument(arguments, QStringLiteral("locale"));
    if (!locale && live) {
        locale = live->locale;
    }
    if (!locale && document) {
        locale = document->locale;
    }
    if (!locale) {
        const QStringList locales = storefrontForCode(target.storefront).locales();
        locale = locales.isEmpty() ? target.app.primaryLocale : locales.first();
    }
    target.locale = *locale;
    // Live fields count only for the locale they were read from. With a live listing in en-US and
    // a target of pt-BR, only the Plan's title is taken as the current name, and subtitle and
    // keywords stay empty.
    if (live && live->locale == target.locale) {
        target.current = {live->name, live->subtitle, live->keywords};
    } else if (document) {
        target.current.name = document->plan.title;
    }
    co_return target;
}

MetadataValidation checkAgainst(const Target& target, const std::optional<QString>& name,
                                const std::optional<QString>& subtitle,
                                const std::optional<QString>& keywords) {
    LocaleChange change;
    change.locale = target.locale;
    // Both locales are the target's, so the change does not look like one made for another locale.
    change.planLocale = target.locale;
    change.name = presentText(name);
    change.subtitle = presentText(subtitle);
    change.keywords = presentText(keywords);
    return validateMetadata(change, target.current.name, target.current.subtitle,
                            target.current.keywords);
}

} // namespace vantora::MetadataTools
