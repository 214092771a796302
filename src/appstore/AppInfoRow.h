#pragma once

#include <optional>

#include <QString>
#include <QUrl>

#include "appstore/AppInfo.h"
#include "appstore/KindBadgeKind.h"

namespace vantora {

// What an app row draws: its place, artwork, name, detail line, note and store link.
struct AppInfoRowContent {
    std::optional<int> position;
    std::optional<QString> artworkURL;
    QString name;
    QString detail;
    std::optional<QString> note;
    std::optional<KindBadgeKind> badge;
    std::optional<QUrl> storeURL;

    bool operator==(const AppInfoRowContent& other) const = default;
};

// One app row as a screen lists it, with what to show until the store's facts arrive.
struct AppInfoRow {
    QString id;
    QString fallbackName;
    std::optional<QString> fallbackDetail;
    std::optional<QString> note;
    std::optional<int> position;
    std::optional<KindBadgeKind> badge;

    // The row's content from the store's entry for its id, or from its fallbacks when there is
    // none yet.
    AppInfoRowContent content(const std::optional<AppInfo>& info) const;
};

// The genre, then the rating, the count of ratings, the price and the month of the last update,
// as far as they are known, joined with " · "; numbers and months in the user's locale.
QString appInfoDetail(const AppInfo& info);

} // namespace vantora
