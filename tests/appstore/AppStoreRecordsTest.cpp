/*
 * Checks the plain value types behind the App Store code, together with the property list reader,
 * without a server or a client. JSON bytes are decoded into records, a record is encoded for the
 * cache and decoded again, and a listing is built from an app with fallbacks. Further tests pin
 * the text of errors and the agreement of equality with qHash, on which hashed containers rely.
 * The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QSet>

#include "appstore/AppReview.h"
#include "appstore/AppStoreError.h"
#include "appstore/AppStoreRecords.h"
#include "appstore/ITunesAppDetail.h"
#include "appstore/ListingFromApp.h"
#include "platform/JsonDecode.h"
#include "platform/PlistReader.h"
#include "StoreFixture.h"

namespace vantora {
namespace {

TEST(AppStoreRecords, OneBadResultFailsTheWholeAnswer) {
    // In the second row the first result is complete, yet the call still throws: a bad result is
    // not skipped to save the good ones. The third row shows that the text "9" is not converted to
    // a number.
    const struct {
        const char* name;
        QByteArray body;
    } failing[] = {
        {"no results key", R"({"resultCount":1})"},
        {"a result without trackName",
         R"({"results":[{"trackId":1,"trackName":"A"},{"trackId":2}]})"},
        {"text where a number belongs",
         R"({"results":[{"trackId":1,"trackName":"A","userRatingCount":"9"}]})"},
        {"not JSON", "<html>"},
    };
    for (const auto& c : failing) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(ITunesResponse::decode(c.body), DecodingError);
    }
    // The tolerated irregularities in one answer: resultCount is missing, sellerName is null and
    // reads as absent, and the unknown key "extra" is ignored.
    const ITunesResponse ok = ITunesResponse::decode(
        R"({"results":[{"trackId":7,"trackName":"A","sellerName":null,"genres":["Games"],"extra":1}]})");
    ASSERT_EQ(ok.results.size(), 1);
    EXPECT_FALSE(ok.resultCount);
    EXPECT_FALSE(ok.results[0].sellerName);
    EXPECT_EQ(ok.results[0].genres, QStringList{"Games"});
}

TEST(AppStoreRecords, TheCacheFormDropsOnlyTheReleaseDate) {
    const ITunesApp app = ITunesApp::decode(
        R"({"trackId":5,"trackName":"Five","releaseDate":"2020-01-01","averageUserRating":4.5,
            "userRatingCount":12,"artworkUrl100":"https://a/100.png"})");
    // The search runs over the raw bytes, so it looks for the key itself. sellerName was not in
    // the input, and its absence here shows that an unset field is left out, not written as null.
    const QByteArray stored = EncodableApp(app).encode();
    EXPECT_FALSE(stored.contains("releaseDate"));
    EXPECT_FALSE(stored.contains("sellerName"));
    // Clearing the one dropped field on a copy lets a single equality check cover the other fields
    // of the round trip.
    ITunesApp expected = app;
    expected.releaseDate.reset();
    EXPECT_EQ(ITunesApp::decode(stored), expected);
}

TEST(AppStoreRecords, FileSizeReadsOnlyPlainDecimalIntegers) {
    const struct {
        std::optional<QString> text;
        std::optional<qint64> size;
    } cases[] = {
        {QStringLiteral("12345678"), 12345678},
        {QStringLiteral("+7"), 7},
        {QStringLiteral("-7"), -7},
        {QStringLiteral("9223372036854775807"), std::numeric_limits<qint64>::max()},
        {QStringLiteral("9223372036854775808"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("12 MB"), std::nullopt},
        {QStringLiteral(" 12"), std::nullopt},
        {QString::fromUtf8("\u0661\u0662"), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("<missing>").toStdString());
        ITunesAppDetail detail;
        detail.fileSizeBytes = c.text;
        EXPECT_EQ(detail.fileSize(), c.size);
    }
    // The magnitude of the smallest qint64 is one more than the largest value, so reading the
    // digits as a positive number and negating afterwards would overflow here.
    EXPECT_EQ(parseDecimalInteger(QStringLiteral("-9223372036854775808")),
              std::numeric_limits<qint64>::min());
}

TEST(AppStoreRecords, EqualDetailsHashAlike) {
    ITunesAppDetail detail;
    detail.trackId = 7;
    detail.trackName = QStringLiteral("Tally");
    // 0.0 and -0.0 compare equal but differ in their bits, so a hash taken over the raw bits would
    // break the rule that equal values hash alike.
    detail.averageUserRating = 0.0;
    detail.screenshotUrls = QStringList{QStringLiteral("https://example.invalid/1.png")};
    ITunesAppDetail same = detail;
    same.averageUserRating = -0.0;
    ASSERT_EQ(detail, same);
    EXPECT_EQ(qHash(detail), qHash(same));

    // An absent list and an empty one are different values and should not collide.
    ITunesAppDetail withoutIpad = detail;
    ITunesAppDetail withEmptyIpad = detail;
    withEmptyIpad.ipadScreenshotUrls = QStringList();
    ASSERT_NE(withoutIpad, withEmptyIpad);
    EXPECT_NE(qHash(withoutIpad), qHash(withEmptyIpad));
}

TEST(AppStoreRecords, EqualReviewsHashAlike) {
    AppReview review{"r1",
                     5,
                     "Title",
                     "Body",
                     "2.0",
                     "Ann",
                     QDateTime(QDate(2024, 1, 31), QTime(16, 15), Qt::UTC)};
    AppReview sameInstant = review;
    // The same moment on another clock: 16:15 UTC becomes 09:15 at seven hours behind. QDateTime
    // compares instants, so the hash must not depend on the offset.
    sameInstant.date = review.date->toOffsetFromUtc(-7 * 3600);
    ASSERT_EQ(review, sameInstant);
    EXPECT_EQ(qHash(review), qHash(sameInstant));
    AppReview undated = review;
    undated.date.reset();
    // The first two collapse into one element and the undated review stays apart, hence 2 from
    // three insertions.
    EXPECT_EQ((QSet<AppReview>{review, sameInstant, undated}).size(), 2);
}

TEST(AppStoreRecords, ErrorsSayWhatHappened) {
    // The storefront code is given as "gb" and appears in capitals. Further down, the reference "
    // x " is quoted with its spaces kept, and the network text passes through unchanged.
    EXPECT_STREQ(AppStoreError::notFound("123", "gb").what(),
                 "iTunes lookup returned nothing for id 123 on the GB storefront.");
    EXPECT_STREQ(AppStoreError::http(404, "topfreeapplications").what(),
                 "Apple answered HTTP 404 for \"topfreeapplications\".");
    EXPECT_STREQ(AppStoreError::throttled("c++").what(), "Apple throttled the search for \"c++\".");
    EXPECT_STREQ(AppStoreError::invalidReference(" x ").what(),
                 "Cannot find an App Store id in \" x \".");
    EXPECT_STREQ(AppStoreError::network("No storefront for zz").what(), "No storefront for zz");
}

TEST(AppStoreRecords, ListingPrefersGenresSellerAndLargeArtwork) {
    ITunesApp bare;
    bare.trackId = 42;
    bare.trackName = QStringLiteral("Answer");
    // With nothing to draw on, the seller becomes an empty string while the artwork stays unset,
    // so the two kinds of absence differ.
    Listing listing = listingFromApp(bare, "us", "Sub", "One");
    EXPECT_EQ(listing.appId, "42");
    EXPECT_TRUE(listing.genres.isEmpty());
    EXPECT_EQ(listing.seller, "");
    EXPECT_FALSE(listing.artworkURL);

    ITunesApp rich = bare;
    rich.primaryGenreName = QStringLiteral("Games");
    rich.artistName = QStringLiteral("Artist");
    rich.artworkUrl100 = QStringLiteral("small");
    // The second choices fill in: the primary genre becomes a list of one, the artist stands in
    // for the seller, and the small artwork is used.
    listing = listingFromApp(rich, "us", "Sub", "One");
    EXPECT_EQ(listing.genres, QStringList{"Games"});
    EXPECT_EQ(listing.seller, "Artist");
    EXPECT_EQ(listing.artworkURL, "small");

    // The second choices remain set from the step above, so the result shows which field wins when
    // both are present.
    rich.genres = QStringList{"Games", "Puzzle"};
    rich.sellerName = QStringLiteral("Seller");
    rich.artworkUrl512 = QStringLiteral("large");
    listing = listingFromApp(rich, "us", "Sub", "One");
    EXPECT_EQ(listing.genres, (QStringList{"Games", "Puzzle"}));
    EXPECT_EQ(listing.seller, "Seller");
    EXPECT_EQ(listing.artworkURL, "large");
    EXPECT_EQ(listing.subtitle, "Sub");
    EXPECT_EQ(listing.oneLiner, "One");
}

using test::fixture;

TEST(PlistReader, ReadsXmlAndBinaryListsAlike) {
    const QVariant xml = PlistReader::read(fixture("hints.xml.plist"));
    const QVariant binary = PlistReader::read(fixture("hints.binary.plist"));
    EXPECT_EQ(xml, binary);
    const QVariantMap root = binary.toMap();
    EXPECT_EQ(root.value("count").toLongLong(), -7);
    EXPECT_EQ(root.value("ratio").toDouble(), 0.5);
    // The stored type is checked as well as the value, because toBool would also turn a number
    // into true.
    EXPECT_EQ(root.value("flag").typeId(), QMetaType::Bool);
    EXPECT_TRUE(root.value("flag").toBool());
    EXPECT_EQ(root.value("stamp").toDateTime(),
              QDateTime(QDate(2024, 1, 31), QTime(16, 15), Qt::UTC));
    // The length is given because the data begins with a zero byte; without it the constructor
    // would stop there and yield an empty array.
    EXPECT_EQ(root.value("blob").toByteArray(), QByteArray("\x00\x01\xff", 3));
    const QVariantList hints = root.value("hints").toList();
    ASSERT_EQ(hints.size(), 5);
    // Surrounding spaces and the tab belong to the value and must survive reading.
    EXPECT_EQ(hints[0].toMap().value("term").toString(), "  photo editor\t");
    EXPECT_EQ(hints[1].toMap().value("term").typeId(), QMetaType::LongLong);
}

TEST(PlistReader, RefusesWhatIsNotAPropertyList) {
    const QByteArray binary = fixture("hints.binary.plist");
    // Besides empty, JSON and HTML input, two damaged binary lists are tried: one cut in half, and
    // one that is nothing but the header.
    for (const QByteArray& data :
         {QByteArray(), QByteArray("{\"hints\":[]}"), QByteArray("<html><body>busy</body></html>"),
          binary.left(binary.size() / 2), QByteArray("bplist00")}) {
        SCOPED_TRACE(data.toStdString());
        EXPECT_THROW(PlistReader::read(data), PlistError);
    }
}

} // namespace
} // namespace vantora
