/*
 * Sorts the words of a program start into signals. Each word is tested as a settings digest first,
 * then as a callback, then as an app link, and one that fits none is passed over silently. Links
 * are announced in the order given, a settings difference once at the end.
 */
#include "app/StartRequests.h"

#include "platform/InfoDictionary.h"
#include "platform/LinkRules.h"

namespace vantora {

namespace {

QString settingsPrefix() {
    return QStringLiteral("--settings=");
}

} // namespace

StartRequests::StartRequests(QObject* parent)
    : QObject(parent)
    , m_settings(InfoDictionary::settingsDigest()) {}

QString StartRequests::settingsWord() {
    return settingsPrefix() + InfoDictionary::settingsDigest();
}

bool StartRequests::isCallback(const QUrl& url) {
    // Schemes are compared without regard to case.
    return url.isValid() && url.scheme().compare(QLatin1String("vantora"), Qt::CaseInsensitive) == 0;
}

void StartRequests::handle(const QStringList& words) {
    bool otherSettings = false;
    for (const QString& word : words) {
        if (word.startsWith(settingsPrefix())) {
            otherSettings = otherSettings || word.mid(settingsPrefix().size()) != m_settings;
            continue;
        }
        // Strict parsing leaves a malformed word as an invalid URL instead of repairing it into a
        // link.
        const QUrl url(word, QUrl::StrictMode);
        if (isCallback(url)) {
            emit callbackReceived(url);
        } else if (LinkRules::isAppLinkHost(url, QStringLiteral("apple.com"))) {
            emit appLinkReceived(url);
        }
    }
    if (otherSettings) {
        emit otherSettingsHandedOver();
    }
}

} // namespace vantora
