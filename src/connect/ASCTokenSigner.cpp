/*
 * Builds a token in one pass: the times are worked out first, then header and claims are written
 * as JSON, joined in Base64url form and signed. The signature is made over the very bytes that are
 * sent, so the JSON is serialised once and reused.
 */
#include "connect/ASCTokenSigner.h"

#include <algorithm>
#include <cmath>

#include <QJsonArray>
#include <QJsonObject>

#include "platform/JsonWriter.h"

namespace vantora {

namespace {

QByteArray base64Url(const QByteArray& bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

} // namespace

QString ASCTokenSigner::sign(double lifetimeSeconds, const QDateTime& now,
                             const std::optional<QStringList>& scope) const {
    // Integer division truncates toward zero, as the claims' whole seconds require.
    const qint64 issued = now.toMSecsSinceEpoch() / 1000 - backdateSeconds;
    // The span counts from the backdated issue time. A lifetime of 600 gives 630, so the token
    // expires 600 seconds after now; 1200 gives 1230, is cut to 1200 and expires 1170 seconds
    // after now.
    double span = std::min(lifetimeSeconds + double(backdateSeconds), double(maxLifetimeSeconds));
    // A non-finite or absurd lifetime must not reach the integer conversion.
    if (std::isnan(span) || span < -double(maxLifetimeSeconds)) {
        span = 0;
    }
    const qint64 expires = issued + qint64(span);

    const QJsonObject header{{QStringLiteral("alg"), QStringLiteral("ES256")},
                             {QStringLiteral("kid"), credentials.keyID},
                             {QStringLiteral("typ"), QStringLiteral("JWT")}};
    QJsonObject claims{{QStringLiteral("iat"), issued},
                       {QStringLiteral("exp"), expires},
                       {QStringLiteral("aud"), QStringLiteral("appstoreconnect-v1")}};
    // A team key names its issuer; any other kind has none to name and sends the fixed subject
    // instead.
    if (credentials.kind == ASCKeyKind::team) {
        claims.insert(QStringLiteral("iss"), credentials.issuerID);
    } else {
        claims.insert(QStringLiteral("sub"), QStringLiteral("user"));
    }
    if (scope) {
        claims.insert(QStringLiteral("scope"), QJsonArray::fromStringList(*scope));
    }
    const QByteArray input =
        base64Url(JsonWriter::write(header)) + '.' + base64Url(JsonWriter::write(claims));
    return QString::fromLatin1(input + '.' + base64Url(key.signES256(input)));
}

} // namespace vantora
