/*
 * Checks how JSON bodies become typed documents: lists of resources, a single resource and error
 * documents. Text goes through parseJson and then through the document type's fromJson, and a
 * wrong shape at any tested depth throws DecodingError for the whole document. Absent or null
 * optional parts read as no value, and keys the types do not know are passed over.
 */
#include <gtest/gtest.h>

#include "connect/ASCAttributes.h"
#include "connect/ASCDocument.h"
#include "connect/ASCErrorDocument.h"
#include "platform/JsonDecode.h"

namespace vantora {
namespace {

// Gives no value when the text cannot be parsed or does not fit the document, so a test can check
// for either with one expectation. Errors of other types are not caught.
template<typename Attributes>
std::optional<ASCListDocument<Attributes>> listOf(const QByteArray& json) {
    try {
        return ASCListDocument<Attributes>::fromJson(parseJson(json));
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

TEST(ASCDocumentTest, ReadsResourcesWithOrWithoutAttributes) {
    // The three resources have attributes, no attributes key and null attributes. The
    // relationships, included and meta parts are there to show that extra keys do no harm.
    const auto document = listOf<ASCAttributes::AppStoreVersion>(R"({"data":[
        {"id":"1","type":"appStoreVersions","relationships":{"x":{}},
         "attributes":{"versionString":"2.0","createdDate":"2024-05-01T10:00:00-07:00",
                       "appStoreState":null,"releaseType":"MANUAL"}},
        {"id":"2","type":"appStoreVersions"},
        {"id":"3","type":"appStoreVersions","attributes":null}],
        "included":[],"meta":{"paging":{"total":3}}})");
    // The checks that follow reach into the document and its first entries, so the test stops here
    // if they are not there.
    ASSERT_TRUE(document);
    ASSERT_EQ(document->data.size(), 3);
    const auto& attributes = *document->data[0].attributes;
    EXPECT_EQ(document->data[0].type, QStringLiteral("appStoreVersions"));
    EXPECT_EQ(attributes.versionString, QStringLiteral("2.0"));
    // The date stays the text the server sent, with its offset, and is not turned into a point in
    // time.
    EXPECT_EQ(attributes.createdDate, QStringLiteral("2024-05-01T10:00:00-07:00"));
    EXPECT_EQ(attributes.appStoreState, std::nullopt);
    // A missing key and a null both leave the attributes without a value, rather than with an
    // empty set of them.
    EXPECT_FALSE(document->data[1].attributes);
    EXPECT_FALSE(document->data[2].attributes);
    EXPECT_FALSE(document->links);
}

TEST(ASCDocumentTest, NextLinkIsOptionalInEveryForm) {
    const QList<std::pair<QByteArray, std::optional<QString>>> cases{
        {R"({"data":[]})", std::nullopt},
        {R"({"data":[],"links":null})", std::nullopt},
        {R"({"data":[],"links":{"self":"s"}})", std::nullopt},
        {R"({"data":[],"links":{"next":null}})", std::nullopt},
        {R"({"data":[],"links":{"next":"https://h/v1/apps?cursor=Mg"}})",
         QStringLiteral("https://h/v1/apps?cursor=Mg")},
    };
    for (const auto& [json, next] : cases) {
        const auto document = listOf<ASCAttributes::App>(json);
        ASSERT_TRUE(document) << json.toStdString();
        // A document without links and one whose links lack a next page come out alike, as no
        // further page.
        EXPECT_EQ(document->links ? document->links->next : std::nullopt, next);
    }
}

TEST(ASCDocumentTest, AnyFaultFailsTheWholeDocument) {
    // Covers data that is missing, null or not a list, ids and types that are missing or of the
    // wrong type, and attributes or links of the wrong type. In the sixth case the first resource
    // is sound, yet a number as the second one's name fails the document: no partial list is
    // returned.
    const QList<QByteArray> faulty{
        R"({"data":{"id":"1","type":"apps"}})",
        R"({"links":{}})",
        R"({"data":null})",
        R"({"data":[{"id":1,"type":"apps"}]})",
        R"({"data":[{"id":"1"}]})",
        R"({"data":[{"id":"1","type":"apps"},{"id":"2","type":"apps","attributes":{"name":5}}]})",
        R"({"data":[{"id":"1","type":"apps","attributes":[]}]})",
        R"({"data":[],"links":{"next":7}})",
        R"([])",
    };
    for (const QByteArray& json : faulty) {
        EXPECT_FALSE(listOf<ASCAttributes::App>(json)) << json.toStdString();
    }
    // Numbers and booleans written as strings are not converted.
    EXPECT_FALSE(listOf<ASCAttributes::AnalyticsReportSegment>(
        R"({"data":[{"id":"s","type":"t","attributes":{"sizeInBytes":"12"}}]})"));
    EXPECT_FALSE(listOf<ASCAttributes::AnalyticsReportRequest>(
        R"({"data":[{"id":"r","type":"t","attributes":{"stoppedDueToInactivity":"false"}}]})"));
    // The same segment with a real number is accepted, so it was the quoted size that failed
    // above.
    const auto segments = listOf<ASCAttributes::AnalyticsReportSegment>(
        R"({"data":[{"id":"s","type":"t","attributes":{"sizeInBytes":12,"url":"u"}}]})");
    ASSERT_TRUE(segments);
    EXPECT_EQ(segments->data[0].attributes->sizeInBytes, 12);
}

TEST(ASCDocumentTest, ReadsASingleResourceDocument) {
    // Here data is one object instead of a list, the form the list document refuses.
    const auto document = ASCDocument<ASCResource<ASCAttributes::AnalyticsReportRequest>>::fromJson(
        parseJson(R"({"data":{"id":"r1","type":"analyticsReportRequests",)"
                  R"("attributes":{"accessType":"ONGOING","stoppedDueToInactivity":false}}})"));
    EXPECT_EQ(document.data.id, QStringLiteral("r1"));
    EXPECT_EQ(document.data.attributes->accessType, QStringLiteral("ONGOING"));
    EXPECT_EQ(document.data.attributes->stoppedDueToInactivity, false);
}

TEST(ASCDocumentTest, ErrorDocuments) {
    // An empty error list is valid, unlike a missing one, which throws at the end of this test.
    const ASCErrorDocument empty = ASCErrorDocument::fromJson(parseJson(R"({"errors":[]})"));
    EXPECT_TRUE(empty.errors.isEmpty());
    // The unknown key "extra" is skipped and the absent detail reads as no value.
    const ASCErrorDocument one = ASCErrorDocument::fromJson(
        parseJson(R"({"errors":[{"status":"409","code":"C","title":"T","extra":1}]})"));
    ASSERT_EQ(one.errors.size(), 1);
    EXPECT_EQ(one.errors[0].status, QStringLiteral("409"));
    EXPECT_EQ(one.errors[0].detail, std::nullopt);
    // The status must be a string, so the number 409 is refused although it has the same digits.
    EXPECT_THROW(ASCErrorDocument::fromJson(parseJson(R"({"errors":[{"status":409}]})")),
                 DecodingError);
    EXPECT_THROW(ASCErrorDocument::fromJson(parseJson(R"({"error":[]})")), DecodingError);
}

} // namespace
} // namespace vantora
