#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "model/JSONValue.h"

namespace vantora::MetadataTools {

// One set of listing fields an assistant proposes; at least one field is present.
struct MetadataOption {
    std::optional<QString> name;
    std::optional<QString> subtitle;
    std::optional<QString> keywords;
    // Which searches it covers, in the assistant's words; may be empty.
    QString why;

    bool operator==(const MetadataOption& other) const = default;
};

// Options an assistant asks the window to show next to the live listing, for the user to save
// one as a draft.
struct OptionsPresentation {
    QUuid id;
    QString appId;
    QString storefront;
    QString locale;
    QList<MetadataOption> options;
    // The only locales a draft saved from these options may be published to.
    QStringList publishableLocales;
    QDateTime receivedAt;

    bool operator==(const OptionsPresentation& other) const = default;
};

// The "options" argument as a non-empty list; throws MCPToolError for a missing or empty list or
// an option without any field.
QList<MetadataOption> parseOptions(const JSONValue& arguments);

} // namespace vantora::MetadataTools
