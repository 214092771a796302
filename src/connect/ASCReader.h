#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include "connect/ASCApp.h"
#include "connect/ASCAttributes.h"
#include "connect/ASCListing.h"
#include "connect/ASCResource.h"
#include "platform/CancellationToken.h"

namespace vantora {

class ASCClient;

// Reads of the account's apps and of one app's listing. Each call reads everything anew;
// failures are the client's ASCError (or CancelledError), never a partial result.
namespace ASCReader {

// An app info with its localizations (name and subtitle), in the service's order.
struct AppInfoEntry {
    ASCResource<ASCAttributes::AppInfo> info;
    QList<ASCResource<ASCAttributes::AppInfoLocalization>> locales;
};

// An App Store version with its localizations (keywords, description, promotional text).
struct VersionEntry {
    ASCResource<ASCAttributes::AppStoreVersion> version;
    QList<ASCResource<ASCAttributes::AppStoreVersionLocalization>> locales;
};

// Version states of the version on sale.
const QSet<QString>& liveVersionStates();
// Version states whose metadata can still be written.
const QSet<QString>& editableVersionStates();
// App info states of the listing on sale.
const QSet<QString>& liveInfoStates();

// Every app of the account, sorted by name (localized, ignoring case; ties keep the service's
// order).
QCoro::Task<QList<ASCApp>> apps(std::shared_ptr<ASCClient> client, CancellationToken cancel = {});

// The app's live and editable listing in every locale. The two halves are read at once; when
// the app-info half fails, the other is cancelled and awaited before its error is thrown.
QCoro::Task<ASCListing> listing(ASCApp app, std::shared_ptr<ASCClient> client,
                                CancellationToken cancel = {});
QCoro::Task<QList<AppInfoEntry>> appInfos(QString appId, std::shared_ptr<ASCClient> client,
                                          CancellationToken cancel = {});
// iOS versions in live or editable states; a service that refuses the version-state filter
// (400) is asked once more with the older store-state filter.
QCoro::Task<QList<VersionEntry>> versions(QString appId, std::shared_ptr<ASCClient> client,
                                          CancellationToken cancel = {});

// Chooses the live and editable sides and merges their locales.
ASCListing assemble(const QString& appId, const QString& primaryLocale,
                    const QList<AppInfoEntry>& appInfos, const QList<VersionEntry>& versions);
// One side from its version and app info (either may be absent; both absent gives absent).
std::optional<ASCVersionListing> versionListing(const VersionEntry* version,
                                                const AppInfoEntry* appInfo, bool isLive,
                                                const QString& primaryLocale);

} // namespace ASCReader

} // namespace vantora
