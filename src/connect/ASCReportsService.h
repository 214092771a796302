#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcorotask.h>

#include "connect/ASCReportRequest.h"
#include "platform/CancellationToken.h"
#include "platform/Error.h"

namespace vantora {

class ASCClient;
class HttpClient;

// Walks an app's analytics chain in App Store Connect: report requests, their reports, the
// daily instances of a report and the segments of an instance, and fetches a segment's file.
// Holds no state; calls may run side by side. Reads fail as ASCClient::getAll does.
namespace ASCReportsService {

struct ReportInfo {
    QString id;
    QString name;
    QString category;

    bool operator==(const ReportInfo& other) const = default;
};

struct Instance {
    QString id;
    // As App Store Connect writes it; empty when not given.
    QString processingDate;

    bool operator==(const Instance& other) const = default;
};

// One downloadable file of an instance.
struct Segment {
    QString id;
    QUrl url;
    // The file's MD5 in hexadecimal as App Store Connect states it; empty when not given.
    QString checksum;
    qint64 size = 0;

    bool operator==(const Segment& other) const = default;
};

// What ensureRequests did for each access type.
struct EnsureResult {
    QStringList created;
    // Types that already had a live request, or whose creation was answered 409.
    QStringList existing;
    // App Store Connect refused a creation (403).
    bool refused = false;

    bool operator==(const EnsureResult& other) const = default;
};

// How one creation ended, when it did not fail.
enum class CreateOutcome { created, alreadyPresent, refused };

// A segment download that App Store Connect's file host did not serve as promised.
class DownloadError : public Error {
public:
    enum class Kind { http, checksum };

    static DownloadError http(int status);
    static DownloadError checksum();

    Kind kind() const noexcept { return m_kind; }
    int status() const noexcept { return m_status; }
    bool operator==(const DownloadError& other) const {
        return m_kind == other.m_kind && m_status == other.m_status;
    }

private:
    DownloadError(Kind kind, QString sentence, int status);

    Kind m_kind;
    int m_status;
};

// Access types filed for every app, in filing order.
const QStringList& accessTypes();

QCoro::Task<QList<ASCReportRequest>> requests(QString appId, std::shared_ptr<ASCClient> client,
                                              CancellationToken cancel = {});

// Files a request for each access type without a live one. A refusal (403) of one type does not
// stop the other; any other failure ends the call, leaving what was filed before it in place.
QCoro::Task<EnsureResult> ensureRequests(QString appId, std::shared_ptr<ASCClient> client,
                                         CancellationToken cancel = {});

// Files one request; throws ASCError for a status other than 200, 201, 403 and 409.
QCoro::Task<CreateOutcome> createRequest(QString appId, QString accessType,
                                         std::shared_ptr<ASCClient> client,
                                         CancellationToken cancel = {});

// The creation body: compact JSON with sorted keys.
QByteArray requestBody(const QString& appId, const QString& accessType);

QCoro::Task<QList<ReportInfo>> reports(QString requestId, std::shared_ptr<ASCClient> client,
                                       CancellationToken cancel = {});

// Daily instances, oldest processing date first (undated ones first, ties in the service's
// order).
QCoro::Task<QList<Instance>> instances(QString reportId, std::shared_ptr<ASCClient> client,
                                       CancellationToken cancel = {});

// Segments with a usable address; the others are dropped.
QCoro::Task<QList<Segment>> segments(QString instanceId, std::shared_ptr<ASCClient> client,
                                     CancellationToken cancel = {});

// The segment's file as it arrived, its status and checksum tested. The file may live on
// another host, so it is fetched without any App Store Connect credentials, over https (plain
// http only to this machine). Throws DownloadError or the transfer's own failure unchanged.
// Its content goes on through unpack, piece by piece, never unpacked whole in memory.
QCoro::Task<QByteArray> fetch(Segment segment, std::shared_ptr<HttpClient> session,
                              CancellationToken cancel = {});

// The most one segment ever unpacks to, whatever it or the server says.
inline constexpr qint64 maxUnpackedSegmentBytes = qint64(1) << 30;

// How many bytes a segment may unpack to: its received size at a compression ratio no report
// reaches, plus a margin, and never more than maxUnpackedSegmentBytes. A small file that
// unpacks to far more is refused rather than allowed to fill memory or the disk, whatever
// size the server stated for it.
qint64 unpackLimit(qsizetype received);

// Hands the fetched file's content to `write` in pieces, unpacking gzip data within
// unpackLimit; throws Gzip::GzipError.
void unpack(const QByteArray& body,
            const std::function<void(const char* bytes, qsizetype length)>& write);

size_t qHash(const ReportInfo& report, size_t seed = 0);
size_t qHash(const Instance& instance, size_t seed = 0);
size_t qHash(const Segment& segment, size_t seed = 0);

} // namespace ASCReportsService

} // namespace vantora
