/*
 * Runs two trial requests with the connected key and turns their outcomes into a small record that
 * can be written as JSON and read back. The listing check goes first and is judged by whether the
 * read throws; the report check follows and is judged by the HTTP status alone. Each check catches
 * its own exceptions, so a failure in one still lets the other run.
 */
#include "connect/ASCCapabilities.h"

#include <QJsonObject>

#include "connect/ASCAttributes.h"
#include "connect/ASCClient.h"
#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"

namespace vantora {

namespace {

// An ongoing report request without the app it would be for: the service judges the content
// only when the key is allowed to ask at all.
QByteArray reportProbeBody() {
    return QByteArrayLiteral(
        R"({"data":{"type":"analyticsReportRequests","attributes":{"accessType":"ONGOING"}}})");
}

// A 409 gives true because the service got as far as judging the content. A 401, a 500 or a 429
// left after the retries says nothing about the role and gives nullopt.
std::optional<bool> createsReportsFor(int status) {
    switch (status) {
    case 400:
    case 409:
    case 422:
        return true;
    case 403:
        return false;
    default:
        return std::nullopt;
    }
}

QCoro::Task<bool> listingCheck(std::shared_ptr<ASCClient> client, QString appId,
                               CancellationToken cancel) {
    try {
        // pathSegment is called inside the try, so an id it refuses also ends as false. An empty
        // collection still counts as readable.
        co_await client->getAll<ASCAttributes::AppInfo>(
            QStringLiteral("/v1/apps/%1/appInfos").arg(ASCClient::pathSegment(appId)), {}, cancel);
        co_return true;
    } catch (const std::exception&) {
        co_return false;
    }
}

QCoro::Task<std::optional<bool>> reportCheck(std::shared_ptr<ASCClient> client,
                                             CancellationToken cancel) {
    try {
        // With failOnError false, a 403 or 409 comes back as a status; as an exception it would
        // end in the catch below and be lost as unknown.
        const ASCClient::Answer answer = co_await client->send(
            "POST", client->url(QStringLiteral("/v1/analyticsReportRequests")), reportProbeBody(),
            false, cancel);
        co_return createsReportsFor(answer.status);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

} // namespace

QCoro::Task<ASCCapabilities> ASCCapabilities::probe(std::shared_ptr<ASCClient> client,
                                                    std::optional<QString> appId,
                                                    CancellationToken cancel) {
    ASCCapabilities capabilities;
    if (appId) {
        capabilities.readsListings = co_await listingCheck(client, *appId, cancel);
    }
    capabilities.createsReports = co_await reportCheck(client, cancel);
    co_return capabilities;
}

QByteArray ASCCapabilities::toJson() const {
    QJsonObject object{{QStringLiteral("readsListings"), readsListings}};
    if (createsReports) {
        // Leaving the member out keeps "unknown" distinct from false after a round trip through
        // fromJson.
        object.insert(QStringLiteral("createsReports"), *createsReports);
    }
    return JsonWriter::write(object);
}

ASCCapabilities ASCCapabilities::fromJson(const QByteArray& json) {
    const QJsonObject object = parseJsonObject(json);
    return {requireBool(object, QStringLiteral("readsListings")),
            optionalBool(object, QStringLiteral("createsReports"))};
}

} // namespace vantora
