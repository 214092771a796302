/*
 * Answers App Store Connect requests on a FakeHttpServer with JSON:API bodies, each part of the
 * API being registered by its own method. Analytics data hangs on a chain: an app's report
 * requests, the reports of r1, their instances, the segments of each, and last a gzip file, each
 * step giving the id or address the next one needs. A client can follow it to the end only after
 * both requests and reports were called. dayReport only makes text and registers nothing.
 */
#include "support/FakeAppStoreConnect.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>

#include "support/DeflateBytes.h"
#include "support/JsonApiBodies.h"

namespace vantora::test {

void FakeAppStoreConnect::apps(const QList<App>& apps) {
    QJsonArray data;
    for (const App& app : apps) {
        // The other fields follow from the id: "7" gives bundle "com.example.7" and SKU "S7".
        data.append(resource(QStringLiteral("apps"), app.id,
                             {{"name", app.name},
                              {"bundleId", "com.example." + app.id},
                              {"sku", "S" + app.id},
                              {"primaryLocale", "en-US"}}));
    }
    m_server.answer("GET", QStringLiteral("/v1/apps"), FakeAnswer::json(200, listBody(data)));
}

void FakeAppStoreConnect::listing(const QString& appId, int revision, const QString& state,
                                  bool preparing) {
    const QString number = QString::number(revision);
    QJsonArray infos;
    QJsonArray versions;
    // Each side of the listing: its app info and version with their localizations.
    const auto side = [&](const QString& info, const QString& version, const QString& infoState,
                          const QString& versionString, const QString& versionState,
                          const QString& subtitle) {
        // Child ids extend the parent's: info "info7" has the localizations "info7en" and
        // "info7de". The lists grow with each call of side, while the localizations are registered
        // at once under their parent's own path.
        infos.append(resource("appInfos", info, {{"state", infoState}}));
        m_server.answer(
            "GET", "/v1/appInfos/" + info + "/appInfoLocalizations",
            FakeAnswer::json(
                200, listBody({resource("appInfoLocalizations", info + "en",
                                        {{"locale", "en-US"}, {"name", "Tidewell"},
                                         {"subtitle", subtitle}}),
                               resource("appInfoLocalizations", info + "de",
                                        {{"locale", "de-DE"}, {"name", "Tidewell"},
                                         {"subtitle", "Gezeiten"}})})));
        versions.append(resource("appStoreVersions", version,
                                 {{"platform", "IOS"},
                                  {"versionString", versionString},
                                  {"appVersionState", versionState},
                                  {"createdDate", "2026-01-01T00:00:00Z"}}));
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
    };
    // state reaches only version 1.0, while its app info stays READY_FOR_SALE. The revision shows
    // only in the English subtitle, so 3 gives "Tides 3", and calling again with 4 looks like an
    // edited listing.
    side("info" + appId, "v" + appId, "READY_FOR_SALE", "1.0", state, "Tides " + number);
    if (preparing) {
        // The second side has ids of its own, so its localization answers do not replace those of
        // the first.
        side("next" + appId, "n" + appId, "PREPARE_FOR_SUBMISSION", "2.0",
             "PREPARE_FOR_SUBMISSION", "Tides and moon");
    }
    // Registered last because both lists must be complete: the bodies are built here, and a later
    // side would be missing from them.
    m_server.answer("GET", "/v1/apps/" + appId + "/appInfos",
                    FakeAnswer::json(200, listBody(infos)));
    m_server.answer("GET", "/v1/apps/" + appId + "/appStoreVersions",
                    FakeAnswer::json(200, listBody(versions)));
}

QByteArray FakeAppStoreConnect::dayReport(const QString& report, const QDate& day) {
    const QByteArray date = day.toString(Qt::ISODate).toLatin1();
    // Varies by day between 20 and 49, repeatably: 27 February is day 58 and gives 20 + 28 = 48.
    const int wave = 20 + day.dayOfYear() % 30;
    QByteArray text;
    const QList<QByteArray> territories{"US", "DE", "GB", "IL", "JP"};
    if (report == discovery()) {
        text = "Date\tTerritory\tSource Type\tEvent\tUnique Counts\n";
        for (qsizetype n = 0; n < territories.size(); ++n) {
            const QByteArray start = date + '\t' + territories[n] + '\t';
            // Counts fall from the first territory to the last but never reach 0. With a wave of
            // 48, US gets 432 impressions and 240 page views, JP 240 and 48, so page views stay
            // below impressions.
            text += start + "App Store Search\tImpression\t" + QByteArray::number(wave * (9 - n)) + '\n';
            text += start + "App Store Search\tPage view\t" + QByteArray::number(wave * (5 - n)) + '\n';
            text += start + "App Store Browse\tImpression\t" + QByteArray::number(wave * 2) + '\n';
        }
    } else if (report == downloads()) {
        text = "Date\tTerritory\tApp Download Source Type\tDownload Type\tCounts\n";
        for (qsizetype n = 0; n < territories.size(); ++n) {
            const QByteArray start = date + '\t' + territories[n] + '\t';
            // Stays positive: the least is 20 - 3 * 4 = 8, for JP at the lowest wave.
            text += start + "App Store Search\tFirst-time download\t" + QByteArray::number(wave - 3 * n) + '\n';
            text += start + "App Store Browse\tRedownload\t" + QByteArray::number(1 + n) + '\n';
        }
    } else if (report == purchases()) {
        text = "Date\tContent Name\tTerritory\tSource Type\tPurchases\tPaying Users\t"
               "Proceeds in USD\tSales in USD\tApp Download Date\n";
        for (qsizetype n = 0; n < territories.size(); ++n) {
            // Between 1 and 4 purchases, each by a different paying user. Two give proceeds of
            // 13.98 and sales of 19.98, the same figures as the fixed row in reports.
            const int bought = 1 + (wave + int(n)) % 4;
            // The tab before the line end leaves the ninth column, the app download date, empty
            // but present.
            text += date + "\tPro\t" + territories[n] + "\tApp Store Search\t" +
                    QByteArray::number(bought) + '\t' + QByteArray::number(bought) + '\t' +
                    QByteArray::number(bought * 6.99, 'f', 2) + '\t' +
                    QByteArray::number(bought * 9.99, 'f', 2) + "\t\n";
        }
    }
    // A name that matches none of the three reports gives empty text, without even a header row.
    return text;
}

void FakeAppStoreConnect::requestCreation(int status) {
    m_server.handle("POST", QStringLiteral("/v1/analyticsReportRequests"),
                    [status](const ReceivedRequest& request) {
                        // A body that never mentions "app" in quotes gets 422 whatever status was
                        // asked for. Otherwise the status comes with a body describing the request
                        // "new", even when the status is an error. Nothing is added to the list
                        // that requests serves, so a test that wants requests to show up there
                        // must call it.
                        if (!request.body.contains("\"app\"")) {
                            return FakeAnswer::json(422, "{}");
                        }
                        return FakeAnswer::json(
                            status, R"({"data":{"type":"analyticsReportRequests","id":"new",)"
                                    R"("attributes":{"accessType":"ONGOING"}}})");
                    });
}

void FakeAppStoreConnect::requests(const QString& appId, bool present) {
    QJsonArray data;
    if (present) {
        // r1 is the ongoing request that reports hangs its data on. r2 is a one-time snapshot
        // whose report list, registered below, is empty, so a client that picks r2 finds nothing
        // to download.
        data.append(resource("analyticsReportRequests", "r1",
                             {{"accessType", "ONGOING"}, {"stoppedDueToInactivity", false}}));
        data.append(resource("analyticsReportRequests", "r2",
                             {{"accessType", "ONE_TIME_SNAPSHOT"},
                              {"stoppedDueToInactivity", false}}));
    }
    m_server.answer("GET", "/v1/apps/" + appId + "/analyticsReportRequests",
                    FakeAnswer::json(200, listBody(data)));
    m_server.answer("GET", QStringLiteral("/v1/analyticsReportRequests/r2/reports"),
                    FakeAnswer::json(200, listBody({})));
}

// Files fail in the order discovery, downloads, purchases: 1 breaks the first, 2 the first two,
// and 3 or more all of them. The lists leading to the files still answer, so the failure shows
// only at the download.
void FakeAppStoreConnect::reports(int failingInstances) {
    m_server.answer("GET", QStringLiteral("/v1/analyticsReportRequests/r1/reports"),
                    FakeAnswer::json(200, listBody({resource("analyticsReports", "d",
                                                             {{"name", discovery()}}),
                                                    resource("analyticsReports", "l",
                                                             {{"name", downloads()}}),
                                                    resource("analyticsReports", "p",
                                                             {{"name", purchases()}})})));
    // One instance carries rows of two days, 27 and 28 February, so a row's day has to be read
    // from the Date column and not from the instance's processing date.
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
    instance("p", "p1",
             "Date\tContent Name\tTerritory\tSource Type\tPurchases\tPaying Users\t"
             "Proceeds in USD\tSales in USD\tApp Download Date\n"
             "2026-02-27\tPro\tUS\tApp Store Search\t2\t2\t13.98\t19.98\t\n",
             failingInstances > 2);
}

void FakeAppStoreConnect::instance(const QString& reportId, const QString& instanceId,
                                   const QByteArray& text, bool fails) {
    m_server.answer("GET", "/v1/analyticsReports/" + reportId + "/instances",
                    FakeAnswer::json(200, listBody({resource("analyticsReportInstances",
                                                             instanceId,
                                                             {{"granularity", "DAILY"},
                                                              {"processingDate",
                                                               "2026-02-28"}})})));
    // 31 is a window of 15 plus 16, which makes zlib write a gzip member.
    const QByteArray body = deflateBytes(text, 31);
    const QString path = "/files/" + instanceId;
    m_server.answer("GET", path,
                    fails ? FakeAnswer::text(500, "down") : FakeAnswer::text(200, body));
    // Checksum and size describe the compressed bytes as sent, not the text inside, and stay the
    // same when the download is set to fail.
    const QString checksum =
        QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex());
    // The segment's address is the file path registered above, made absolute; instance "d1" has
    // segment "d1s" and file /files/d1.
    m_server.answer(
        "GET", "/v1/analyticsReportInstances/" + instanceId + "/segments",
        FakeAnswer::json(200, listBody({resource("analyticsReportSegments", instanceId + "s",
                                                 {{"url", m_server.url(path).toString()},
                                                  {"checksum", checksum},
                                                  {"sizeInBytes", body.size()}})})));
}

} // namespace vantora::test
