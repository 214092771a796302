/*
 * Checks how explore seeds, modes, results and saved explorations are read from and written to
 * text or JSON, plus two rules for choosing or converting store apps. wordResults and
 * rankedResults supply the shared data, which an Exploration encodes to JSON and decodes again
 * through results(). Damaged JSON is set directly, to show that reading gives absent results or an
 * empty set. One test also takes an exploration through a store file and a second container.
 */
#include <limits>

#include <gtest/gtest.h>

#include <QJsonDocument>

#include "appstore/AppStoreRecords.h"
#include "appstore/StoreAppCompetitor.h"
#include "explore/ExploreMode.h"
#include "explore/ExploreSeed.h"
#include "model/Exploration.h"
#include "model/Schema.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "support/TestHome.h"

namespace vantora {
namespace {

using Words = ExploreSeed::Words;
using App = ExploreSeed::App;

// The odd values serve later checks: the slash in "rain/sounds" must come out escaped, absent
// ranks must leave no key, and the quarter second must survive encoding. No text here may contain
// "null", since one test searches the whole JSON for it.
ExploreResults wordResults() {
    ExploreResults results;
    results.seeds = {"white noise", "noise"};
    results.apps = {{"123", "Rainy: sleep", "Health & Fitness", 40, 2, 3}};
    results.searches = {{"white noise", 10.5, {"seed"}, std::nullopt, std::nullopt},
                        {"rain/sounds", 5, {"hint:rain "}, 4, QMap<QString, qint64>{{"9", 12}}}};
    results.hintCount = 57;
    results.generatedAt = QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7, 250), Qt::UTC);
    return results;
}

ExploreResults rankedResults() {
    ExploreResults results = wordResults();
    results.about = "Rainy: sleep";
    results.rankedFor = ExploreResults::RankedFor{"123", "Rainy", 70, 10, {{"9", "Mine"}}};
    return results;
}

TEST(ExploreSeedTest, TypedTextParsesToWordsOrAnApp) {
    // Digits alone are an app id without a storefront, but a space between them makes words, as in
    // "12 34". Inside other text an id counts as part of a link, whose two-letter path segment
    // gives the storefront. The id marker is lower case, so /ID leaves the whole link as words.
    // Blank input gives one empty string.
    const struct {
        QString text;
        ExploreSeed expected;
    } cases[] = {
        {"  white \t noise\n ", {Words{"white noise"}}},
        {"", {Words{""}}},
        {" \n ", {Words{""}}},
        {"1234567890", {App{"1234567890", std::nullopt}}},
        {"https://apps.apple.com/gb/app/rainy/id123456789", {App{"123456789", "gb"}}},
        {"https://apps.apple.com/app/rainy/id123456789", {App{"123456789", std::nullopt}}},
        {"rainy id123456789", {Words{"rainy id123456789"}}},
        {"https://apps.apple.com/gb/app/rainy/ID123456789",
         {Words{"https://apps.apple.com/gb/app/rainy/ID123456789"}}},
        {"look at  https://apps.apple.com/br/app/x/id42 please", {App{"42", "br"}}},
        {"12 34", {Words{"12 34"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ExploreSeed::parse(c.text), c.expected);
    }
}

TEST(ExploreModeTest, RawValuesNameTheModesExactly) {
    EXPECT_EQ(allExploreModes(), QList<ExploreMode>({ExploreMode::niche, ExploreMode::rankedFor}));
    EXPECT_EQ(rawValue(ExploreMode::niche), "Apps like it");
    EXPECT_EQ(rawValue(ExploreMode::rankedFor), "Keywords it ranks for");
    EXPECT_EQ(exploreModeFromRawValue("Keywords it ranks for"), ExploreMode::rankedFor);
    // Lookup is exact: neither a change of case nor the enumerator's own name finds a mode.
    EXPECT_EQ(exploreModeFromRawValue("apps like it"), std::nullopt);
    EXPECT_EQ(exploreModeFromRawValue("niche"), std::nullopt);
}

TEST(ExplorationTest, NewExplorationTakesItsDateFromTheResults) {
    const ExploreResults results = rankedResults();
    const Exploration exploration(" white noise ", "White noise", "GB", results);

    EXPECT_FALSE(exploration.id().isNull());
    EXPECT_NE(Exploration(" white noise ", "White noise", "GB", results).id(), exploration.id());
    EXPECT_EQ(exploration.createdAt(), results.generatedAt);
    EXPECT_EQ(exploration.seed(), " white noise ");
    EXPECT_EQ(exploration.name(), "White noise");
    // The storefront is lowered from "GB", while the seed keeps its outer spaces.
    EXPECT_EQ(exploration.storefront(), "gb");
    EXPECT_TRUE(exploration.keptJSON().isEmpty());
    EXPECT_EQ(exploration.results(), results);
    // Slashes are escaped and absent ranks are left out, not written as null.
    EXPECT_TRUE(exploration.resultsJSON().contains(R"("rain\/sounds")"));
    EXPECT_FALSE(exploration.resultsJSON().contains("null"));
}

TEST(ExplorationTest, ResultsFromWordsHoldNeitherAboutNorRankedFor) {
    const Exploration exploration("white noise", "White noise", "us", wordResults());
    const QJsonObject json = QJsonDocument::fromJson(exploration.resultsJSON()).object();

    EXPECT_FALSE(json.contains("about"));
    EXPECT_FALSE(json.contains("rankedFor"));
    // Seconds since the start of 2001 in UTC: 8828 days of 86400 seconds, plus 18367.25 for
    // 05:06:07.250. A quarter is exact in binary, so plain equality holds.
    EXPECT_EQ(json.value("generatedAt").toDouble(), 762757567.25);
    EXPECT_EQ(exploration.results(), wordResults());
}

TEST(ExplorationTest, UnencodableResultsLeaveAnExplorationWithoutResults) {
    ExploreResults results = wordResults();
    // JSON has no NaN, so encoding fails as a whole. The constructor must still finish, with empty
    // JSON and the other fields set.
    results.searches[0].score = std::numeric_limits<double>::quiet_NaN();
    const Exploration exploration("x", "X", "us", results);

    EXPECT_TRUE(exploration.resultsJSON().isEmpty());
    EXPECT_EQ(exploration.results(), std::nullopt);
    EXPECT_EQ(exploration.name(), "X");
}

TEST(ExplorationTest, UnreadableResultsReadAsAbsent) {
    const QByteArray whole = wordResults().encode();
    QJsonObject withoutApps = QJsonDocument::fromJson(whole).object();
    // This key is required: without it the whole object reads as absent, not as results with no
    // apps.
    withoutApps.remove("apps");
    QJsonObject nullAbout = QJsonDocument::fromJson(whole).object();
    // An optional key may be null and an unknown key is ignored, so this one still reads.
    nullAbout.insert("about", QJsonValue::Null);
    nullAbout.insert("extra", 1);

    const struct {
        QByteArray json;
        bool reads;
    } cases[] = {
        {QByteArray(), false},
        {whole.left(whole.size() / 2), false},
        {QJsonDocument(withoutApps).toJson(), false},
        {"[]", false},
        {QJsonDocument(nullAbout).toJson(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        // Starts with readable results, so an absent value comes from the JSON set next and not
        // from the constructor.
        Exploration exploration("seed", "Name", "us", wordResults());
        exploration.setResultsJSON(c.json);
        EXPECT_EQ(exploration.results().has_value(), c.reads);
        EXPECT_EQ(exploration.seed(), "seed");
        EXPECT_EQ(exploration.name(), "Name");
        EXPECT_EQ(exploration.storefront(), "us");
    }
}

TEST(ExplorationTest, KeptSearchesAreStoredSorted) {
    Exploration exploration("x", "X", "us", wordResults());
    EXPECT_TRUE(exploration.kept().isEmpty());

    // A QSet has no stable order, so sorting is what makes equal sets give equal JSON. The order
    // goes by character code, not by language: É is U+00C9, above z at U+007A, and so comes last.
    exploration.setKept({"zebra sounds", "Écoute", "rain"});
    EXPECT_EQ(exploration.keptJSON(), R"(["rain","zebra sounds","Écoute"])");
    EXPECT_EQ(exploration.kept(), QSet<QString>({"rain", "zebra sounds", "Écoute"}));
    exploration.setKept({"b/c", "a"});
    EXPECT_EQ(exploration.keptJSON(), R"(["a","b\/c"])");

    for (const QByteArray& json : {QByteArray(), QByteArray("{}"), QByteArray("[1]"),
                                   QByteArray("\"a\""), QByteArray("[\"a\"")}) {
        SCOPED_TRACE(json.toStdString());
        exploration.setKeptJSON(json);
        EXPECT_TRUE(exploration.kept().isEmpty());
    }
}

TEST(ExplorationTest, SavedExplorationReadsBackFromTheStoreFile) {
    const QString path = test::TestHome::path() + "/store/Vantora.store";
    const ExploreResults results = rankedResults();
    QUuid id;
    {
        auto store = ModelContainer::open(Schema::current(), path);
        ModelContext& context = store->mainContext();
        // With autosave off, the explicit save() below has to do the writing.
        context.setAutosaveEnabled(false);
        auto exploration = std::make_shared<Exploration>("123", "Rainy", "US", results);
        exploration->setKept({"rain"});
        id = exploration->id();
        context.insert(exploration);
        context.save();
    }
    // The first container and the exploration went out of scope with the block above, so this
    // fetch can't hand back an object still held by the test.
    auto store = ModelContainer::open(Schema::current(), path);
    const auto saved = store->mainContext().fetch<Exploration>();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0]->id(), id);
    EXPECT_EQ(saved[0]->createdAt(), results.generatedAt);
    EXPECT_EQ(saved[0]->results(), results);
    EXPECT_EQ(saved[0]->kept(), QSet<QString>({"rain"}));
}

TEST(RankedForTest, PicksTheOwnAppToCompareWith) {
    const QMap<QString, QString> ownApps{
        {"1", "Explored"}, {"5", "Beta"}, {"3", "Beta"}, {"2", "Alpha"}};
    const std::optional<QString> none;
    // The explored app "1" is not picked even as preferred, fallback or sole own app. Preferred
    // goes before fallback, and an id that isn't an own app, such as "9", passes on to the next
    // choice. With neither usable, the first name wins and a tie goes to the lower id: of two apps
    // called Beta, "3" beats "5".
    const struct {
        QMap<QString, QString> ownApps;
        std::optional<QString> preferred;
        std::optional<QString> fallback;
        std::optional<QString> expected;
    } cases[] = {
        {{{"1", "Explored"}}, "1", "1", none},
        {{}, none, none, none},
        {ownApps, none, none, "2"},
        {{{"5", "Beta"}, {"3", "Beta"}}, none, none, "3"},
        {ownApps, "5", "3", "5"},
        {ownApps, "9", "3", "3"},
        {ownApps, "1", none, "2"},
        {ownApps, "9", "1", "2"},
    };
    for (const auto& c : cases) {
        const ExploreResults::RankedFor ranked{"1", "Explored", 0, 0, c.ownApps};
        EXPECT_EQ(ranked.pickOwnApp(c.preferred, c.fallback), c.expected);
    }
}

TEST(StoreAppCompetitorTest, MissingStoreFieldsBecomeEmptyValues) {
    ITunesApp bare;
    bare.trackId = 42;
    bare.trackName = "Rainy";
    const CompetitorApp fromBare = competitorFromStoreApp(bare);
    EXPECT_EQ(fromBare.appId(), "42");
    EXPECT_EQ(fromBare.name, "Rainy");
    EXPECT_EQ(fromBare.seller, "");
    EXPECT_TRUE(fromBare.genres.isEmpty());
    EXPECT_EQ(fromBare.description, "");
    EXPECT_EQ(fromBare.ratingCount, 0);
    EXPECT_EQ(fromBare.hits, 0);
    EXPECT_EQ(fromBare.bestRank, 999);
    EXPECT_EQ(fromBare.sameKind, std::nullopt);

    ITunesApp full = bare;
    full.artistName = "Artist";
    // Checked before sellerName is set, because the artist serves as seller only while the seller
    // is absent.
    EXPECT_EQ(competitorFromStoreApp(full).seller, "Artist");
    full.sellerName = "Seller";
    full.genres = QStringList{"Health"};
    full.description = "Sleep.";
    full.userRatingCount = 7;
    const CompetitorApp fromFull = competitorFromStoreApp(full);
    EXPECT_EQ(fromFull.seller, "Seller");
    EXPECT_EQ(fromFull.genres, QStringList{"Health"});
    EXPECT_EQ(fromFull.description, "Sleep.");
    EXPECT_EQ(fromFull.ratingCount, 7);
}

} // namespace
} // namespace vantora
