#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QString>

#include <qcorotask.h>

#include "platform/CancellationToken.h"

namespace vantora {

class ASCClient;

// What the connected key may do, found out by trying.
struct ASCCapabilities {
    // The user-defaults entry that caches the last probe.
    static QString defaultsKey() { return QStringLiteral("asc.capabilities"); }

    // Tries to read the app's app infos (no app: false, nothing sent), then asks to create an
    // analytics report request that names no app and reads only the status: 400, 409 or 422
    // mean the key may create them, 403 that it may not, anything else leaves it open. Never
    // throws: a failed check is an answer.
    static QCoro::Task<ASCCapabilities> probe(std::shared_ptr<ASCClient> client,
                                              std::optional<QString> appId,
                                              CancellationToken cancel = {});

    // "createsReports" is written only when known; reading requires "readsListings" and takes
    // a missing or null "createsReports" as unknown. fromJson throws DecodingError.
    QByteArray toJson() const;
    static ASCCapabilities fromJson(const QByteArray& json);

    bool operator==(const ASCCapabilities& other) const = default;

    // The key could read the probed app's app infos.
    bool readsListings = false;
    // The key may create analytics report requests; absent when no answer decided it.
    std::optional<bool> createsReports;
};

} // namespace vantora
