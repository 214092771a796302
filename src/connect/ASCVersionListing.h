#pragma once

#include <QList>
#include <QString>

#include "connect/ASCLocaleListing.h"

namespace vantora {

// One side of an app's App Store Connect listing, the live one or the one being prepared,
// with its locales.
struct ASCVersionListing {
    // Texts compare in canonical form; locales in order.
    bool operator==(const ASCVersionListing& other) const;

    // Empty when the side has no version.
    QString versionString;
    // App Store Connect's state of the version, for example READY_FOR_SALE (or of the app info
    // when there is no version).
    QString state;
    // The version is the one live on the store.
    bool isLive = false;
    QList<ASCLocaleListing> locales;
};

} // namespace vantora
