#pragma once

#include <QString>

namespace vantora {

// One locale of an App Store Connect listing, as the API returns it.
struct ASCLocaleListing {
    // App Store Connect locale code, for example en-US.
    QString locale;
    QString name;
    QString subtitle;
    // The keyword field.
    QString keywords;
    QString description;
    QString promotionalText;

    bool operator==(const ASCLocaleListing& other) const = default;
};

} // namespace vantora
