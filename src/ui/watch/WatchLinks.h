#pragma once

#include <optional>

#include <QString>
#include <QUrl>

#include "tracking/WatchedApp.h"

namespace vantora {

// The outside addresses the watch screens open or load. Stored texts came from the store's
// lookups and the watch file, so each is taken only as a web address of bounded length, and
// built addresses only from a numeric id and a two-letter storefront.
class WatchLinks {
public:
    // The longest stored address, in UTF-8 bytes, that the screens will use.
    static constexpr qsizetype maxAddressBytes = 2048;

    // The app's store page: its stored address when that is a web link, else the page built
    // from its id and storefront; none when neither can be had.
    static std::optional<QUrl> storePage(const WatchedApp& app);
    // The analytics site's overview of the app, "/overview/<id>?country=<CC>".
    static std::optional<QUrl> estimatesPage(const WatchedApp& app);
    // An icon address the artwork view may fetch.
    static std::optional<QString> artwork(const std::optional<QString>& address);
};

} // namespace vantora
