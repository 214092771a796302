#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace vantora {

// The App Store Connect locale chosen to stand for a storefront in an app.
struct StorefrontLocale {
    QString locale;
    // True when the storefront's preferred locale was not what the app had.
    bool isFallback = false;

    bool operator==(const StorefrontLocale& other) const = default;
};

// The storefront an App Store Connect locale serves; locales the table lacks go by language,
// and anything else goes to the United States.
QString storefrontCodeForLocale(const QString& locale);

// The storefront that lists the locale as its preferred one, if any does.
std::optional<QString> storefrontCodeForPublishLocale(const QString& locale);

// Which of an app's locales to use for a storefront: the first of the storefront's own locales
// the app has, else the app's primary locale, else its first locale; absent for no locales.
std::optional<StorefrontLocale> localeForStorefront(const QString& storefrontCode,
                                                    const QStringList& appLocales,
                                                    const QString& primaryLocale);

} // namespace vantora
