/*
 * Fills a test server with App Store Connect answers, so that a client can walk from an app to its
 * listing or to its report files. The report answers form a chain in which each one names the id
 * or address used by the next: request r1, reports d, l and p, their instances, their segments,
 * and the files. requests() supplies the start of that chain and reports() the rest, so a full
 * walk needs both. The listing answers form a separate chain built on the app id.
 */
#include "FakeAppStoreConnect.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>

#include "support/ConnectTestSupport.h"
#include "support/DeflateBytes.h"

namespace vantora::test {

// The other attributes are derived from the id: app "7" gets the bundle id com.example.7 and the
// SKU S7. An empty list still answers 200, with no entries.
void FakeAppStoreConnect::apps(const QList<App>& apps) {
    QJsonArray data;
    for (const App& app : apps) {
        data.append(resource(QStringLiteral("apps"), app.id,
                             {{"name", app.name},
                              {"bundleId", "com.example." + app.id},
                              {"sku", "S" + app.id},
                              {"primaryLocale", "en-US"}}));
    }
    m_server.answer("GET", QStringLiteral("/v1/apps"), FakeAnswer::json(200, listBody(data)));
}

// Resource ids are built from the app id, so the listings of several apps don't collide: app "7"
// has info7 with info7en and info7de, and v7 with v7en and v7de. The revision shows up in the
// English subtitle alone, so revision 2 gives "Tides 2" while the German texts and the English
// keywords stay the same.
void FakeAppStoreConnect::listing(const QString& appId, int revision, const QString& state) {
    const QString info = "info" + appId;
    const QString version = "v" + appId;
    const QString number = QString::number(revision);
    // This state is fixed. The state argument goes into appVersionState further down.
    m_server.answer("GET", "/v1/apps/" + appId + "/appInfos",
                    FakeAnswer::json(200, listBody({resource("appInfos", info,
                                                             {{"state", "READY_FOR_SALE"}})})));
    m_server.answer(
        "GET", "/v1/appInfos/" + info + "/appInfoLocalizations",
        FakeAnswer::json(
            200, listBody({resource("appInfoLocalizations", info + "en",
                                    {{"locale", "en-US"}, {"name", "Tidewell"},
                                     {"subtitle", "Tides " + number}}),
                           resource("appInfoLocalizations", info + "de",
                                    {{"locale", "de-DE"}, {"name", "Tidewell"},
                                     {"subtitle", "Gezeiten"}})})));
    m_server.answer("GET", "/v1/apps/" + appId + "/appStoreVersions",
                    FakeAnswer::json(200, listBody({resource("appStoreVersions", version,
                                                             {{"platform", "IOS"},
                                                              {"versionString", "1.0"},
                                                              {"appVersionState", state},
                                                              {"createdDate",
                                                               "2026-01-01T00:00:00Z"}})})));
    m_server.answer(
        "GET", "/v1/appStoreVersions/" + version + "/appStoreVersionLocalizations",
        FakeAnswer::json(
            200, listBody({resource("appStoreVersionLocalizations", version + "en",
                                    {{"locale", "en-US"}, {"keywords", "tide,moon"},
                                     {"description", "Know the tide. Plan the day."},
                                     {"promotionalText", ""}}),
                           resource("appStoreVersionLocalizations", version + "de",
                                    {{"locale", "de-DE"}, {"keywords", "gezeiten"},
                                     {"description", "Gezeiten."},
                                     {"promotionalText", ""}})})));
}

// The answer depends on the request body, so this registers a function and not a ready answer. The
// status is captured by value because the function runs after this method has returned.
void FakeAppStoreConnect::requestCreation(int status) {
    m_server.handle("POST", QStringLiteral("/v1/analyticsReportRequests"),
                    [status](const ReceivedRequest& request) {
                        // A plain text search, not a parse. The quotes are part of it, so a body
                        // that has just the type "apps" doesn't match and gets 422.
                        if (!request.body.contains("\"app\"")) {
                            return FakeAnswer::json(422, "{}");
                        }
                        // The body is the same for whatever status the test chose, including an
                        // error status.
                        return FakeAnswer::json(
                            status, R"({"data":{"type":"analyticsReportRequests","id":"new",)"
                                    R"("attributes":{"accessType":"ONGOING"}}})");
                    });
}

// The ids r1 and r2 don't depend on the app, so apps given requests here all lead to the same
// reports. With present false the list is empty but still answers 200.
void FakeAppStoreConnect::requests(const QString& appId, bool present) {
    QJsonArray data;
    if (present) {
        data.append(resource("analyticsReportRequests", "r1",
                             {{"accessType", "ONGOING"}, {"stoppedDueToInactivity", false}}));
        data.append(resource("analyticsReportRequests", "r2",
                             {{"accessType", "ONE_TIME_SNAPSHOT"},
                              {"stoppedDueToInactivity", false}}));
    }
    m_server.answer("GET", "/v1/apps/" + appId + "/analyticsReportRequests",
                    FakeAnswer::json(200, listBody(data)));
    // The snapshot request has no reports, so the data can be reached through the ongoing request
    // r1 alone.
    m_server.answer("GET", QStringLiteral("/v1/analyticsReportRequests/r2/reports"),
                    FakeAnswer::json(200, listBody({})));
}

// The argument is how many of the three files fail, in the fixed order d1, l1, p1. With 2, the
// first two fail and p1 still downloads; 0 fails none, and 3 or more fails all.
void FakeAppStoreConnect::reports(int failingInstances) {
    m_server.answer("GET", QStringLiteral("/v1/analyticsReportRequests/r1/reports"),
                    FakeAnswer::json(200, listBody({resource("analyticsReports", "d",
                                                             {{"name", discovery()}}),
                                                    resource("analyticsReports", "l",
                                                             {{"name", downloads()}}),
                                                    resource("analyticsReports", "p",
                                                             {{"name", purchases()}})})));
    // The three files share their keys so that their rows can be joined: US search on 2026-02-27
    // appears in all of them, and DE browse on 2026-02-28 in the first two. The downloads file
    // names its source column differently.
    instance("d", "d1",
             "Date\tTerritory\tSource Type\tEvent\tUnique Counts\n"
             "2026-02-27\tUS\tApp Store Search\tImpression\t120\n"
             "2026-02-27\tUS\tApp Store Search\tPage view\t40\n"
             "2026-02-28\tDE\tApp Store Browse\tImpression\t30\n",
             failingInstances > 0);
    instance("l", "l1",
             "Date\tTerritory\tApp Download Source Type\tDownload Type\tCounts\n"
             "2026-02-27\tUS\tApp Store Search\tFirst-time download\t10\n"
             "2026-02-28\tDE\tApp Store Browse\tRedownload\t2\n",
             failingInstances > 1);
    // The last column is empty, so the data row ends in a tab. Dropping that tab would leave the
    // row one field short of its header.
    instance("p", "p1",
             "Date\tContent Name\tTerritory\tSource Type\tPurchases\tPaying Users\t"
             "Proceeds in USD\tSales in USD\tApp Download Date\n"
             "2026-02-27\tPro\tUS\tApp Store Search\t2\t2\t13.98\t19.98\t\n",
             failingInstances > 2);
}

// A failing instance is still listed and still has a segment with an address, checksum and size.
// Just the download of the file itself answers 500.
void FakeAppStoreConnect::instance(const QString& reportId, const QString& instanceId,
                                   const QByteArray& text, bool fails) {
    m_server.answer("GET", "/v1/analyticsReports/" + reportId + "/instances",
                    FakeAnswer::json(200, listBody({resource("analyticsReportInstances",
                                                             instanceId,
                                                             {{"granularity", "DAILY"},
                                                              {"processingDate",
                                                               "2026-02-28"}})})));
    const QByteArray body = deflateBytes(text, 31);
    const QString path = "/files/" + instanceId;
    m_server.answer("GET", path,
                    fails ? FakeAnswer::text(500, "down") : FakeAnswer::text(200, body));
    // Checksum and size are taken from the bytes being served, not from the readable text, so a
    // client has to check them before unpacking. The checksum is MD5 written as 32 lowercase hex
    // digits.
    const QString checksum =
        QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex());
    // The segment's address points back to this server, at the file path registered above.
    m_server.answer(
        "GET", "/v1/analyticsReportInstances/" + instanceId + "/segments",
        FakeAnswer::json(200, listBody({resource("analyticsReportSegments", instanceId + "s",
                                                 {{"url", m_server.url(path).toString()},
                                                  {"checksum", checksum},
                                                  {"sizeInBytes", body.size()}})})));
}

} // namespace vantora::test
