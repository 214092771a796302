/*
 * Turns stored artwork addresses into web links and downloads them, with a limit on size and time
 * set once for every request. Whatever goes wrong with an address or answer comes back as no
 * value.
 */
#include "app/ArtworkSource.h"

#include "platform/Error.h"
#include "platform/LinkRules.h"

namespace vantora {

ArtworkSource::ArtworkSource() {
    m_http.setDefaultMaxBodyBytes(maximumBytes);
    m_http.setDefaultTimeout(30);
}

std::optional<QUrl> ArtworkSource::addressOf(const std::optional<QString>& urlString) {
    if (!urlString) {
        return std::nullopt;
    }
    const QUrl url(*urlString, QUrl::StrictMode);
    if (!LinkRules::isWebLink(url)) {
        return std::nullopt;
    }
    return url;
}

QCoro::Task<std::optional<QByteArray>> ArtworkSource::fetch(QUrl url) {
    // Tested again because callers may pass an address that did not come from addressOf().
    if (!LinkRules::isWebLink(url)) {
        co_return std::nullopt;
    }
    std::optional<QByteArray> bytes;
    try {
        auto request = m_http.get(url);
        const HttpResponse response = co_await std::move(request);
        if (response.isSuccess()) {
            bytes = response.body;
        }
    } catch (const Error&) {
        // A missing icon leaves the placeholder; nothing to tell the user.
    }
    co_return bytes;
}

} // namespace vantora
