#pragma once

#include <memory>

#include <QList>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include "connect/ASCReportsService.h"
#include "platform/CancellationToken.h"
#include "reports/ReportCache.h"

namespace vantora {

class ASCClient;
class HttpClient;

// Brings an app's analytics report files into the report cache: every daily instance of the
// reports the program reads that the cache does not hold yet, at most four at a time. Holds no
// state; what has been fetched is whatever the cache holds.
namespace ReportSync {

// The reports downloaded and read, in this order.
const QStringList& reportNames();

// One instance to download.
struct Job {
    QString report;
    // The access type of the request the report belongs to.
    QString access;
    ASCReportsService::Instance instance;
};

struct Outcome {
    // "<report> <processing date>: <error>", one per failed job, in job order.
    QStringList failures;
    // Reports with no instance yet under a live ongoing request, once per such request.
    QStringList pending;

    bool operator==(const Outcome& other) const = default;
};

// Throws the failure of any listing of requests, reports or instances, and CancelledError when
// cancelled; a failed job only adds to failures. Segment files are fetched with the given
// session, or a fresh one when none is given.
QCoro::Task<Outcome> run(QString appId, std::shared_ptr<ASCClient> client, ReportCache cache,
                         std::shared_ptr<HttpClient> session = nullptr,
                         CancellationToken cancel = {});

// Downloads one instance's segments one after another into "<date>_<access>_<id>_<n>.tsv", or
// writes the empty "<date>_<access>_<id>_none.tsv" when it has none. Segments are unpacked
// straight to partial files, which take their names only once all have arrived; the first
// failure ends it and removes every file of the instance, so it is fetched whole next time.
QCoro::Task<void> download(Job job, std::shared_ptr<ASCClient> client, ReportCache cache,
                           QString appId, std::shared_ptr<HttpClient> session,
                           CancellationToken cancel = {});

} // namespace ReportSync

} // namespace vantora
