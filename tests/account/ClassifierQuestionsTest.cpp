/*
 * Checks the questions put to the keyword classifier and the states they are asked about. The
 * question tests compare whole key lists, so a renamed, added or dropped question fails here.
 * Questions and states meet in hasTopResults, which reads a finished state and tells whether it
 * carries store results for the store-fit question to judge. The state tests build keyword and
 * competitor states from one sample listing and check which store entries are kept, which fields
 * are passed on and where each description is cut.
 */
#include <vector>

#include <gtest/gtest.h>

#include "account/ClassifierQuestions.h"
#include "account/ClassifierStates.h"
#include "platform/TextForms.h"

namespace vantora {
namespace {

// List equality depends on order, so each expected list has to name its keys alphabetically, the
// order in which the object hands them out.
QStringList keysOf(const JSONValue::Object& object) {
    return object.keys();
}

// The id "42" matters: the keyword state test puts an entry with the same id among the store
// results to see it left out. The description is a parameter so that the cutting test can pass a
// long one.
Listing sampleListing(const QString& description = QStringLiteral("Shared lists.")) {
    return Listing{"42",
                   "us",
                   "Giftly",
                   "Wishlists for two",
                   {"Lifestyle", "Shopping"},
                   description,
                   "Plan gifts together",
                   "Giftly Inc",
                   std::nullopt};
}

TEST(ClassifierQuestionsTest, KeywordQuestionsAskStoreFitOnlyWithTopResults) {
    EXPECT_EQ(keysOf(keywordQuestions(false)), QStringList({"intent", "kind", "realism"}));
    EXPECT_EQ(keysOf(keywordQuestions(true)),
              QStringList({"intent", "kind", "realism", "serp_fit"}));
    EXPECT_EQ(keysOf(sameKindQuestion()), QStringList({"same_kind"}));

    const auto withTop = [](JSONValue keyword) {
        return JSONValue::object({{"keyword", keyword}});
    };
    // A state counts as having top results when "keyword" is an object whose "top_results" is an
    // array with at least one element. The other rows break one link of that chain each: an empty
    // array, a string, a missing key, a keyword that is an array, and a root that is no object.
    // Those must give false rather than throw.
    const std::vector<std::pair<JSONValue, bool>> states = {
        {withTop(JSONValue::object({{"top_results", JSONValue::array({"x"})}})), true},
        {withTop(JSONValue::object({{"top_results", JSONValue::array({})}})), false},
        {withTop(JSONValue::object({{"top_results", "x"}})), false},
        {withTop(JSONValue::object({})), false},
        {withTop(JSONValue::array({JSONValue::object({{"top_results", JSONValue::array({1})}})})),
         false},
        {JSONValue::array({}), false},
        {JSONValue(), false},
    };
    for (const auto& [state, expected] : states) {
        EXPECT_EQ(hasTopResults(state), expected) << state.toJson().toStdString();
    }
}

TEST(ClassifierQuestionsTest, QuestionsHaveTheShapeOfTheirType) {
    EXPECT_EQ(realismQuestion().asObject().value("criteria").asArray().size(), 4);
    EXPECT_EQ(realismLevels().size(), 4);
    EXPECT_EQ(keysOf(keywordKinds()),
              QStringList({"competitor_or_brand", "generic_category", "occasion_or_audience",
                           "specific_need_or_feature", "unrelated"}));
    // Each kind except "unrelated" must say what it is not for. The loop calls keywordKinds()
    // separately for begin and end, so it relies on both calls returning the same lasting object.
    for (auto it = keywordKinds().begin(); it != keywordKinds().end(); ++it) {
        EXPECT_EQ(it.value().asObject().contains("not_for"), it.key() != "unrelated")
            << it.key().toStdString();
    }
    EXPECT_EQ(keysOf(intentQuestion().asObject().value("instructions").asObject()),
              QStringList({"focus", "note", "question"}));
    EXPECT_EQ(kindQuestion().asObject().value("type").asString(), "choice");
    EXPECT_EQ(serpFitQuestion().asObject().value("type").asString(), "noul");
}

TEST(ClassifierQuestionsTest, BuiltForQuestionsNameTheirIndexes) {
    const JSONValue::Object questions = builtForQuestions(3);
    ASSERT_EQ(keysOf(questions), QStringList({"built_for_0", "built_for_1", "built_for_2"}));
    for (int i = 0; i < 3; ++i) {
        const QString instructions = questions.value(QStringLiteral("built_for_%1").arg(i))
                                         .asObject()
                                         .value("instructions")
                                         .asString();
        EXPECT_TRUE(
            instructions.startsWith(QStringLiteral("The app `top_results[%1]` is built").arg(i)))
            << instructions.toStdString();
    }
    EXPECT_EQ(builtForQuestion(12).first, "built_for_12");
    EXPECT_TRUE(builtForQuestions(0).isEmpty());
}

TEST(ClassifierStatesTest, KeywordStateLeavesTheAppOutBeforeKeepingEight) {
    // Ten entries go in: the app itself with id 42, then App 1 to App 9. Dropping the app first
    // and then keeping eight gives App 1 to App 8. Cutting to eight first would leave seven
    // entries ending at App 7, which the size and last-name checks would catch.
    QList<SerpEntry> top = {{"42", "Giftly", "Lifestyle", 10}};
    for (int i = 1; i <= 9; ++i) {
        top.append({QString::number(100 + i), QStringLiteral("App %1").arg(i), "Shopping", 1});
    }
    const Candidate candidate{"gift list", "us", {}, {}, {}, "A", {}};

    const JSONValue state = keywordState(sampleListing(), candidate, top);

    const JSONValue::Object keyword = state.asObject().value("keyword").asObject();
    EXPECT_EQ(keyword.value("storefront").asString(), "US");
    EXPECT_EQ(keyword.value("text").asString(), "gift list");
    const JSONValue::Array results = keyword.value("top_results").asArray();
    ASSERT_EQ(results.size(), 8);
    // Comparing the whole object also proves that the entry's id and number stay out of the state.
    EXPECT_EQ(results.first(), JSONValue::object({{"name", "App 1"}, {"genre", "Shopping"}}));
    EXPECT_EQ(results.last().asObject().value("name").asString(), "App 8");
    const JSONValue::Object app = state.asObject().value("app").asObject();
    EXPECT_EQ(keysOf(app), QStringList({"description", "genres", "name", "one_liner", "subtitle"}));
    EXPECT_EQ(app.value("genres"), JSONValue::stringArray({"Lifestyle", "Shopping"}));
    EXPECT_EQ(app.value("one_liner").asString(), "Plan gifts together");

    const JSONValue bare = keywordState(sampleListing(), candidate, {});
    EXPECT_EQ(bare.asObject().value("keyword").asObject().value("top_results"),
              JSONValue::array({}));
    EXPECT_FALSE(hasTopResults(bare));
    EXPECT_TRUE(hasTopResults(state));
}

TEST(ClassifierStatesTest, DescriptionsAreCutByCharactersNeverInsideOne) {
    // 3999 letters, then characters of several code points across every cut.
    QString description = QString(1199, u'a') + QStringLiteral("e\u0301") + QString(299, u'b') +
                          QStringLiteral("👍🏽") + QString(2499, u'c') + QStringLiteral("🇩🇪");
    // Counted in graphemes, the accented e is number 1200, the thumb number 1500 and the flag
    // number 4000, which brings the text to 4000. The padding adds 1000 more, so each of the three
    // limits really cuts something off.
    description += QString(5000 - TextForms::graphemeCount(description), u'd');
    const Listing listing = sampleListing(description);
    const CompetitorApp other("7", "Rival", "Rival Co", {"Shopping"}, description, 5, 1, 3,
                              std::nullopt);

    const JSONValue keyword = keywordState(listing, Candidate{"x", "gb", {}, {}, {}, "A", {}}, {});
    const JSONValue competitor = competitorState(listing, other);

    const auto cut = [](const JSONValue& state, const char* part) {
        return state.asObject().value(part).asObject().value("description").asString();
    };
    EXPECT_EQ(cut(keyword, "app"), TextForms::firstGraphemes(description, 4000));
    EXPECT_TRUE(cut(keyword, "app").endsWith(QStringLiteral("🇩🇪")));
    // A cut by UTF-16 units would go wrong here: 1199 + 2 + 299 units already make 1500, so the
    // text would end in "b" and lose the thumb. At 1200 units it would keep the "e" without its
    // accent.
    EXPECT_EQ(cut(competitor, "app"), TextForms::firstGraphemes(description, 1500));
    EXPECT_TRUE(cut(competitor, "app").endsWith(QStringLiteral("👍🏽")));
    EXPECT_EQ(cut(competitor, "other_app"), TextForms::firstGraphemes(description, 1200));
    EXPECT_TRUE(cut(competitor, "other_app").endsWith(QStringLiteral("e\u0301")));
    EXPECT_EQ(competitor.asObject().value("other_app").asObject().value("seller").asString(),
              "Rival Co");
}

} // namespace
} // namespace vantora
