/*
 * Checks that a keyword field can be repaired one finding at a time until no finding is left. A
 * test builds a MetadataIssue by hand or takes one from validateFields, passes it to fixedKeywords
 * with the raw field, or to a KeywordPieces split from that field, and compares the text that
 * comes back. A finding that cannot be repaired gives a result that tests false, and repairs() has
 * to give the same answer.
 */
#include <gtest/gtest.h>

#include "plan/KeywordPieces.h"
#include "plan/MetadataTools.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;
using Kind = MetadataIssue::Kind;

MetadataIssue finding(Kind kind, const char* snippet = "",
                      MetadataField field = MetadataField::keywords) {
    return MetadataIssue{field, kind, q(snippet), QString()};
}

TEST(KeywordFieldFixesTest, RepairsWhatTheFindingPointsAt) {
    struct Case {
        const char* field;
        MetadataIssue issue;
        const char* repaired;
    };
    // A space repair leaves empty keywords standing: "a, ,b" becomes "a,,b". For a word finding, a
    // keyword that is just that word goes together with its comma, while a longer one is rebuilt
    // from its other words in lower case and without punctuation, so "Photo-Editor" becomes
    // "editor". When two keywords hold the word, the earlier one keeps it, even twice over as in
    // "Photo Photo booth".
    const Case cases[] = {
        {"a, b,  c", finding(Kind::spaceAfterComma), "a,b,c"},
        {"a, ,b", finding(Kind::spaceAfterComma), "a,,b"},
        {"a,,b,", finding(Kind::emptyKeyword), "a,b"},
        {", a ,\t,b, ", finding(Kind::emptyKeyword), "a,b"},
        {"photo editor,photo", finding(Kind::repeatedWord, "photo"), "photo editor"},
        {"Photo-Editor,tools", finding(Kind::repeatedWord, "photo"), "editor,tools"},
        {"cats,dogs", finding(Kind::pluralDuplicate, "cats"), "dogs"},
        {"x,Photo Photo booth,y, photo", finding(Kind::repeatedWord, "PHOTO"),
         "x,Photo Photo booth,y"},
        {"a,,photo frame", finding(Kind::repeatedWord, "photo"), "a,,frame"},
        {"don't stop,go", finding(Kind::repeatedWord, "stop"), "don t,go"},
        {"caf\xC3\xA9,foto,caf\xC3\xA9", finding(Kind::repeatedWord, "cafe\xCC\x81"),
         "caf\xC3\xA9,foto"},
    };
    for (const Case& c : cases) {
        const auto repaired = MetadataTools::fixedKeywords(q(c.field), c.issue);
        ASSERT_TRUE(repaired) << c.field;
        EXPECT_EQ(*repaired, q(c.repaired)) << c.field;
        EXPECT_TRUE(KeywordPieces(q(c.field)).repairs(c.issue)) << c.field;
    }
}

TEST(KeywordFieldFixesTest, SomeFindingsHaveNoRepair) {
    // All four meet the field "photo, editor,photo". "camera" does not occur in it, the next two
    // would be repairable if they named the keywords field, and tooLong gets no repair although
    // its snippet "o" occurs in the text.
    const MetadataIssue noRepair[] = {
        finding(Kind::repeatedWord, "camera"),
        finding(Kind::repeatedWord, "photo", MetadataField::name),
        finding(Kind::spaceAfterComma, "", MetadataField::subtitle),
        finding(Kind::tooLong, "o"),
    };
    for (const MetadataIssue& issue : noRepair) {
        EXPECT_FALSE(MetadataTools::fixedKeywords(q("photo, editor,photo"), issue))
            << issue.snippet.toStdString();
        EXPECT_FALSE(KeywordPieces(q("photo, editor,photo")).repairs(issue))
            << issue.snippet.toStdString();
    }
}

// One split serves every finding of the field, each repaired from the field as it was.
TEST(KeywordFieldFixesTest, OneSplitRepairsEachFindingOfTheField) {
    // Joining the pieces uses bare commas, so the space before the first "sea" is gone from all
    // four results, not only from the space repair.
    const KeywordPieces pieces(q("moon, sea,,moon,sea"));
    struct Case {
        MetadataIssue issue;
        const char* repaired;
    } cases[] = {
        {finding(Kind::repeatedWord, "moon"), "moon,sea,,sea"},
        {finding(Kind::repeatedWord, "sea"), "moon,sea,,moon"},
        {finding(Kind::emptyKeyword), "moon,sea,moon,sea"},
        {finding(Kind::spaceAfterComma), "moon,sea,,moon,sea"},
    };
    for (const Case& c : cases) {
        // No expected text is empty, so a missing repair shows up as a mismatch.
        EXPECT_EQ(pieces.fixed(c.issue).value_or(QString()), q(c.repaired)) << c.repaired;
    }
}

TEST(KeywordFieldFixesTest, RepairsClearTheFindingsOfTheRules) {
    const QString title = q("Photo Editor");
    QString field = q("photos, editor,,filter,filter,");
    // A repair can change what the other findings refer to, so the field is validated afresh in
    // each round. The cap of ten keeps a repair that clears nothing from looping for ever.
    for (int round = 0; round < 10; ++round) {
        const QList<MetadataIssue> issues = MetadataTools::validateFields(title, {}, field).issues;
        if (issues.isEmpty()) {
            break;
        }
        const auto repaired = MetadataTools::fixedKeywords(field, issues.first());
        ASSERT_TRUE(repaired) << field.toStdString();
        field = *repaired;
    }
    EXPECT_EQ(field, q("filter"));
}

} // namespace
} // namespace vantora
