/*
 * Decides from a URL's text alone, with no name look-up, whether the program may connect to it.
 * isAllowed is refusal without its reason, and refusal asks isLoopbackHost only for plain http.
 * sameOrigin stands apart and compares two URLs without applying the rule.
 */
#include "platform/UrlPolicy.h"

#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace vantora::UrlPolicy {

bool isAddress(const QString& host) {
    const QByteArray text = host.toLatin1();
    unsigned char bytes[sizeof(in6_addr)];
    return host.size() == text.size() && (::inet_pton(AF_INET, text.constData(), bytes) == 1 ||
                                          ::inet_pton(AF_INET6, text.constData(), bytes) == 1);
}

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QByteArray text = host.toLatin1();
    if (host.size() != text.size()) {
        return false;
    }
    in_addr v4{};
    if (::inet_pton(AF_INET, text.constData(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    if (::inet_pton(AF_INET6, text.constData(), &v6) != 1) {
        return false;
    }
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        return v6.s6_addr[12] == 127;
    }
    return IN6_IS_ADDR_LOOPBACK(&v6);
}

bool isAllowed(const QUrl& url) {
    return !refusal(url);
}

std::optional<QString> refusal(const QUrl& url) {
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) {
        return QStringLiteral("it is not a whole web address");
    }
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("https")) {
        return std::nullopt;
    }
    if (scheme != QLatin1String("http")) {
        return QStringLiteral("only https, or plain http to this computer, is allowed");
    }
    if (!isLoopbackHost(url.host())) {
        return QStringLiteral("plain http is allowed only to this computer");
    }
    return std::nullopt;
}

namespace {

int portOf(const QUrl& url) {
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           portOf(a) == portOf(b);
}

} // namespace vantora::UrlPolicy
