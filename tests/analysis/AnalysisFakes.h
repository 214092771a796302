#pragma once

#include <memory>
#include <optional>

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "account/JudgeService.h"
#include "analysis/AnalysisOptions.h"
#include "analysis/RunReporter.h"
#include "appstore/AppStoreClient.h"
#include "model/RateLimiter.h"
#include "support/FakeHttpServer.h"

namespace vantora::test {

// How the fake classifier answers, chosen by the search or app the question is about. Read on
// the server's threads, so it is filled before the run and not changed during it.
struct ClassifierScript {
    // Judged searches: intent by search text (0.5 when absent), as a JSON number literal.
    QHash<QString, QByteArray> intent;
    // Kind by search text ("generic_category" when absent).
    QHash<QString, QString> kind;
    // Answers to the realism question alone, by search text (1 when absent).
    QHash<QString, double> mainSearchRealism;
    // Same-kind answers by the other app's name; absent names get no value.
    QHash<QString, double> sameKind;
    // Searches whose questions the classifier refuses.
    QSet<QString> refused;
    // Held this long before answering, in milliseconds.
    int delayMs = 0;
};

// The outside services of a keyword analysis, each on its own port of 127.0.0.1: the App
// Store (lookup and search), its suggestion service, and the account service with its token
// endpoint and classifier proxy.
class AnalysisFakes {
public:
    explicit AnalysisFakes(ClassifierScript script);

    // Where the fake store and its suggestion service answer.
    AppStoreEndpoints endpoints() const;
    // A client of the fake store with a search limiter of that rate, caching in the test home.
    std::shared_ptr<AppStoreClient> storeClient(int rpm, std::optional<double> budget) const;
    // A judging service that first has to fetch its token from the fake account service.
    std::shared_ptr<JudgeService> judge(const QString& model, int concurrency) const;

    FakeHttpServer store;
    FakeHttpServer suggestions;
    FakeHttpServer account;
};

// Collects the status texts a run reports, with their counts as "text (done/total)".
struct ProgressLog {
    RunReporter reporter();
    QStringList lines;
};

// One app as the store's lookup and search answers carry it.
QJsonObject appRecord(qint64 id, const QString& name, const QString& seller, qint64 ratings);
// A store answer listing the apps.
QByteArray resultsOf(const QList<QJsonObject>& apps);

// The options of a test run: the defaults of a real run with small limits.
AnalysisOptions testOptions();

} // namespace vantora::test
