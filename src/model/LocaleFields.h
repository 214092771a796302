#pragma once

#include <QString>

namespace vantora {

// The title, subtitle and keyword field proposed for one locale while the user edits them.
struct LocaleFields {
    QString name;
    QString subtitle;
    QString keywords;

    bool operator==(const LocaleFields& other) const = default;
};

} // namespace vantora
