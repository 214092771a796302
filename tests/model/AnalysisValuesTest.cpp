/*
 * Pins how the analysis value types turn into JSON, come back, compare and hash. The JSON checks
 * send a complete sample through toJson() and fromJson(), often by way of written text, then
 * damage one key at a time to see what the reader refuses. codedTypes() is the table behind the
 * two sweeping tests, so a type listed there gets its missing, null and wrong-kind checks from its
 * own keys. The last tests cover equality, the places of keyword kinds and the JSON kept for a
 * competitor.
 */
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include <QUuid>

#include "AnalysisSamples.h"
#include "model/Candidate.h"
#include "model/CompetitorApp.h"
#include "model/Judgment.h"
#include "model/Listing.h"
#include "model/ScoredKeyword.h"
#include "model/SerpEntry.h"
#include "model/Weights.h"
#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"
#include "support/TestNumbers.h"

namespace vantora {
namespace {

using test::fullCandidate;
using test::fullJudgment;
using test::fullListing;

using test::nan;
using test::infinity;

// Writes through the program's JSON writer and reads the text back, as storage does.
QJsonObject throughText(const QJsonObject& object) {
    return parseJsonObject(JsonWriter::write(object));
}

QStringList keysOf(const QJsonObject& object) {
    // QJsonObject hands its keys back sorted, so the expected lists in these tests are
    // alphabetical and do not follow the order of the fields.
    return object.keys();
}

TEST(AnalysisValuesTest, FullValuesRoundTripThroughJsonText) {
    const Listing listing = fullListing();
    EXPECT_EQ(Listing::fromJson(throughText(listing.toJson())), listing);
    const Candidate candidate = fullCandidate();
    EXPECT_EQ(Candidate::fromJson(throughText(candidate.toJson())), candidate);
    const Judgment judgment = fullJudgment();
    EXPECT_EQ(Judgment::fromJson(throughText(judgment.toJson())), judgment);
    const SerpEntry entry{"9", "Rival", "Games", 4200};
    EXPECT_EQ(SerpEntry::fromJson(throughText(entry.toJson())), entry);
    const Weights weights{0.55, 0.3, 0.15};
    EXPECT_EQ(Weights::fromJson(throughText(weights.toJson())), weights);
}

TEST(AnalysisValuesTest, KeysAreTheFieldNamesAndAbsentOptionalsAreLeftOut) {
    EXPECT_EQ(keysOf(fullListing().toJson()),
              QStringList({"appId", "artworkURL", "country", "description", "genres", "name",
                           "oneLiner", "seller", "subtitle"}));
    Listing noArtwork = fullListing();
    noArtwork.artworkURL.reset();
    EXPECT_FALSE(noArtwork.toJson().contains("artworkURL"));
    EXPECT_EQ(Listing::fromJson(noArtwork.toJson()), noArtwork);

    EXPECT_EQ(
        keysOf(fullCandidate().toJson()),
        QStringList({"country", "difficulty", "origins", "popularity", "rank", "source", "text"}));
    // The three empty braces are popularity, difficulty and rank. Their keys disappear instead of
    // being written as null, and reading the shorter object gives back an equal value.
    const Candidate bare{"x", "gb", {}, {}, {}, "U", {"user"}};
    EXPECT_EQ(keysOf(bare.toJson()), QStringList({"country", "origins", "source", "text"}));
    EXPECT_EQ(Candidate::fromJson(bare.toJson()), bare);

    EXPECT_EQ(keysOf(fullJudgment().toJson()),
              QStringList({"inputTokens", "intent", "judge", "kind", "kindConfidence",
                           "kindProbabilities", "realism", "realismConfidence",
                           "realismProbabilities", "serpFit"}));
    Judgment unasked = fullJudgment();
    unasked.serpFit.reset();
    unasked.inputTokens.reset();
    // An empty map is not an absent value: its key is required, so it is written as {} where the
    // unset optionals drop out.
    unasked.kindProbabilities.clear();
    const QJsonObject written = unasked.toJson();
    EXPECT_FALSE(written.contains("serpFit"));
    EXPECT_FALSE(written.contains("inputTokens"));
    EXPECT_EQ(written.value("kindProbabilities"), QJsonValue(QJsonObject{}));
    EXPECT_EQ(Judgment::fromJson(written), unasked);

    EXPECT_EQ(keysOf(SerpEntry{}.toJson()), QStringList({"appId", "genre", "name", "ratingCount"}));
    EXPECT_EQ(keysOf(Weights{}.toJson()), QStringList({"intent", "realism", "serpFit"}));
}

// One JSON-coded type: a complete object and a reader that throws on bad input.
struct CodedType {
    const char* name;
    QJsonObject complete;
    std::function<void(const QJsonObject&)> read;
    // Keys that may be missing or null; a key of the complete object that is not named here must
    // make the reader throw in both cases.
    QStringList optionalKeys;
};

// The tests walk the keys of the complete object, so an optional left unset here would go
// unchecked. The readers drop their result, since only whether they throw matters.
QList<CodedType> codedTypes() {
    return {
        {"Listing",
         fullListing().toJson(),
         [](const QJsonObject& o) { Listing::fromJson(o); },
         {"artworkURL"}},
        {"Candidate",
         fullCandidate().toJson(),
         [](const QJsonObject& o) { Candidate::fromJson(o); },
         {"popularity", "difficulty", "rank"}},
        {"Judgment",
         fullJudgment().toJson(),
         [](const QJsonObject& o) { Judgment::fromJson(o); },
         {"serpFit", "inputTokens"}},
        {"SerpEntry",
         SerpEntry{"1", "A", "Games", 3}.toJson(),
         [](const QJsonObject& o) { SerpEntry::fromJson(o); },
         {}},
        {"Weights",
         Weights{1, 2, 3}.toJson(),
         [](const QJsonObject& o) { Weights::fromJson(o); },
         {}},
    };
}

TEST(AnalysisValuesTest, RequiredKeysMustBePresentAndNotNull) {
    for (const CodedType& type : codedTypes()) {
        SCOPED_TRACE(type.name);
        for (const QString& key : type.complete.keys()) {
            SCOPED_TRACE(key.toStdString());
            // Both damaged copies start from the complete object, so a throw can only come from
            // this key. For an optional key, null and missing mean the same.
            QJsonObject missing = type.complete;
            missing.remove(key);
            QJsonObject null = type.complete;
            null.insert(key, QJsonValue::Null);
            if (type.optionalKeys.contains(key)) {
                EXPECT_NO_THROW(type.read(missing));
                EXPECT_NO_THROW(type.read(null));
            } else {
                EXPECT_THROW(type.read(missing), DecodingError);
                EXPECT_THROW(type.read(null), DecodingError);
            }
        }
    }
}

// Unknown keys must pass, but known ones get no conversion: the text "1" is refused where a number
// is due, unlike in a run's meta, where "70" counts as 70. Optional keys get no leniency either;
// they may be absent but not of the wrong kind.
TEST(AnalysisValuesTest, AnyKeyOfTheWrongKindFailsAndUnknownKeysAreIgnored) {
    for (const CodedType& type : codedTypes()) {
        SCOPED_TRACE(type.name);
        QJsonObject extra = type.complete;
        extra.insert("futureField", QJsonArray{1, "x"});
        EXPECT_NO_THROW(type.read(extra));
        for (const QString& key : type.complete.keys()) {
            SCOPED_TRACE(key.toStdString());
            const QJsonValue value = type.complete.value(key);
            // A boolean suits no field of these types; a string suits only text fields.
            QJsonObject wrong = type.complete;
            wrong.insert(key, value.isBool() ? QJsonValue("x") : QJsonValue(true));
            EXPECT_THROW(type.read(wrong), DecodingError);
            if (!value.isString()) {
                wrong.insert(key, "1");
                EXPECT_THROW(type.read(wrong), DecodingError);
            }
        }
    }
}

TEST(AnalysisValuesTest, ValuesInsideArraysAndNumbersWithFractionsAreChecked) {
    const std::function<void(const QJsonObject&)> listing = [](const QJsonObject& o) {
        Listing::fromJson(o);
    };
    const std::function<void(const QJsonObject&)> candidate = [](const QJsonObject& o) {
        Candidate::fromJson(o);
    };
    const std::function<void(const QJsonObject&)> judgment = [](const QJsonObject& o) {
        Judgment::fromJson(o);
    };
    const std::function<void(const QJsonObject&)> serpEntry = [](const QJsonObject& o) {
        SerpEntry::fromJson(o);
    };
    // One good object and a single bad value to put under the key; the rest stays valid, so a
    // throw points at that value.
    struct Case {
        const char* what;
        QJsonObject base;
        std::function<void(const QJsonObject&)> read;
        QString key;
        QJsonValue bad;
    };
    // The sweep above puts in only booleans and text. These cases cover bad members of arrays and
    // maps, an array in place of a map, and fractions where whole numbers are due: a rank of 2.5
    // must throw and not be cut to 2.
    const QList<Case> cases = {
        {"genre that is a number", fullListing().toJson(), listing, "genres", QJsonArray{"a", 1}},
        {"origin that is null", fullCandidate().toJson(), candidate, "origins",
         QJsonArray{"a", QJsonValue::Null}},
        {"fractional rank", fullCandidate().toJson(), candidate, "rank", 2.5},
        {"fractional token count", fullJudgment().toJson(), judgment, "inputTokens", 10.5},
        {"probability that is text", fullJudgment().toJson(), judgment, "kindProbabilities",
         QJsonObject{{"unrelated", "0.5"}}},
        {"probabilities as an array", fullJudgment().toJson(), judgment, "realismProbabilities",
         QJsonArray{0.5}},
        {"fractional rating count", SerpEntry{"1", "A", "G", 1}.toJson(), serpEntry, "ratingCount",
         1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonObject object = c.base;
        object.insert(c.key, c.bad);
        EXPECT_THROW(c.read(object), DecodingError);
    }
}

// The value counts, not the notation: 3.0 has no fraction and reads as rank 3, while 2.5 is
// refused. In the other direction a plain 5 is accepted for a field that holds a double.
TEST(AnalysisValuesTest, WholeNumbersWrittenAsDoublesStillReadAsIntegers) {
    const QJsonObject object = parseJsonObject(R"({"text":"a","country":"us","source":"U",
        "origins":[],"rank":3.0,"popularity":5})");
    const Candidate candidate = Candidate::fromJson(object);
    EXPECT_EQ(candidate.rank, 3);
    EXPECT_EQ(candidate.popularity, 5.0);
}

TEST(AnalysisValuesTest, NonFiniteNumbersAreWrittenAsNullWithoutLosingTheRest) {
    Judgment judgment = fullJudgment();
    judgment.realismProbabilities = {{"0", nan}, {"1", 0.25}, {"2", infinity}};
    const QByteArray text = JsonWriter::write(judgment.toJson());
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(R"("realismProbabilities":{"0":null,"1":0.25,"2":null})"));

    // A null probability reads as a missing option; every other field survives.
    const Judgment back = Judgment::fromJson(parseJsonObject(text));
    EXPECT_EQ(back.realismProbabilities, (QMap<QString, double>{{"1", 0.25}}));
    // Only this map was changed by the trip, so copying it over lets one comparison cover the
    // other fields.
    judgment.realismProbabilities = back.realismProbabilities;
    EXPECT_EQ(back, judgment);

    // An optional score that is not finite reads back as absent.
    Candidate candidate = fullCandidate();
    candidate.popularity = nan;
    candidate.difficulty = -infinity;
    const Candidate readCandidate =
        Candidate::fromJson(parseJsonObject(JsonWriter::write(candidate.toJson())));
    EXPECT_FALSE(readCandidate.popularity.has_value());
    EXPECT_FALSE(readCandidate.difficulty.has_value());
    EXPECT_EQ(readCandidate.rank, 7);

    // A required score has no null form to fall back on: the value no longer reads.
    Weights weights{nan, 0.3, 0.15};
    // The weights are given as intent, serpFit, realism, but the text has its keys sorted, so 0.15
    // stands before 0.3. Writing succeeds even though reading the result back throws.
    EXPECT_EQ(JsonWriter::write(weights.toJson()),
              R"({"intent":null,"realism":0.15,"serpFit":0.3})");
    EXPECT_THROW(Weights::fromJson(parseJsonObject(JsonWriter::write(weights.toJson()))),
                 DecodingError);
}

// One bad element spoils the list: a number, or an object with only "appId", throws although the
// first element is good. Keeping just the good ones would silently shorten the results.
TEST(AnalysisValuesTest, SerpListsKeepOrderAndFailAsAWhole) {
    const QList<SerpEntry> entries = {{"2", "B", "Games", 5}, {"1", "A", "Music", 0}};
    const QJsonArray array = SerpEntry::listToJson(entries);
    EXPECT_EQ(SerpEntry::listFromJson(array), entries);
    EXPECT_TRUE(SerpEntry::listFromJson(QJsonArray{}).isEmpty());
    EXPECT_THROW(SerpEntry::listFromJson(QJsonArray{array[0], 3}), DecodingError);
    EXPECT_THROW(SerpEntry::listFromJson(QJsonArray{array[0], QJsonObject{{"appId", "3"}}}),
                 DecodingError);
}

// 0.0 and -0.0 compare equal but differ in their bits, so a hash over the raw bytes would break
// the rule that equal values hash alike, and a QHash or QSet could miss an entry.
TEST(AnalysisValuesTest, EqualValuesHashAlike) {
    const Weights positive{0.0, 0.5, 1.0};
    const Weights negative{-0.0, 0.5, 1.0};
    EXPECT_EQ(positive, negative);
    EXPECT_EQ(qHash(positive, 7), qHash(negative, 7));

    Judgment a = fullJudgment();
    Judgment b = fullJudgment();
    a.serpFit = 0.0;
    b.serpFit = -0.0;
    b.kindProbabilities = {{"generic_category", 1.0}};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));

    // An unset popularity and a popularity of 0 are different facts and must not compare equal.
    Candidate absent = fullCandidate();
    absent.popularity.reset();
    Candidate zero = fullCandidate();
    zero.popularity = 0.0;
    EXPECT_NE(absent, zero);

    Listing listing = fullListing();
    EXPECT_EQ(qHash(listing), qHash(fullListing()));
    // The order of genres is part of the value: the same two swapped make a different listing.
    listing.genres = {"Productivity", "Utilities"};
    EXPECT_NE(listing, fullListing());
}

TEST(AnalysisValuesTest, ScoredKeywordsCompareEveryField) {
    const QUuid id = QUuid::createUuid();
    const ScoredKeyword first{id,
                              fullCandidate(),
                              {{"1", "A", "G", 1}},
                              fullJudgment(),
                              72.5,
                              "title / subtitle candidate",
                              false};
    // Each change starts from a fresh copy of the first value, so one field differs at a time. The
    // second change sits inside the result list, which shows that its entries are compared and not
    // just its length.
    ScoredKeyword second = first;
    EXPECT_EQ(first, second);
    EXPECT_EQ(qHash(first), qHash(second));
    second.composite = 40;
    EXPECT_NE(first, second);
    second = first;
    second.serp[0].ratingCount = 2;
    EXPECT_NE(first, second);
}

// Known kinds take places 0 to 4, and 5, one past the last, takes whatever else comes in. The
// match is exact: a capital letter or a space before or after the word already gives 5.
TEST(AnalysisValuesTest, KeywordKindsHaveFixedPlaces) {
    const QList<std::pair<QString, int>> cases = {
        {"competitor_or_brand", 0},
        {"generic_category", 1},
        {"specific_need_or_feature", 2},
        {"occasion_or_audience", 3},
        {"unrelated", 4},
        {"Unrelated", 5},
        {"", 5},
        {" generic_category", 5},
        {"unrelated ", 5},
    };
    for (const auto& [kind, index] : cases) {
        EXPECT_EQ(keywordKindIndex(kind), index) << kind.toStdString();
    }
}

// The seller, genres, description and the count of 2 do not reach the stored form. Ratings are
// passed before hits, 1500 and then 3, although "hits" is written first.
TEST(AnalysisValuesTest, CompetitorsAreStoredWithExactlyFiveKeys) {
    CompetitorApp app("987", "Rival", "Rival Inc", {"Games"}, "desc", 1500, 3, 2, 0.75);
    EXPECT_EQ(app.id(), "987");
    EXPECT_EQ(competitorJSON(app).toJson(),
              R"({"app_id":"987","hits":3,"name":"Rival","ratings":1500,"same_kind":0.75})");

    // An absent score keeps its key and is written as null, unlike the optional fields of a
    // judgment, whose keys are left out. A nan ends up the same way, so the stored form does not
    // tell the two apart.
    app.sameKind.reset();
    const JSONValue unjudged = competitorJSON(app);
    ASSERT_TRUE(unjudged.isObject());
    EXPECT_EQ(unjudged.asObject().keys(),
              QStringList({"app_id", "hits", "name", "ratings", "same_kind"}));
    EXPECT_TRUE(unjudged.asObject().value("same_kind").isNull());

    app.sameKind = nan;
    EXPECT_EQ(competitorJSON(app).toJson(),
              R"({"app_id":"987","hits":3,"name":"Rival","ratings":1500,"same_kind":null})");
}

} // namespace
} // namespace vantora
