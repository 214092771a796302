/*
 * Checks how store searches for several seeds are pooled into one ranked list of apps, and how the
 * apps judged to be of the same kind are weighted and chosen from such a list. The search tests
 * set up the fake server first and then run the search on virtual time through searchFor. The
 * choice and weight tests need no server: they build already judged apps and pass them straight to
 * chooseCompetitors and competitorWeight.
 */
#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "analysis/CompetitorSearch.h"
#include "platform/Error.h"
#include "support/AppStoreTestSupport.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using test::q;

// A search answer of apps given by id and rating count ("App <id>" by "Seller <id>").
QByteArray resultsBody(const QList<std::pair<qint64, qint64>>& apps) {
    QJsonArray results;
    for (const auto& [id, ratings] : apps) {
        results.append(QJsonObject{{"trackId", id},
                                   {"trackName", QStringLiteral("App %1").arg(id)},
                                   {"sellerName", QStringLiteral("Seller %1").arg(id)},
                                   {"userRatingCount", ratings}});
    }
    return QJsonDocument(QJsonObject{{"resultCount", results.size()}, {"results", results}})
        .toJson(QJsonDocument::Compact);
}

class CompetitorSearchTest : public test::AppStoreClientTest {
protected:
    // The own app is "99" in the gb store, with 25 results asked for per seed; a body that holds
    // app 99 therefore tests its removal.
    QList<CompetitorApp> searchFor(const QStringList& seeds, CancellationToken token = {}) {
        return runVirtual(searchCompetitors(seeds, "gb", "99", client.get(), 25, token));
    }
};

TEST_F(CompetitorSearchTest, PoolsTheSeedsResultsWithoutTheOwnApp) {
    QHash<QString, QByteArray> bodies;
    bodies.insert("a", resultsBody({{20, 0}, {30, 100}, {10, 7}}));
    bodies.insert("b", resultsBody({{10, 7}, {40, 500}}));
    bodies.insert("c", resultsBody({{99, 9}, {50, 100}}));
    bodies.insert("d", R"({"resultCount":1,"results":[{"trackId":60,"trackName":"Bare",)"
                       R"("artistName":"Artist","genres":["Music"],"description":"About"}]})");
    // The handler holds its own copy of the bodies, since the fixture's server outlives this
    // test's locals. A term without a body, here "gone", gets a 404, which must not cost the other
    // seeds their results.
    server.handle("GET", "/search", [bodies](const test::ReceivedRequest& request) {
        const QString term = request.queryValue("term");
        return bodies.contains(term) ? FakeAnswer::json(200, bodies.value(term))
                                     : FakeAnswer::json(404, "{}");
    });

    const QList<CompetitorApp> apps = searchFor({"a", "gone", "b", "c", "d"});
    // Each text is id:hits/bestRank. App 10 stands third for "a" and first for "b", hence 10:2/1.
    // App 99 is dropped but still takes up its position, so app 50 behind it keeps rank 2.
    QStringList ids;
    for (const CompetitorApp& app : apps) {
        ids.append(app.appId() + ":" + QString::number(app.hits) + "/" +
                   QString::number(app.bestRank));
    }
    // More hits, then the better position, then more ratings, then first found.
    EXPECT_EQ(ids, QStringList({"10:2/1", "20:1/1", "60:1/1", "40:1/2", "30:1/2", "50:1/2"}));
    // One request per seed, so the 404 is not asked again.
    EXPECT_EQ(server.requests().size(), 5);
    EXPECT_EQ(server.requests().first().queryValue("country"), "gb");
    EXPECT_EQ(server.requests().first().queryValue("limit"), "25");

    const CompetitorApp& found = apps[0];
    EXPECT_EQ(found.name, "App 10");
    EXPECT_EQ(found.seller, "Seller 10");
    EXPECT_EQ(found.ratingCount, 7);
    EXPECT_FALSE(found.sameKind.has_value());
    // Without a sellerName the artistName stands in, and a missing rating count reads as 0.
    const CompetitorApp& bare = apps[2];
    EXPECT_EQ(bare.seller, "Artist");
    EXPECT_EQ(bare.genres, QStringList({"Music"}));
    EXPECT_EQ(bare.description, "About");
    EXPECT_EQ(bare.ratingCount, 0);
}

TEST_F(CompetitorSearchTest, NoSeedsFindNothingAndACancelledSearchThrows) {
    EXPECT_TRUE(searchFor({}).isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());

    server.answer("GET", "/search", FakeAnswer::json(200, resultsBody({{10, 1}})));
    // The token is cancelled before the search starts, so even a ready answer must end in the
    // exception and not in a list.
    CancellationToken token;
    token.cancel();
    EXPECT_THROW(searchFor({"a"}, token), CancelledError);
}

// With the defaults the weight comes from the ratings alone, which lets the choice cases be
// ordered by rating count.
CompetitorApp judged(const char* id, const char* name, qint64 ratings,
                     std::optional<double> sameKind = 1.0, qint64 hits = 0) {
    return CompetitorApp(q(id), q(name), "Seller", {}, "", ratings, hits, 1, sameKind);
}

TEST(CompetitorChoiceTest, SameKindAppsByWeightWithHalfThePlacesForSeedWords) {
    const QList<CompetitorApp> apps = {
        judged("L", "Calm", 1),
        judged("N3", "Brown Noise", 10),
        judged("H1", "Rain Box", 10000),
        judged("N1", "White Noises", 100),
        judged("H2", "Storm Box", 5000),
        judged("N2", "Ru\u00eddo Noise", 50),
        judged("X1", "Noise Giant", 90000, std::nullopt),
        judged("X2", "Noise Titan", 90000, 0.49),
    };
    struct Case {
        QSet<QString> seedHeads;
        qsizetype maxCompetitors;
        QStringList ids;
    };
    // Apps whose name holds a seed word get up to half the places, rounded down, and the rest go
    // by weight: 4 places give N1 and N2, then H1 and H2, while 1 place leaves none for seed
    // words. Plurals and accents are folded, so "Noises" matches noise and "Ruído" matches ruido.
    // X1, unjudged, and X2, at 0.49, stay out despite 90000 ratings.
    const Case cases[] = {
        {{"noise"}, 4, {"N1", "N2", "H1", "H2"}},
        {{"noise"}, 6, {"N1", "N2", "N3", "H1", "H2", "L"}},
        {{"noise"}, 12, {"N1", "N2", "N3", "H1", "H2", "L"}},
        {{"noise"}, 1, {"H1"}},
        {{"storm"}, 4, {"H2", "H1", "N1", "N2"}},
        {{"ruido"}, 2, {"N2", "H1"}},
        {{}, 3, {"H1", "H2", "N1"}},
        {{"noise"}, 0, {}},
    };
    for (const Case& c : cases) {
        QStringList ids;
        for (const CompetitorApp& app : chooseCompetitors(apps, c.seedHeads, c.maxCompetitors)) {
            ids.append(app.appId());
        }
        EXPECT_EQ(ids, c.ids) << c.maxCompetitors;
    }

    // 0.5 is same kind enough; nothing judged gives nothing.
    EXPECT_EQ(chooseCompetitors({judged("H", "Half", 1, 0.5)}, {}, 5).size(), 1);
    EXPECT_TRUE(chooseCompetitors({judged("U", "Unjudged", 1, std::nullopt)}, {}, 5).isEmpty());
}

TEST(CompetitorChoiceTest, WeightGrowsWithHitsAndRatings) {
    // The weight is sameKind * (1 + hits) * ln(2 + ratings), so neither zero hits nor zero ratings
    // brings it to 0, but a missing judgment does.
    EXPECT_DOUBLE_EQ(competitorWeight(judged("A", "A", 0, 0.8, 2)), 0.8 * 3 * std::log(2.0));
    EXPECT_DOUBLE_EQ(competitorWeight(judged("A", "A", 98, 1.0, 0)), std::log(100.0));
    EXPECT_EQ(competitorWeight(judged("A", "A", 98, std::nullopt, 4)), 0.0);
}

} // namespace
} // namespace vantora
