/*
 * Text is trimmed and parsed, then must pass the same test as a ready-made URL.
 */
#include "platform/ExternalLink.h"

#include <QString>

namespace vantora::ExternalLink {

bool isOpenable(const QUrl& url) {
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("https") || scheme == QStringLiteral("http");
}

QUrl fromText(const QString& text) {
    // Strict parsing turns malformed text into an invalid URL instead of repairing it.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return isOpenable(url) ? url : QUrl();
}

} // namespace vantora::ExternalLink
