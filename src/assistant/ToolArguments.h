#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QJsonValue>
#include <QStringList>

#include "assistant/MCPAppSummary.h"
#include "model/JSONValue.h"

namespace vantora {

// Readers of the arguments assistants send, shared by every tool. Arguments are outside input:
// what they name is checked here, before any file, query or request is built from it.

// The member's text trimmed of white space and line breaks; none when the arguments are no
// object or the member is missing, not text or blank.
std::optional<QString> stringArgument(const JSONValue& arguments, const QString& key);

// The app named by "app": its exact id, else its whole name or else a part of it, letter case
// ignored. Throws MCPToolError when none or several match.
MCPAppSummary resolveApp(const JSONValue& arguments, const QList<MCPAppSummary>& apps);

// The storefront named by "storefront" (two letters, lower-cased), else the one that shows the
// "locale" argument, else the app's own. Throws MCPToolError for a storefront of another form.
QString resolveStorefront(const JSONValue& arguments, const MCPAppSummary& app);

// A whole-number member such as "days" or "limit", truncated toward zero, kept within the given
// bounds; the default when it is absent or not a number.
qint64 intArgument(const JSONValue& arguments, const QString& key, qint64 fallback, qint64 minimum,
                   qint64 maximum);

// The locale a storefront shows among the available ones, as the listing rules choose it: the
// storefront's own locales first, then the primary locale, then the first available one.
std::optional<QString> shownLocale(const QString& storefront, const QStringList& available,
                                   const QString& primaryLocale);

// The property schemas of "app" and "storefront" that most tools declare.
const JSONValue& appArgumentSchema();
const JSONValue& storefrontArgumentSchema();

} // namespace vantora

namespace vantora {

// A record's encoded JSON as the tools answer it: every key in snake_case (appId → app_id).
JSONValue encodeAsJSONValue(const QJsonValue& encoded);

} // namespace vantora
