/*
 * Builds the surroundings of a client test: a virtual clock installed as the program's, a disk
 * cache under the test's home, and a client whose addresses lead to the fake server. remakeClient
 * replaces limiter and client together but keeps the cache, so cached files carry over to the new
 * client.
 */
#include "support/AppStoreTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "support/TestHome.h"

namespace vantora::test {

AppStoreClientTest::AppStoreClientTest()
    : clock(QDateTime::currentDateTimeUtc()) {
    Clock::setCurrent(&clock);
    cache = std::make_shared<DiskCache>(TestHome::path() + QStringLiteral("/cache"));
    remakeClient();
}

AppStoreClientTest::~AppStoreClientTest() {
    // The client goes while the clock is still installed; the clock is a member of this fixture,
    // so the program must let go of it before it is destroyed.
    client.reset();
    Clock::setCurrent(nullptr);
}

void AppStoreClientTest::remakeClient(int rpm, std::optional<double> budgetSeconds,
                                      double requestTimeoutSeconds) {
    limiter = std::make_shared<RateLimiter>(rpm, budgetSeconds);
    AppStoreEndpoints endpoints;
    endpoints.storeBaseUrl = server.baseUrl();
    // A path prefix keeps hint requests apart from store requests on the one server.
    endpoints.hintsBaseUrl = server.url(QStringLiteral("/hints-host"));
    endpoints.requestTimeoutSeconds = requestTimeoutSeconds;
    client = std::make_shared<AppStoreClient>(cache, limiter, endpoints);
}

void AppStoreClientTest::ageFile(const QString& bucket, const QString& key, double seconds) {
    QFile file(cache->filePath(bucket, key));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Qt sets file times only on an open file. Fractions count to the millisecond: 1.5 seconds
    // becomes -1500.
    ASSERT_TRUE(file.setFileTime(clock.now().addMSecs(qint64(-seconds * 1000)),
                                 QFileDevice::FileModificationTime));
}

QByteArray AppStoreClientTest::appsBody(const QList<qint64>& ids) {
    QJsonArray results;
    for (qint64 id : ids) {
        results.append(QJsonObject{{QStringLiteral("trackId"), id},
                                   {QStringLiteral("trackName"), QStringLiteral("App %1").arg(id)},
                                   {QStringLiteral("releaseDate"), QStringLiteral("2020-01-01")}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("resultCount"), results.size()},
                                     {QStringLiteral("results"), results}})
        .toJson(QJsonDocument::Compact);
}

} // namespace vantora::test
