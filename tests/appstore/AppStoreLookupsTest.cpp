/*
 * Checks the client's calls for listings, batch lookups, charts and reviews, together with the
 * feed parsers behind them. A fake server supplies the answers and logs the requests, so a test
 * can prove that a call was served from the cache or refused before anything was sent. Failures
 * follow two styles: calls for a single app throw, while reviews and batch lookups give empty or
 * partial results. A chart sits between them, empty for an unusable country code but throwing on
 * an HTTP error.
 */
#include <memory>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "support/AppStoreTestSupport.h"
#include "appstore/AppStoreError.h"
#include "appstore/StoreFeed.h"
#include "platform/NetworkError.h"

namespace vantora {
namespace {

using test::FakeAnswer;

class AppStoreLookupsTest : public test::AppStoreClientTest {};

// A store that answers every request one byte at a time, a byte every 50 ms: never silent for
// long, and slow as a whole.
class DrippingStore {
public:
    DrippingStore() {
        // No port is named, so the system picks a free one, which baseUrl reads back.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { answer(socket); });
            }
        });
    }

    QUrl baseUrl() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
    }

private:
    void answer(QTcpSocket* socket) {
        // A request may arrive in several pieces, so the bytes so far are kept on the socket until
        // the blank line that ends the headers is seen.
        const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        // The second test keeps bytes that arrive after the headers from starting another answer
        // on the same socket.
        if (!request.contains("\r\n\r\n") || socket->property("answering").toBool()) {
            return;
        }
        socket->setProperty("answering", true);
        const QByteArray body(30, ' ');
        // The full length is announced first, so the client knows the body is unfinished until the
        // last byte has come.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n");
        // Owned by the socket, so the drip ends with the connection when the client gives up
        // early.
        auto* drip = new QTimer(socket);
        // Shared, because the lambda's own captures are constant and the position has to advance
        // from one tick to the next.
        auto sent = std::make_shared<int>(0);
        QObject::connect(drip, &QTimer::timeout, socket, [socket, drip, body, sent] {
            socket->write(body.mid((*sent)++, 1));
            // Stops after the 30th byte, when the announced length has been met.
            if (*sent == body.size()) {
                drip->stop();
            }
        });
        drip->start(50);
    }

    QTcpServer m_server;
};

TEST_F(AppStoreLookupsTest, ListingIsCachedWithoutReleaseDateAndRefreshAsksAgain) {
    server.answer("GET", "/lookup", FakeAnswer::json(200, appsBody({123})));
    const ITunesApp first = test::runTask(client->listing("123", "us", false));
    EXPECT_EQ(first.releaseDate, "2020-01-01");
    ASSERT_EQ(server.requests().size(), 1);
    const auto request = server.requests().first();
    EXPECT_EQ(request.target, "/lookup?id=123&country=us");
    EXPECT_EQ(request.headers.value("User-Agent"), "Vantora/0.1 (macOS)");
    EXPECT_EQ(request.headers.value("Accept"), "application/json");
    EXPECT_TRUE(QFile::exists(cache->filePath("listing", "listing-123-us")));

    // Even at 400 days old the entry is served: without a refresh, a listing does not expire.
    ageFile("listing", "listing-123-us", 400 * 86400.0);
    const ITunesApp cached = test::runTask(client->listing("123", "us", false));
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(cached.trackName, "App 123");
    // Tells the cached copy from a fresh answer, which carries the date.
    EXPECT_FALSE(cached.releaseDate);

    // The refresh flag goes past the cache entry that the previous call was served from.
    test::runTask(client->listing("123", "us", true));
    EXPECT_EQ(server.requests().size(), 2);
    // The code is part of the file name as given.
    test::runTask(client->listing("123", "US", false));
    EXPECT_EQ(server.requests().size(), 3);
}

TEST_F(AppStoreLookupsTest, ListingAndDetailFailures) {
    // The listing call takes the first answer and the detail call the second, so the order of the
    // two calls matters.
    server.answerInTurn("GET", "/lookup",
                        {FakeAnswer::json(500, "{}"), FakeAnswer::json(200, appsBody({}))});
    try {
        test::runTask(client->listing("9", "gb", false));
        FAIL();
    } catch (const AppStoreError& error) {
        EXPECT_EQ(error.kind(), AppStoreError::Kind::Http);
        EXPECT_EQ(error.status(), 500);
        EXPECT_EQ(error.subject(), "9");
    }
    try {
        test::runTask(client->detail("9", "gb"));
        FAIL();
    } catch (const AppStoreError& error) {
        // A successful answer without results is an error of its own; its message upper-cases the
        // country code.
        EXPECT_STREQ(error.what(), "iTunes lookup returned nothing for id 9 on the GB storefront.");
    }
}

TEST_F(AppStoreLookupsTest, IdsAndCodesThatCannotNameAFileAreNotFound) {
    server.answer("GET", "/lookup", FakeAnswer::json(200, appsBody({1})));
    // Covers path separators, digits outside ASCII, and country codes that are not two letters.
    // Ids and codes become part of cache file names, so they are checked before use.
    const std::pair<QString, QString> bad[] = {{"../1", "us"}, {"1/2", "us"}, {"١٢", "us"},
                                               {"12", "u/"},   {"12", ".."},  {"12", "usa"}};
    for (const auto& [id, country] : bad) {
        SCOPED_TRACE((id + " " + country).toStdString());
        try {
            test::runTask(client->listing(id, country, false));
            FAIL();
        } catch (const AppStoreError& error) {
            EXPECT_EQ(error.kind(), AppStoreError::Kind::NotFound);
        }
        EXPECT_THROW(test::runTask(client->detail(id, country)), AppStoreError);
        // A chart takes no id, so it can only be refused for its country. With "us" it would
        // really send a request and spoil the check below.
        if (country != "us") {
            EXPECT_TRUE(test::runTask(client->topChart(true, country, std::nullopt)).isEmpty());
        }
        EXPECT_TRUE(
            test::runTask(client->reviews(id, country, 1, AppStoreClient::ReviewSort::Recent))
                .isEmpty());
    }
    EXPECT_TRUE(server.requests().isEmpty());
    // The cache folder itself was never created, so the refusal comes before any file work as
    // well.
    EXPECT_FALSE(QDir(cache->root()).exists());
}

TEST_F(AppStoreLookupsTest, LookupAsksFiftyIdsAtATimeAndSkipsFailedChunks) {
    QStringList ids;
    for (int i = 1; i <= 120; ++i) {
        ids.append(QString::number(i));
    }
    // Fails just the chunk that starts at id 51 and answers the others with what they asked for.
    server.handle("GET", "/lookup", [](const test::ReceivedRequest& request) {
        const QStringList asked = request.queryValue("id").split(',');
        if (asked.first() == "51") {
            return FakeAnswer::json(503, "{}");
        }
        QList<qint64> found;
        for (const QString& id : asked) {
            found.append(id.toLongLong());
        }
        return FakeAnswer::json(200, test::AppStoreClientTest::appsBody(found));
    });
    const auto details = test::runTask(client->lookup(ids, "us"));
    const auto requests = server.requests();
    // 120 ids split into 50, 50 and 20. Three requests in all also show that the failed chunk was
    // not tried again.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].queryValue("id").split(',').size(), 50);
    EXPECT_EQ(requests[2].queryValue("id").split(',').size(), 20);
    // The first and last chunks remain: 50 + 20 = 70.
    EXPECT_EQ(details.size(), 70);
    EXPECT_TRUE(details.contains("1"));
    EXPECT_FALSE(details.contains("51"));
    EXPECT_TRUE(details.contains("120"));
    server.clearLog();
    // An empty list of ids sends no request at all.
    EXPECT_TRUE(test::runTask(client->lookup({}, "us")).isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AppStoreLookupsTest, ChartsReadTheirFeedPaths) {
    // The middle entry has no id and is skipped without losing its neighbours.
    const QByteArray two =
        R"({"feed":{"entry":[{"id":{"attributes":{"im:id":"11"}}},{"id":{}},
                                {"id":{"attributes":{"im:id":"22"}}}]}})";
    server.answer("GET", "/us/rss/topfreeapplications/limit=200/genre=100/json",
                  FakeAnswer::json(200, two));
    // A feed with a single entry holds an object in place of an array, and it is read as a list of
    // one.
    server.answer(
        "GET", "/us/rss/topgrossingapplications/limit=200/json",
        FakeAnswer::json(200, R"({"feed":{"entry":{"id":{"attributes":{"im:id":"9"}}}}})"));
    // The flag picks the free or the grossing feed, and a genre adds its own path segment, which
    // is left out when none is given.
    EXPECT_EQ(test::runTask(client->topChart(true, "us", 100)), (QStringList{"11", "22"}));
    EXPECT_EQ(test::runTask(client->topChart(false, "us", std::nullopt)), QStringList{"9"});
    try {
        // No route exists for "gb", so the server answers 404. The error names the feed, as there
        // is no app id to name.
        test::runTask(client->topChart(true, "gb", std::nullopt));
        FAIL();
    } catch (const AppStoreError& error) {
        EXPECT_STREQ(error.what(), "Apple answered HTTP 404 for \"topfreeapplications\".");
    }
}

TEST_F(AppStoreLookupsTest, FeedShapesThatHoldNoEntries) {
    // The last body has a readable entry beside a bare number: one element that is not an object
    // voids the whole list, whereas an object without an id is merely skipped.
    for (const QByteArray& body :
         {QByteArray("nope"), QByteArray("[]"), QByteArray(R"({"feed":[]})"),
          QByteArray(R"({"feed":{}})"), QByteArray(R"({"feed":{"entry":"x"}})"),
          QByteArray(R"({"feed":{"entry":[{"id":{"attributes":{"im:id":"1"}}},3]}})")}) {
        SCOPED_TRACE(body.toStdString());
        EXPECT_TRUE(parseTopChart(body).isEmpty());
    }
}

QJsonObject labelled(const QString& text) {
    return QJsonObject{{"label", text}};
}

// The id is "r" followed by the rating, so a test can recognise an entry by its id after parsing.
QJsonObject reviewEntry(const QString& rating,
                        const QString& updated = "2024-01-31T09:15:00-07:00") {
    return QJsonObject{
        {"id", labelled("r" + rating)},  {"im:rating", labelled(rating)},
        {"title", labelled("Title")},    {"content", labelled("Body")},
        {"im:version", labelled("2.0")}, {"author", QJsonObject{{"name", labelled("Ann")}}},
        {"updated", labelled(updated)}};
}

TEST_F(AppStoreLookupsTest, ReviewEntriesNeedAnIntegerRatingAndAPlainDate) {
    const struct {
        QString rating;
        std::optional<qint64> read;
    } ratings[] = {
        {"5", 5},          {"+5", 5}, {"7", 7}, {"4.5", std::nullopt}, {" 5", std::nullopt},
        {"", std::nullopt}};
    for (const auto& c : ratings) {
        SCOPED_TRACE(c.rating.toStdString());
        const auto review = parseReviewEntry(reviewEntry(c.rating));
        EXPECT_EQ(review.has_value(), c.read.has_value());
        if (review && c.read) {
            EXPECT_EQ(review->rating, *c.read);
            EXPECT_EQ(review->author, "Ann");
            // 09:15 at seven hours behind UTC is 16:15 UTC.
            EXPECT_EQ(review->date, QDateTime(QDate(2024, 1, 31), QTime(16, 15), Qt::UTC));
        }
    }
    // Fractions of a second or an impossible day cost the review its date only; the entry itself
    // is still returned.
    EXPECT_FALSE(parseReviewEntry(reviewEntry("4", "2024-01-31T09:15:00.5-07:00"))->date);
    EXPECT_FALSE(parseReviewEntry(reviewEntry("4", "2024-02-30T09:15:00Z"))->date);
    EXPECT_TRUE(parseReviewEntry(reviewEntry("4", "2024-01-31T09:15:00Z"))->date);
    QJsonObject noAuthor = reviewEntry("3");
    // The author is a plain string here where an object with a name is expected, which reads as an
    // empty author.
    noAuthor.insert("author", "Ann");
    EXPECT_EQ(parseReviewEntry(noAuthor)->author, "");
}

TEST_F(AppStoreLookupsTest, ReviewPagesOutsideOneToTenAreNeverRequested) {
    // The first entry has no rating, so it is not a review and two of the three remain.
    const QJsonObject feed{
        {"feed", QJsonObject{{"entry", QJsonArray{QJsonObject{{"title", labelled("no rating")}},
                                                  reviewEntry("4"), reviewEntry("2")}}}}};
    server.answer("GET", "/gb/rss/customerreviews/page=2/id=123/sortby=mosthelpful/json",
                  FakeAnswer::json(200, QJsonDocument(feed).toJson()));
    server.answer("GET", "/gb/rss/customerreviews/page=10/id=123/sortby=mostrecent/json",
                  FakeAnswer::json(200, "{}"));
    const auto reviews =
        test::runTask(client->reviews("123", "gb", 2, AppStoreClient::ReviewSort::Helpful));
    ASSERT_EQ(reviews.size(), 2);
    EXPECT_EQ(reviews[0].rating, 4);
    EXPECT_EQ(reviews[1].id, "r2");
    // The nearest values outside the range on either side; both give an empty page.
    for (int page : {0, 11}) {
        EXPECT_TRUE(
            test::runTask(client->reviews("123", "gb", page, AppStoreClient::ReviewSort::Recent))
                .isEmpty());
    }
    EXPECT_TRUE(test::runTask(client->reviews("123", "gb", 10, AppStoreClient::ReviewSort::Recent))
                    .isEmpty());
    // Only pages 2 and 10 reached the server, so 0 and 11 were refused beforehand.
    EXPECT_EQ(server.requests().size(), 2);
    // An unrouted page answers 404, which gives an empty page rather than an error.
    EXPECT_TRUE(test::runTask(client->reviews("123", "gb", 3, AppStoreClient::ReviewSort::Recent))
                    .isEmpty());
}

TEST_F(AppStoreLookupsTest, AnUnreachableServiceGivesEmptyAnswersWhereListsAreServed) {
    AppStoreEndpoints endpoints;
    endpoints.storeBaseUrl = test::FakeHttpServer::refusingUrl();
    AppStoreClient offline(cache, limiter, endpoints);
    EXPECT_TRUE(
        test::runTask(offline.reviews("1", "us", 1, AppStoreClient::ReviewSort::Recent)).isEmpty());
    EXPECT_TRUE(test::runTask(offline.lookup({"1"}, "us")).isEmpty());
    // A single app has no empty form to fall back on, so here the network error reaches the
    // caller.
    EXPECT_THROW(test::runTask(offline.detail("1", "us")), NetworkError);
}

TEST_F(AppStoreLookupsTest, TheRequestTimeOutBoundsAnAnswerThatComesByTheByte) {
    DrippingStore store;
    AppStoreEndpoints endpoints;
    endpoints.storeBaseUrl = store.baseUrl();
    // The drip takes 1.5 s in all, with 50 ms between bytes.
    endpoints.requestTimeoutSeconds = 0.5;
    AppStoreClient slow(cache, limiter, endpoints);

    try {
        // Calls get directly, so neither the cache nor a parser has a part in the outcome.
        test::runTask(slow.get(store.baseUrl().resolved(QUrl("/lookup?id=1")), {}));
        FAIL() << "an answer slower than the request time-out was taken";
    } catch (const NetworkError& error) {
        EXPECT_EQ(error.kind(), NetworkError::Kind::TimedOut);
    }
}

} // namespace
} // namespace vantora
