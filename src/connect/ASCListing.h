#pragma once

#include <optional>

#include <QString>

#include "connect/ASCVersionListing.h"

namespace vantora {

// One app's listing in App Store Connect: what is live and what is being prepared.
struct ASCListing {
    bool operator==(const ASCListing& other) const;

    QString appId;
    QString primaryLocale;
    std::optional<ASCVersionListing> live;
    // The side whose metadata can be written; absent when no version is being prepared.
    std::optional<ASCVersionListing> editable;
};

} // namespace vantora
