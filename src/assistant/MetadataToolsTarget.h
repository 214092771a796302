#pragma once

#include <optional>

#include <QString>

#include <qcorotask.h>

#include "assistant/MCPAppSummary.h"
#include "model/JSONValue.h"
#include "plan/MetadataValidation.h"

namespace vantora {
class AppDataSource;
}

namespace vantora::MetadataTools {

// Where one of the assistant's metadata tools works: an app, a storefront and a locale with the
// live fields the tool checks proposals against.
struct Target {
    struct Fields {
        QString name;
        QString subtitle;
        QString keywords;

        bool operator==(const Fields& other) const = default;
    };

    MCPAppSummary app;
    // Two-letter storefront code.
    QString storefront;
    // App Store Connect locale code.
    QString locale;
    Fields current;

    bool operator==(const Target& other) const = default;
};

// The app, storefront and locale the arguments name, with the fields live there as far as the
// Plan knows them. Throws only what naming the app or the storefront throws: without an
// analysis the live fields are empty.
QCoro::Task<Target> resolveTarget(JSONValue arguments, AppDataSource* data);

// Checks proposed fields (trimmed, blank ones absent) merged over the target's live fields.
MetadataValidation checkAgainst(const Target& target, const std::optional<QString>& name,
                                const std::optional<QString>& subtitle,
                                const std::optional<QString>& keywords);

} // namespace vantora::MetadataTools
