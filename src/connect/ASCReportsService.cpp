/*
 * Files analytics report requests for an app and follows them down to the bytes of single report
 * files. Each listing function takes an id that the step before it returned: app, request, report,
 * instance. The segments at the end carry the address that fetch downloads from, and the body it
 * returns goes to unpack. The listing steps speak to App Store Connect through ASCClient, while
 * fetch uses a plain HttpClient. The coroutines take their arguments by value, because a reference
 * could dangle once the call is suspended.
 */
#include "connect/ASCReportsService.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QHashFunctions>

#include "connect/ASCAttributes.h"
#include "connect/ASCClient.h"
#include "connect/ASCError.h"
#include "connect/ASCRequestBody.h"
#include "platform/Gzip.h"
#include "platform/HttpClient.h"
#include "platform/TextForms.h"

namespace vantora {

// Covers the same three fields that the defaulted equality compares, so equal requests hash alike;
// a field added to the struct belongs here too.
size_t qHash(const ASCReportRequest& request, size_t seed) {
    return qHashMulti(seed, request.id, request.accessType, request.stopped);
}

namespace ASCReportsService {

namespace {

ASCQuery pagedQuery(const QString& filterName, const QString& filterValue) {
    return {{filterName, filterValue}, {QStringLiteral("limit"), QStringLiteral("200")}};
}

// A stopped request does not count, so its access type is filed again.
bool hasLiveRequest(const QList<ASCReportRequest>& existing, const QString& accessType) {
    return std::any_of(existing.cbegin(), existing.cend(), [&](const ASCReportRequest& request) {
        return request.accessType == accessType && !request.stopped;
    });
}

} // namespace

size_t qHash(const ReportInfo& report, size_t seed) {
    return qHashMulti(seed, report.id, report.name, report.category);
}

size_t qHash(const Instance& instance, size_t seed) {
    return qHashMulti(seed, instance.id, instance.processingDate);
}

size_t qHash(const Segment& segment, size_t seed) {
    return qHashMulti(seed, segment.id, segment.url, segment.checksum, segment.size);
}

DownloadError::DownloadError(Kind kind, QString sentence, int status)
    : Error(std::move(sentence))
    , m_kind(kind)
    , m_status(status) {}

DownloadError DownloadError::http(int status) {
    return {Kind::http, QStringLiteral("Apple's report download answered %1.").arg(status), status};
}

// No HTTP status belongs to this kind, so status() gives 0.
DownloadError DownloadError::checksum() {
    return {Kind::checksum, QStringLiteral("A report file from Apple did not match its checksum."),
            0};
}

const QStringList& accessTypes() {
    static const QStringList types{QStringLiteral("ONGOING"), QStringLiteral("ONE_TIME_SNAPSHOT")};
    return types;
}

QCoro::Task<QList<ASCReportRequest>> requests(QString appId, std::shared_ptr<ASCClient> client,
                                              CancellationToken cancel) {
    const auto resources = co_await client->getAll<ASCAttributes::AnalyticsReportRequest>(
        QStringLiteral("/v1/apps/%1/analyticsReportRequests").arg(ASCClient::pathSegment(appId)),
        {}, cancel);
    QList<ASCReportRequest> result;
    result.reserve(resources.size());
    for (const auto& resource : resources) {
        const auto attributes =
            resource.attributes.value_or(ASCAttributes::AnalyticsReportRequest{});
        // A missing stop flag reads as not stopped, so such a request counts as live in
        // hasLiveRequest and keeps ensureRequests from filing another of its type.
        result.append({resource.id, attributes.accessType.value_or(QString()),
                       attributes.stoppedDueToInactivity.value_or(false)});
    }
    co_return result;
}

QCoro::Task<EnsureResult> ensureRequests(QString appId, std::shared_ptr<ASCClient> client,
                                         CancellationToken cancel) {
    // Listed once, before anything is filed. With a live ONGOING request and a stopped
    // ONE_TIME_SNAPSHOT one, the first type goes to `existing` unasked and only the second is
    // posted, ending in `created` on a 201.
    const QList<ASCReportRequest> existing = co_await requests(appId, client, cancel);
    EnsureResult result;
    for (const QString& accessType : accessTypes()) {
        // A request stopped for inactivity delivers nothing more; a new one is filed beside it.
        if (hasLiveRequest(existing, accessType)) {
            result.existing.append(accessType);
            continue;
        }
        switch (co_await createRequest(appId, accessType, client, cancel)) {
        case CreateOutcome::created:
            result.created.append(accessType);
            break;
        case CreateOutcome::alreadyPresent:
            result.existing.append(accessType);
            break;
        case CreateOutcome::refused:
            result.refused = true;
            break;
        }
    }
    co_return result;
}

QByteArray requestBody(const QString& appId, const QString& accessType) {
    return ASCRequestBody::creationForApp(QStringLiteral("analyticsReportRequests"),
                                          {{QStringLiteral("accessType"), accessType}}, appId);
}

QCoro::Task<CreateOutcome> createRequest(QString appId, QString accessType,
                                         std::shared_ptr<ASCClient> client,
                                         CancellationToken cancel) {
    const ASCClient::Answer answer =
        co_await client->send("POST", client->url(QStringLiteral("/v1/analyticsReportRequests")),
                              requestBody(appId, accessType), false, cancel);
    // 403 and 409 are ordinary outcomes here, not exceptions, so the loop in ensureRequests can go
    // on to the next type. The 409 case also covers a request that came into being between the
    // listing and this call.
    switch (answer.status) {
    case 200:
    case 201:
        co_return CreateOutcome::created;
    case 403:
        co_return CreateOutcome::refused;
    case 409:
        co_return CreateOutcome::alreadyPresent;
    default:
        throw ASCError::from(answer.status, answer.body);
    }
}

QCoro::Task<QList<ReportInfo>> reports(QString requestId, std::shared_ptr<ASCClient> client,
                                       CancellationToken cancel) {
    const auto resources = co_await client->getAll<ASCAttributes::AnalyticsReport>(
        QStringLiteral("/v1/analyticsReportRequests/%1/reports")
            .arg(ASCClient::pathSegment(requestId)),
        pagedQuery(QStringLiteral("filter[category]"),
                   QStringLiteral("APP_STORE_ENGAGEMENT,COMMERCE")),
        cancel);
    QList<ReportInfo> result;
    result.reserve(resources.size());
    for (const auto& resource : resources) {
        const auto attributes = resource.attributes.value_or(ASCAttributes::AnalyticsReport{});
        result.append({resource.id, attributes.name.value_or(QString()),
                       attributes.category.value_or(QString())});
    }
    co_return result;
}

QCoro::Task<QList<Instance>> instances(QString reportId, std::shared_ptr<ASCClient> client,
                                       CancellationToken cancel) {
    const auto resources = co_await client->getAll<ASCAttributes::AnalyticsReportInstance>(
        QStringLiteral("/v1/analyticsReports/%1/instances").arg(ASCClient::pathSegment(reportId)),
        pagedQuery(QStringLiteral("filter[granularity]"), QStringLiteral("DAILY")), cancel);
    QList<Instance> result;
    result.reserve(resources.size());
    for (const auto& resource : resources) {
        result.append({resource.id, resource.attributes
                                        ? resource.attributes->processingDate.value_or(QString())
                                        : QString()});
    }
    // An absent date became an empty text above, which sorts before any other; the stable sort
    // keeps equal dates in the order received.
    std::stable_sort(result.begin(), result.end(), [](const Instance& a, const Instance& b) {
        return TextForms::codePointLess(a.processingDate, b.processingDate);
    });
    co_return result;
}

QCoro::Task<QList<Segment>> segments(QString instanceId, std::shared_ptr<ASCClient> client,
                                     CancellationToken cancel) {
    const auto resources = co_await client->getAll<ASCAttributes::AnalyticsReportSegment>(
        QStringLiteral("/v1/analyticsReportInstances/%1/segments")
            .arg(ASCClient::pathSegment(instanceId)),
        {}, cancel);
    QList<Segment> result;
    for (const auto& resource : resources) {
        if (!resource.attributes || !resource.attributes->url) {
            continue;
        }
        // Strict parsing rejects a malformed address instead of repairing it, and a relative one
        // names no host to download from. Either way the segment is left out and the others are
        // still returned.
        const QUrl url(*resource.attributes->url, QUrl::StrictMode);
        if (!url.isValid() || url.isRelative()) {
            continue;
        }
        result.append({resource.id, url, resource.attributes->checksum.value_or(QString()),
                       resource.attributes->sizeInBytes.value_or(0)});
    }
    co_return result;
}

QCoro::Task<QByteArray> fetch(Segment segment, std::shared_ptr<HttpClient> session,
                              CancellationToken cancel) {
    // A plain request of our own: no header of the shared session's callers, and never the
    // App Store Connect token.
    HttpRequest request("GET", segment.url);
    request.token = cancel;
    // Report segments are compressed files that can run to hundreds of megabytes.
    request.maxBodyBytes = qint64(512) * 1024 * 1024;
    const HttpResponse response = co_await session->send(std::move(request));
    // Tested before the checksum, so an error page is reported with its HTTP status and not as a
    // damaged file.
    if (!response.isSuccess()) {
        throw DownloadError::http(response.status);
    }
    // The digest is taken over the body as received, still packed, so this has to happen before
    // unpack. Without a stated checksum, the status is the only test.
    if (!segment.checksum.isEmpty()) {
        const QByteArray digest =
            QCryptographicHash::hash(response.body, QCryptographicHash::Md5).toHex();
        // toHex writes lowercase digits, so the stated checksum is lowered to match: "AB12" and
        // "ab12" count as equal.
        if (QString::fromLatin1(digest) != segment.checksum.toLower()) {
            throw DownloadError::checksum();
        }
    }
    // `response` is const; this copy shares its bytes, and the local can then be moved out as the
    // result.
    QByteArray body = response.body;
    co_return body;
}

qint64 unpackLimit(qsizetype received) {
    // Report text packs about ten to one; even highly repetitive rows stay far below this. The
    // size the server states is only its word: the limit follows the bytes that arrived.
    constexpr qint64 mostRatio = 128;
    constexpr qint64 margin = 16 << 20;
    // Clamping before the multiplication keeps the product within 1 GiB, so it cannot overflow; a
    // negative size counts as 0. The upper bound is 1 GiB / 128 = 8 MiB of packed data.
    const qint64 packed =
        std::clamp<qint64>(received, 0, maxUnpackedSegmentBytes / mostRatio);
    // An empty file gets just the 16 MiB margin, and 1,000,000 bytes get 128,000,000 + 16,777,216
    // = 144,777,216. From 7.875 MiB received, the 1 GiB cap applies.
    return std::min(packed * mostRatio + margin, maxUnpackedSegmentBytes);
}

// The limit concerns gzip data only. A body without the gzip mark is handed over in a single
// piece, as it already lies in memory at its full size.
void unpack(const QByteArray& body,
            const std::function<void(const char* bytes, qsizetype length)>& write) {
    if (Gzip::isGzip(body)) {
        Gzip::gunzip(body, unpackLimit(body.size()), write);
    } else {
        write(body.constData(), body.size());
    }
}

} // namespace ASCReportsService

} // namespace vantora
