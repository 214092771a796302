#pragma once

#include <optional>

#include <QString>
#include <QUrl>

namespace vantora {

// The one rule for where the program may connect: https anywhere, plain http only to this
// machine (tests and local services).
namespace UrlPolicy {

// An IPv4 or IPv6 address written out, which needs no name look-up.
bool isAddress(const QString& host);
// "localhost" or an address of this machine's loopback network.
bool isLoopbackHost(const QString& host);
// An absolute http(s) address with a host that the rule allows.
bool isAllowed(const QUrl& url);
// Why the rule refuses the address, as a clause to follow a colon; none when it is allowed.
std::optional<QString> refusal(const QUrl& url);
// Same scheme, host (any letter case) and port, the default port counting as written.
bool sameOrigin(const QUrl& a, const QUrl& b);

} // namespace UrlPolicy

} // namespace vantora
