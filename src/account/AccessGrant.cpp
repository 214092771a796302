/*
 * Builds an access grant from JSON text member by member; a missing required member throws, so no
 * half-filled grant reaches the caller.
 */
#include "account/AccessGrant.h"

#include "platform/JsonDecode.h"

namespace vantora {

AccessGrant AccessGrant::decode(const QByteArray& json) {
    const QJsonObject object = parseJsonObject(json);
    AccessGrant grant;
    grant.accessToken = requireString(object, QStringLiteral("accessToken"));
    grant.expiresAt = requireDouble(object, QStringLiteral("expiresAt"));
    grant.deviceSecret = optionalString(object, QStringLiteral("deviceSecret"));
    return grant;
}

} // namespace vantora
