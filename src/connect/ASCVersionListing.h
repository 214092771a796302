#pragma once

#include <QList>
#include <QString>

#include "connect/ASCLocaleListing.h"

namespace vantora {

// One App Store version with its localized listings, as the API returns it.
struct ASCVersionListing {
    QString versionString;
    // App Store Connect's state of the version, for example READY_FOR_SALE.
    QString state;
    // The version is the one live on the store.
    bool isLive = false;
    QList<ASCLocaleListing> locales;

    bool operator==(const ASCVersionListing& other) const = default;
};

} // namespace vantora
