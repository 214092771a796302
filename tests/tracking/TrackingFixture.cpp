/*
 * Builds JSON bodies shaped like App Store search, lookup and chart answers, binds them to paths
 * on the fake server, and reads back files and the request log. The body builders hold no state;
 * the answer methods wrap what they return in a 200 answer, so a test calls them before the code
 * that sends the request.
 */
#include "TrackingFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace vantora::test {

TrackingFixture::TrackingFixture() {
    // Local time keeps the date at 2026-03-10 in whatever zone the tests run.
    clock.setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::LocalTime));
}

QByteArray TrackingFixture::searchBody(const QList<qint64>& ids) {
    return appsBody(ids);
}

QByteArray TrackingFixture::chartBody(const QStringList& ids) {
    QJsonArray entries;
    for (const QString& id : ids) {
        // Position in the array is the rank: ids 9, 5 put app 5 at number 2. The id stays a string
        // here.
        entries.append(QJsonObject{
            {QStringLiteral("id"), QJsonObject{{QStringLiteral("attributes"),
                                                QJsonObject{{QStringLiteral("im:id"), id}}}}}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("feed"),
                                      QJsonObject{{QStringLiteral("entry"), entries}}}})
        .toJson(QJsonDocument::Compact);
}

QByteArray TrackingFixture::lookupBody(const QList<QJsonObject>& apps) {
    QJsonArray results;
    for (const QJsonObject& app : apps) {
        results.append(app);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("resultCount"), results.size()},
                                     {QStringLiteral("results"), results}})
        .toJson(QJsonDocument::Compact);
}

void setGenre(QJsonObject& app, std::optional<qint64> genreId) {
    // Without an id both keys stay absent, rather than present and null.
    if (genreId) {
        app.insert(QStringLiteral("primaryGenreId"), *genreId);
        app.insert(QStringLiteral("primaryGenreName"), QStringLiteral("Games"));
    }
}

void TrackingFixture::answerLookup(const QList<QJsonObject>& apps) {
    server.answer("GET", "/lookup", FakeAnswer::json(200, lookupBody(apps)));
}

void TrackingFixture::answerChart(const QString& storefront, const QString& chart,
                                  const QString& genre, const QStringList& ids) {
    QString path = QStringLiteral("/%1/rss/%2/limit=200").arg(storefront, chart);
    // With genre 6000 the path ends in limit=200/genre=6000/json; an empty genre drops that
    // segment.
    if (!genre.isEmpty()) {
        path += QStringLiteral("/genre=") + genre;
    }
    server.answer("GET", path + QStringLiteral("/json"), FakeAnswer::json(200, chartBody(ids)));
}

QJsonObject TrackingFixture::readJsonFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives the same empty object as one that does not parse.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

QStringList TrackingFixture::filesIn(const QString& folder) {
    // Subfolders are left out, and sorting by name makes the list comparable.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

int TrackingFixture::requestCount(const QString& pathPrefix) const {
    int count = 0;
    for (const ReceivedRequest& request : server.requests()) {
        if (request.path.startsWith(pathPrefix)) {
            ++count;
        }
    }
    return count;
}

} // namespace vantora::test
