#pragma once

#include <QString>

#include "assistant/MCPAppSummary.h"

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

} // namespace vantora::MetadataTools
