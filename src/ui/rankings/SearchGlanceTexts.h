#pragma once

#include <optional>

#include <QList>
#include <QLocale>
#include <QString>
#include <QUrl>

#include "appstore/AppStoreRecords.h"

namespace vantora {

// The words and links of the search glance, away from any widget.
struct SearchGlanceTexts {
    static constexpr int step = 10;

    // "The apps Apple shows first in the United States" while loading; "23 apps in … · you're
    // #4" or "… · you're not in the first 200" once the apps are in.
    static QString subtitle(const std::optional<QList<ITunesApp>>& apps, const QString& ownAppId,
                            const QString& storefront);
    // "1,234 ratings · ★ 4.6 · released Mar 2021".
    static QString facts(const ITunesApp& app, const QLocale& locale = QLocale());
    // The app's store page: its own address when that is http(s), else one built from a
    // two-letter storefront and the id. None when neither is possible, and the menu leaves
    // the links out.
    static std::optional<QUrl> storeLink(const ITunesApp& app, const QString& storefront);
    static std::optional<QUrl> sensorTowerLink(const ITunesApp& app, const QString& storefront);
    // "Load 10 More"; none when every app is listed.
    static std::optional<QString> loadMoreTitle(int total, int shown);
};

} // namespace vantora
