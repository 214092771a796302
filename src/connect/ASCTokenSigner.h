#pragma once

#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "connect/ASCCredentials.h"
#include "connect/ASCSigningKey.h"

namespace vantora {

// Signs the short-lived ES256 tokens that App Store Connect asks of every request. Holds
// nothing but the key: each call builds a fresh token from the time it is given.
struct ASCTokenSigner {
    // Tokens never live longer than this, whatever the caller asks.
    static constexpr qint64 maxLifetimeSeconds = 1200;
    // The issue time lies this far in the past, so a peer whose clock runs behind accepts it.
    static constexpr qint64 backdateSeconds = 30;

    // The token "header.claims.signature", each part Base64url without padding; throws Error
    // when signing fails.
    QString sign(double lifetimeSeconds, const QDateTime& now,
                 const std::optional<QStringList>& scope = std::nullopt) const;

    ASCCredentials credentials;
    ASCSigningKey key;
};

} // namespace vantora
