/*
 * Checks how a RankPoint is written to JSON and read back: what survives the round trip, which
 * omissions are allowed and which input throws.
 */
#include <gtest/gtest.h>

#include "platform/JsonDecode.h"
#include "support/TestStrings.h"
#include "tracking/RankPoint.h"

namespace vantora {
namespace {

using test::q;

TEST(RankPointTest, PointObjectsRoundTripWithTheRankOnlyWhenFound) {
    // The space at the end of the search must survive the round trip unchanged.
    const RankPoint found{q("2025-01-02"), q("us"), q("photo editor "), 7};
    const RankPoint missing{q("2025-01-02"), q("us"), q("photo editor "), std::nullopt};
    EXPECT_EQ(found.toJson().value(u"rank").toInteger(), 7);
    EXPECT_FALSE(missing.toJson().contains(u"rank"));
    EXPECT_EQ(RankPoint::fromJson(found.toJson()), found);
    EXPECT_EQ(RankPoint::fromJson(missing.toJson()), missing);
    EXPECT_NE(found, missing);
    // The two differ in rank alone, so rank has to take part in both comparison and hash.
    EXPECT_NE(qHash(found), qHash(missing));
}

TEST(RankPointTest, DecodingIsStrictAboutRequiredKeysAndTypes) {
    // A null rank reads as no rank, and the unknown key "y" is ignored.
    EXPECT_EQ(RankPoint::fromJson(parseJsonObject(
                  R"({"date":"2025-01-02","storefront":"gb","search":"x","rank":null,"y":1})")),
              (RankPoint{q("2025-01-02"), q("gb"), q("x"), std::nullopt}));
    // In turn: no date, no search, a rank given as text, and a rank that is not whole.
    const char* bad[] = {
        R"({"storefront":"gb","search":"x"})",
        R"({"date":"2025-01-02","storefront":"gb"})",
        R"({"date":"2025-01-02","storefront":"gb","search":"x","rank":"3"})",
        R"({"date":"2025-01-02","storefront":"gb","search":"x","rank":2.5})",
    };
    for (const char* text : bad) {
        EXPECT_THROW(RankPoint::fromJson(parseJsonObject(text)), DecodingError) << text;
    }
}

} // namespace
} // namespace vantora
