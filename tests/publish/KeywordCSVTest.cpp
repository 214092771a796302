#include <gtest/gtest.h>

#include "publish/KeywordCSV.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;

KeywordRow row(const char* text, double composite, std::optional<double> serpFit, bool selected) {
    KeywordRow made;
    made.text = q(text);
    made.source = q("Your listing");
    made.intent = 0.5;
    made.serpFit = serpFit;
    made.realism = 1;
    made.kind = q("generic,category");
    made.kindConfidence = 0.875;
    made.composite = composite;
    made.placement = q("Title");
    made.selected = selected;
    return made;
}

const QString header = q(
    "keyword,score,intent,serp_fit,realism,kind,kind_confidence,placement,selected,source,judge\n");

TEST(KeywordCSVTest, NoRowsGiveTheHeaderAlone) {
    EXPECT_EQ(keywordCSV({}, q("gpt")), header);
}

TEST(KeywordCSVTest, WritesFixedPointNumbersAndQuotesTextsThatNeedIt) {
    const QString text =
        keywordCSV({row("focus timer", 72, 0.25, true), row("red, blue", 60.04, {}, false),
                    row("say \"hi\"\nnow", 0.05, 1, false), row("tab\there\r", 99.95, {}, true)},
                   q("judge \"one\""));
    EXPECT_EQ(text, header + q("focus timer,72.0,0.500,0.250,1.00,generic,category,0.88,Title,"
                               "yes,Your listing,\"judge \"\"one\"\"\"\n"
                               "\"red, blue\",60.0,0.500,,1.00,generic,category,0.88,Title,no,"
                               "Your listing,\"judge \"\"one\"\"\"\n"
                               "\"say \"\"hi\"\"\nnow\",0.1,0.500,1.000,1.00,generic,category,0.88,"
                               "Title,no,Your listing,\"judge \"\"one\"\"\"\n"
                               "tab\there\r,100.0,0.500,,1.00,generic,category,0.88,Title,yes,"
                               "Your listing,\"judge \"\"one\"\"\"\n"));
}

} // namespace
} // namespace vantora
