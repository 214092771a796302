/*
 * Turns loosely typed tool arguments into checked values, and records into the JSON that tools
 * answer with. Text goes through one reader that treats blank or non-text members as absent, and
 * the app and storefront lookups build on it. The app has to be resolved before the storefront,
 * because the app supplies the analyzed storefronts, the live locales and the final fallback. The
 * second half renames the keys of encoded records to snake_case.
 */
#include "assistant/ToolArguments.h"

#include <algorithm>

#include "assistant/MCPSchema.h"
#include "assistant/MCPToolError.h"
#include "model/LocaleTable.h"
#include "model/Storefront.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

QString appLabel(const MCPAppSummary& app) {
    return app.name + QStringLiteral(" (") + app.id + QLatin1Char(')');
}

QString appLabels(const QList<MCPAppSummary>& apps) {
    QStringList labels;
    for (const MCPAppSummary& app : apps) {
        labels.append(appLabel(app));
    }
    return labels.join(QStringLiteral(", "));
}

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

std::optional<QString> stringArgument(const JSONValue& arguments, const QString& key) {
    const JSONValue value = arguments.asObject().value(key);
    if (!value.isString()) {
        return std::nullopt;
    }
    const QString text = TextForms::trimWhitespaceAndNewlines(value.asString());
    // Blank text counts as missing. Let through, an empty app name would be contained in every
    // app's name and match them all.
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

MCPAppSummary resolveApp(const JSONValue& arguments, const QList<MCPAppSummary>& apps) {
    const std::optional<QString> text = stringArgument(arguments, QStringLiteral("app"));
    if (!text) {
        throw MCPToolError(QStringLiteral("Missing app."));
    }
    // Ids are compared over the whole list before names are looked at, so an app whose name
    // contains another app's id cannot win over it.
    for (const MCPAppSummary& app : apps) {
        if (app.id == *text) {
            return app;
        }
    }
    QList<MCPAppSummary> named;
    QList<MCPAppSummary> partly;
    for (const MCPAppSummary& app : apps) {
        if (app.name.compare(*text, Qt::CaseInsensitive) == 0) {
            named.append(app);
        }
        if (app.name.contains(*text, Qt::CaseInsensitive)) {
            partly.append(app);
        }
    }
    // One whole-name match wins even when partial matches exist: with apps "Note" and "Notes Pro",
    // "note" finds the first. Two apps both named "Note" leave two entries in each list, so the
    // call ends in the error that asks for the id.
    if (named.size() == 1) {
        return named.first();
    }
    if (partly.size() == 1) {
        return partly.first();
    }
    if (partly.isEmpty()) {
        throw MCPToolError(QStringLiteral("No app matches \u201c") + *text +
                           QStringLiteral("\u201d. Apps in Vantora: ") + appLabels(apps) +
                           QLatin1Char('.'));
    }
    throw MCPToolError(QStringLiteral("\u201c") + *text +
                       QStringLiteral("\u201d matches several apps: ") + appLabels(partly) +
                       QStringLiteral(". Use the app id."));
}

QString resolveStorefront(const JSONValue& arguments, const MCPAppSummary& app) {
    if (const std::optional<QString> storefront =
            stringArgument(arguments, QStringLiteral("storefront"))) {
        // The code names files and store requests, so only two plain letters pass.
        if (storefront->size() != 2 ||
            !std::all_of(storefront->begin(), storefront->end(), isAsciiLetter)) {
            throw MCPToolError(QStringLiteral(
                "storefront is a two-letter App Store country code such as us or br."));
        }
        return storefront->toLower();
    }
    const std::optional<QString> locale = stringArgument(arguments, QStringLiteral("locale"));
    if (!locale) {
        return app.storefront;
    }
    if (app.analyzedStorefronts.isEmpty()) {
        return storefrontCodeForLocale(*locale);
    }
    const QStringList locales = app.liveLocales.isEmpty() ? QStringList{*locale} : app.liveLocales;
    // The first analyzed storefront that shows the locale wins. If us shows en-US and br shows
    // pt-BR, "pt-BR" gives br. The comparison is case-sensitive, and a locale that no analyzed
    // storefront shows falls through to the locale table.
    for (const QString& storefront : app.analyzedStorefronts) {
        if (shownLocale(storefront, locales, app.primaryLocale) == *locale) {
            return storefront;
        }
    }
    return storefrontCodeForLocale(*locale);
}

qint64 intArgument(const JSONValue& arguments, const QString& key, qint64 fallback, qint64 minimum,
                   qint64 maximum) {
    const std::optional<qint64> value = arguments.asObject().value(key).intValue();
    if (!value) {
        return fallback;
    }
    // The bounds apply to given numbers and not to the fallback, so callers must pass a fallback
    // already inside them. std::clamp also requires minimum not to exceed maximum.
    return std::clamp(*value, minimum, maximum);
}

std::optional<QString> shownLocale(const QString& storefront, const QStringList& available,
                                   const QString& primaryLocale) {
    const Storefront shown = storefrontForCode(storefront);
    for (const QString& locale : shown.locales()) {
        if (available.contains(locale)) {
            return locale;
        }
    }
    if (available.contains(primaryLocale)) {
        return primaryLocale;
    }
    if (!available.isEmpty()) {
        return available.first();
    }
    return std::nullopt;
}

const JSONValue& appArgumentSchema() {
    // Built on first use and kept for the rest of the run, so the returned reference stays valid.
    static const JSONValue schema = stringSchema(
        QStringLiteral("The app: its App Store id or its name as list_apps shows it."));
    return schema;
}

const JSONValue& storefrontArgumentSchema() {
    static const JSONValue schema = stringSchema(
        QStringLiteral("Two-letter App Store storefront, such as us or br. Defaults to the one the "
                       "app is showing in Vantora."));
    return schema;
}

} // namespace vantora

namespace vantora {

namespace {

// Puts an underscore before each capital except a leading one: "appId" becomes "app_id", while
// "appID" would become "app_i_d".
QString snakeCase(const QString& key) {
    QString result;
    for (qsizetype index = 0; index < key.size(); ++index) {
        const QChar c = key.at(index);
        if (c.isUpper() && index > 0) {
            result += QLatin1Char('_');
        }
        result += c.toLower();
    }
    return result;
}

// Walks arrays and objects to any depth and renames keys alone; text values keep their capitals.
JSONValue snakeCaseKeys(const JSONValue& value) {
    if (value.isArray()) {
        JSONValue::Array elements;
        for (const JSONValue& element : value.asArray()) {
            elements.append(snakeCaseKeys(element));
        }
        return elements;
    }
    if (value.isObject()) {
        JSONValue::Object members;
        for (auto it = value.asObject().cbegin(); it != value.asObject().cend(); ++it) {
            members.insert(snakeCase(it.key()), snakeCaseKeys(it.value()));
        }
        return members;
    }
    return value;
}

} // namespace

JSONValue encodeAsJSONValue(const QJsonValue& encoded) {
    try {
        return snakeCaseKeys(JSONValue::fromQJsonValue(encoded));
    } catch (const Error&) {
        // A record that cannot be written is answered as null, as the tools promise.
        return JSONValue();
    }
}

} // namespace vantora
