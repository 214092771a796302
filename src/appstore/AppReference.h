#pragma once

#include <optional>

#include <QString>

namespace vantora {

// An app named by the user: its App Store id and, when the link gave one, its storefront.
struct AppReference {
    QString appId;
    std::optional<QString> storefront;

    bool operator==(const AppReference& other) const = default;
};

// Reads a bare id or an App Store link ("https://apps.apple.com/gb/app/name/id555"). Ids are
// ASCII digits only. Throws AppStoreError::invalidReference with the text as given.
AppReference parseAppReference(const QString& text);

} // namespace vantora
