#include "app/StartRequests.h"

#include "platform/LinkRules.h"

namespace vantora {

bool StartRequests::isCallback(const QUrl& url) {
    return url.isValid() && url.scheme().compare(QLatin1String("vantora"), Qt::CaseInsensitive) == 0;
}

void StartRequests::handle(const QStringList& words) {
    for (const QString& word : words) {
        const QUrl url(word, QUrl::StrictMode);
        if (isCallback(url)) {
            emit callbackReceived(url);
        } else if (LinkRules::isAppLinkHost(url, QStringLiteral("apple.com"))) {
            emit appLinkReceived(url);
        }
    }
}

} // namespace vantora
