#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

namespace vantora {

// A short-lived permission from the account service to call the keyword classifier.
struct AccessGrant {
    // Bearer token for the account service's own endpoints.
    QString accessToken;
    // When the token stops being accepted, in seconds since 1970-01-01 00:00 UTC.
    double expiresAt = 0;
    // This Mac's long-lived secret; only a registration hands it out.
    std::optional<QString> deviceSecret;

    // Reads the members "accessToken", "expiresAt" (a number) and the optional "deviceSecret";
    // throws DecodingError.
    static AccessGrant decode(const QByteArray& json);

    bool operator==(const AccessGrant& other) const = default;
};

} // namespace vantora
