/*
 * Builds the App Store client's errors through one factory per kind, which writes the sentence for
 * the user and keeps the subject apart from it, so callers need not parse the text. Only http()
 * passes a status; the others leave it at 0.
 */
#include "appstore/AppStoreError.h"

namespace vantora {

AppStoreError::AppStoreError(Kind kind, QString message, QString subject, int status)
    : Error(std::move(message))
    , m_kind(kind)
    , m_subject(std::move(subject))
    , m_status(status) {}

AppStoreError AppStoreError::invalidReference(const QString& text) {
    return AppStoreError(Kind::InvalidReference,
                         QStringLiteral("Cannot find an App Store id in \"%1\".").arg(text), text);
}

AppStoreError AppStoreError::notFound(const QString& appId, const QString& storefront) {
    return AppStoreError(
        Kind::NotFound,
        QStringLiteral("iTunes lookup returned nothing for id %1 on the %2 storefront.")
            .arg(appId, storefront.toUpper()),
        appId);
}

AppStoreError AppStoreError::http(int status, const QString& subject) {
    return AppStoreError(
        Kind::Http,
        QStringLiteral("Apple answered HTTP %1 for \"%2\".").arg(QString::number(status), subject),
        subject, status);
}

AppStoreError AppStoreError::throttled(const QString& term) {
    return AppStoreError(Kind::Throttled,
                         QStringLiteral("Apple throttled the search for \"%1\".").arg(term), term);
}

AppStoreError AppStoreError::network(const QString& message) {
    // The whole message doubles as the subject, as no separate term is passed in.
    return AppStoreError(Kind::Network, message, message);
}

} // namespace vantora
