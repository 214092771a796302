/*
 * Reads apps, app infos and App Store versions through the client and turns them into the
 * program's own types. Both the app infos and the versions are fetched as a list first, then with
 * one localization read per entry. The listing runs these two halves side by side and hands both
 * results to assemble(). A failed read ends the call with an exception, so callers get no partial
 * list.
 */
#include "connect/ASCReader.h"

#include <algorithm>
#include <exception>

#include <QCollator>
#include <QLocale>
#include <QStringList>

#include "connect/ASCClient.h"
#include "connect/ASCError.h"
#include "platform/ScopeExit.h"

namespace vantora::ASCReader {

namespace {

// Fills in what the service left out: an app with id 42 and no name becomes "App 42", a missing
// bundle id is empty and a missing primary locale is en-US.
ASCApp appOf(const ASCResource<ASCAttributes::App>& resource) {
    const ASCAttributes::App attributes = resource.attributes.value_or(ASCAttributes::App{});
    return {resource.id, attributes.name.value_or(QStringLiteral("App ") + resource.id),
            attributes.bundleId.value_or(QString()),
            attributes.primaryLocale.value_or(QStringLiteral("en-US"))};
}

// The version states asked for: live and editable ones except READY_FOR_SALE, in code order.
QString versionStateFilter() {
    // The sum is a new set, so removing a state leaves the shared static sets as they are. The
    // result starts with DEVELOPER_REJECTED and ends with REJECTED; sorting keeps the query text
    // the same on each call.
    QSet<QString> states = liveVersionStates() + editableVersionStates();
    states.remove(QStringLiteral("READY_FOR_SALE"));
    QStringList sorted(states.cbegin(), states.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted.join(u',');
}

ASCQuery versionQuery(const QString& stateFilterName, const QString& stateFilter) {
    return {{QStringLiteral("filter[platform]"), QStringLiteral("IOS")},
            {stateFilterName, stateFilter},
            {QStringLiteral("limit"), QStringLiteral("20")}};
}

ASCQuery versionStateQuery() {
    return versionQuery(QStringLiteral("filter[appVersionState]"), versionStateFilter());
}

// The older filter, for a service that refuses the version-state one.
ASCQuery storeStateQuery() {
    // This filter names the live state READY_FOR_SALE, where the version-state filter uses
    // READY_FOR_DISTRIBUTION. The other five states are the same in both, so a change to the
    // editable states must be made here as well.
    return versionQuery(QStringLiteral("filter[appStoreState]"),
                        QStringLiteral("READY_FOR_SALE,PREPARE_FOR_SUBMISSION,DEVELOPER_REJECTED,"
                                       "REJECTED,METADATA_REJECTED,INVALID_BINARY"));
}

QString versionsPath(const QString& appId) {
    return QStringLiteral("/v1/apps/%1/appStoreVersions").arg(ASCClient::pathSegment(appId));
}

// Only the attributes the program keeps, 200 apps a page.
ASCQuery appsQuery() {
    return {{QStringLiteral("fields[apps]"), QStringLiteral("name,bundleId,sku,primaryLocale")},
            {QStringLiteral("limit"), QStringLiteral("200")}};
}

const ASCQuery& localizationQuery() {
    static const ASCQuery query{{QStringLiteral("limit"), QStringLiteral("200")}};
    return query;
}

} // namespace

const QSet<QString>& liveVersionStates() {
    // Holds the live state under both names, so a version counts as live whichever of the two
    // filters found it.
    static const QSet<QString> states{QStringLiteral("READY_FOR_DISTRIBUTION"),
                                      QStringLiteral("READY_FOR_SALE")};
    return states;
}

const QSet<QString>& editableVersionStates() {
    static const QSet<QString> states{
        QStringLiteral("PREPARE_FOR_SUBMISSION"), QStringLiteral("DEVELOPER_REJECTED"),
        QStringLiteral("REJECTED"), QStringLiteral("METADATA_REJECTED"),
        QStringLiteral("INVALID_BINARY")};
    return states;
}

const QSet<QString>& liveInfoStates() {
    static const QSet<QString> states{QStringLiteral("READY_FOR_DISTRIBUTION"),
                                      QStringLiteral("READY_FOR_SALE")};
    return states;
}

QCoro::Task<QList<ASCApp>> apps(std::shared_ptr<ASCClient> client, CancellationToken cancel) {
    const auto resources = co_await client->getAll<ASCAttributes::App>(QStringLiteral("/v1/apps"),
                                                                       appsQuery(), cancel);
    QList<ASCApp> result;
    result.reserve(resources.size());
    for (const auto& resource : resources) {
        result.append(appOf(resource));
    }
    // Names are ordered by the rules of the user's locale with letter case ignored. The stable
    // sort keeps apps whose names compare equal in the order the service sent them.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(result.begin(), result.end(), [&](const ASCApp& a, const ASCApp& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    co_return result;
}

QCoro::Task<QList<AppInfoEntry>> appInfos(QString appId, std::shared_ptr<ASCClient> client,
                                          CancellationToken cancel) {
    const auto infos = co_await client->getAll<ASCAttributes::AppInfo>(
        QStringLiteral("/v1/apps/%1/appInfos").arg(ASCClient::pathSegment(appId)), {}, cancel);
    QList<AppInfoEntry> result;
    for (const auto& info : infos) {
        // The localizations are read one app info after another, which keeps the entries in the
        // service's order. An error here drops the entries already gathered.
        auto locales = co_await client->getAll<ASCAttributes::AppInfoLocalization>(
            QStringLiteral("/v1/appInfos/%1/appInfoLocalizations")
                .arg(ASCClient::pathSegment(info.id)),
            localizationQuery(), cancel);
        result.append({info, std::move(locales)});
    }
    co_return result;
}

QCoro::Task<QList<VersionEntry>> versions(QString appId, std::shared_ptr<ASCClient> client,
                                          CancellationToken cancel) {
    const QString path = versionsPath(appId);
    QList<ASCResource<ASCAttributes::AppStoreVersion>> found;
    bool filterRefused = false;
    try {
        found = co_await client->getAll<ASCAttributes::AppStoreVersion>(path, versionStateQuery(),
                                                                        cancel);
    } catch (const ASCError& error) {
        // Only an HTTP 400 is taken as a refusal of the filter. Other failures, such as a 401 or a
        // lost connection, would not be cured by another filter and go to the caller unchanged.
        if (error.kind() != ASCError::Kind::http || error.status() != 400) {
            throw;
        }
        // The second request waits for the end of the handler because C++ does not allow co_await
        // inside a catch block.
        filterRefused = true;
    }
    if (filterRefused) {
        found = co_await client->getAll<ASCAttributes::AppStoreVersion>(path, storeStateQuery(),
                                                                        cancel);
    }
    QList<VersionEntry> result;
    for (const auto& version : found) {
        auto locales = co_await client->getAll<ASCAttributes::AppStoreVersionLocalization>(
            QStringLiteral("/v1/appStoreVersions/%1/appStoreVersionLocalizations")
                .arg(ASCClient::pathSegment(version.id)),
            localizationQuery(), cancel);
        result.append({version, std::move(locales)});
    }
    co_return result;
}

QCoro::Task<ASCListing> listing(ASCApp app, std::shared_ptr<ASCClient> client,
                                CancellationToken cancel) {
    // The version half has a token of its own, so a failed app-info half can stop it alone.
    CancellationToken versionsCancel;
    // Cancelling the caller's token also cancels the version half. The link goes one way: stopping
    // the versions leaves the caller's token alone.
    const auto link = cancel.onCancel([versionsCancel] { versionsCancel.cancel(); });
    QCoro::Task<QList<AppInfoEntry>> infoTask = appInfos(app.id, client, cancel);
    // QCoro tasks start when they are called, so both halves are under way before the first one is
    // awaited.
    QCoro::Task<QList<VersionEntry>> versionTask = versions(app.id, client, versionsCancel);

    // Takes the callback off the caller's token on every way out, exceptions included, so a token
    // that lives longer does not collect callbacks from finished calls.
    const auto unlink = ScopeExit([&] { cancel.removeCallback(link); });

    QList<AppInfoEntry> infos;
    std::exception_ptr infoFailure;
    try {
        infos = co_await std::move(infoTask);
    } catch (...) {
        // Kept for later, since the version task still has to be awaited and that cannot be done
        // inside the handler.
        infoFailure = std::current_exception();
    }
    if (infoFailure) {
        // The version half is told to stop and then awaited, so it has ended before this call
        // leaves. Whatever it returns or throws is dropped.
        versionsCancel.cancel();
        try {
            co_await std::move(versionTask);
        } catch (...) {
            // The app-info failure is the one reported.
        }
        std::rethrow_exception(infoFailure);
    }
    // A failure of the version half passes straight to the caller; the app infos are complete by
    // then, so nothing else needs stopping.
    const QList<VersionEntry> found = co_await std::move(versionTask);
    co_return assemble(app.id, app.primaryLocale, infos, found);
}

} // namespace vantora::ASCReader
