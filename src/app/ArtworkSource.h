#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include <qcorotask.h>

#include "platform/HttpClient.h"

namespace vantora {

// Fetches app artwork for every view over one connection manager: web addresses only, and no
// more bytes than an icon needs, so a hostile address can neither reach a local file nor fill
// memory.
class ArtworkSource {
public:
    static constexpr qint64 maximumBytes = 2 * 1024 * 1024;

    ArtworkSource();

    // The address as stored, when it is a web link.
    static std::optional<QUrl> addressOf(const std::optional<QString>& urlString);

    // The image's bytes; none for an address that is no web link, a failed request or an
    // answer other than success. Never throws.
    QCoro::Task<std::optional<QByteArray>> fetch(QUrl url);

    // Lets a local test server stand in for the image host.
    void allowLoopbackFor(const QUrl& url) { m_http.allowPlainHttpToLoopbackFor(url); }

private:
    HttpClient m_http;
};

} // namespace vantora
