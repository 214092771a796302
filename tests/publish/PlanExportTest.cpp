/*
 * Checks how a plan document becomes JSON, both as one compact line and as indented text. The
 * tests start from the smallest document, fill in the parts they need and compare the bytes that
 * encode returns. Between them they hold the order of the keys, the difference between a part that
 * is left out and a score written as null, and the refusal of a number JSON cannot express.
 */
#include <gtest/gtest.h>

#include <limits>

#include "publish/PlanExport.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;

// The half second is there on purpose: the expected JSON ends at 09:26:53Z, so encoding must drop
// the fraction.
const QDateTime judgedAt(QDate(2025, 3, 14), QTime(9, 26, 53, 500), Qt::UTC);

// Leaves live, diff, locale and the bundle id unset, which the test of omitted parts relies on.
PlanExport bareDocument() {
    PlanExport document;
    document.generatedAt = judgedAt.addDays(1);
    document.app = {q("123"), q("Focus"), std::nullopt};
    document.storefront = q("us");
    document.analysis = {judgedAt, q("gpt"), 2};
    document.plan.title = q("Focus");
    return document;
}

TEST(PlanExportTest, WritesEveryMemberUnderItsSortedSnakeCaseKey) {
    PlanExport document = bareDocument();
    document.app.bundleId = q("com.maker.focus");
    document.locale = q("en-US");
    // The 9 is the length of "deep,work" with its comma, 4 + 1 + 4. The fit of 87.0 has to come
    // out as 87, without a decimal part.
    document.plan = {q("Focus"),
                     q("Timer"),
                     q("deep,work"),
                     9,
                     {q("deep"), q("work")},
                     {{q("focus timer"), 87.0, q("Popular"), true}},
                     {},
                     {{q("Deep Work Timer"), {q("deep work")}}}};
    document.live =
        PlanExport::Live{q("en-GB"), q("2.1"), q("Focus"), q("Timer"), q("focus"), true, judgedAt};
    document.diff = PlanExport::Diff{{q("deep")}, {q("focus")}, {}, 3};
    // The second keyword has no scores, and inside a keyword these are written as null instead of
    // being left out. The slash, the middle dot and the Japanese text must all pass through
    // unescaped.
    document.keywords = {{q("24/7 timer · work"), 60.5, 40, 55, 20, 3, q("title"), q("need"), true},
                         {q("集中"), 12.25, {}, {}, {}, {}, q("keywords"), q("other"), false}};
    EXPECT_EQ(
        document.encode(false),
        QByteArray(
            R"({"analysis":{"judge":"gpt","judged_at":"2025-03-14T09:26:53Z","searches":2},)"
            R"("app":{"bundle_id":"com.maker.focus","id":"123","name":"Focus"},)"
            R"("diff":{"adds":["deep"],"drops":["focus"],"keeps":[],"wasted_characters":3},)"
            R"("generated_at":"2025-03-15T09:26:53Z","keywords":[{"chance":20,"difficulty":55,)"
            R"("fit":60.5,"kind":"need","placement":"title","popularity":40,"rank":3,)"
            R"("search":"24/7 timer · work","ticked":true},{"chance":null,"difficulty":null,)"
            R"("fit":12.25,"kind":"other","placement":"keywords","popularity":null,"rank":null,)"
            R"("search":"集中","ticked":false}],"live":{"is_fallback":true,"keywords":"focus",)"
            R"("locale":"en-GB","name":"Focus","read_at":"2025-03-14T09:26:53Z",)"
            R"("subtitle":"Timer","version":"2.1"},"locale":"en-US","plan":{"keyword_field":)"
            R"("deep,work","keyword_field_length":9,"keyword_field_words":["deep","work"],)"
            R"("subtitle":"Timer","subtitle_proposals":[{"covers":["deep work"],"text":)"
            R"("Deep Work Timer"}],"subtitle_suggestions":[],"title":"Focus","title_suggestions":)"
            R"([{"already_there":true,"fit":87,"text":"focus timer","why":"Popular"}]},)"
            R"("schema_version":1,"storefront":"us"})"));
}

TEST(PlanExportTest, UnsetPartsAreLeftOutAndThePrettyFormEndsAtTheBrace) {
    const QByteArray pretty = bareDocument().encode(true);
    EXPECT_TRUE(pretty.startsWith("{\n  \"analysis\" : {\n    \"judge\" : \"gpt\","));
    EXPECT_TRUE(pretty.endsWith("\n  \"storefront\" : \"us\"\n}"));
    // The search for null covers the whole text, so an unset part may not appear even as a key
    // with a null value.
    for (const char* key : {"\"live\"", "\"diff\"", "\"locale\"", "\"bundle_id\"", "null"}) {
        EXPECT_FALSE(pretty.contains(key)) << key;
    }
    // Empty lists, unlike unset parts, keep their key.
    EXPECT_TRUE(pretty.contains("\"keywords\" : [],"));
    EXPECT_TRUE(pretty.contains("\"title_suggestions\" : []\n"));
}

TEST(PlanExportTest, AFitThatIsNotANumberFailsTheWholeDocument) {
    PlanExport document = bareDocument();
    // JSON has no way to write NaN, so encode throws and the caller gets no partial document.
    document.keywords = {{q("timer"), std::numeric_limits<double>::quiet_NaN()}};
    EXPECT_THROW(document.encode(true), EncodingError);
}

} // namespace
} // namespace vantora
