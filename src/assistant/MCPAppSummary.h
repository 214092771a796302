#pragma once

#include <QString>
#include <QStringList>

namespace vantora {

// One tracked app as the assistant integration lists it.
struct MCPAppSummary {
    // App Store id.
    QString id;
    QString name;
    // Storefront code.
    QString storefront;
    QStringList analyzedStorefronts;
    // Whether the app is linked to App Store Connect.
    bool connected = false;
    QString primaryLocale;
    QStringList liveLocales;

    bool operator==(const MCPAppSummary& other) const = default;
};

} // namespace vantora
