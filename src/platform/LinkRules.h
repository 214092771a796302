#pragma once

#include <optional>

#include <QString>
#include <QUrl>

namespace vantora {

// Which outside links the program hands to the browser: only web pages, so a stored or pasted
// text can never launch a local file or another program's scheme.
namespace LinkRules {

// An absolute http or https address with a host.
bool isWebLink(const QUrl& url);
// A web link whose host is the domain or one of its subdomains, letter case aside.
bool isAppLinkHost(const QUrl& url, const QString& domain);
// The stored link when it is a web link; otherwise the product page built from a numeric App
// Store id and a two-letter storefront; absent when neither can be had.
std::optional<QUrl> productPage(const QString& storedLink, const QString& appId,
                                const QString& storefront);
// The app's distribution page on the App Store Connect web site; absent for an id that is not
// all digits.
std::optional<QUrl> connectPage(const QString& appId);

} // namespace LinkRules

} // namespace vantora
