/*
 * Checks how search phrases and found apps are ordered, scored and cut to a limit, without a
 * server or a clock. Each case feeds small hand-made inputs to a ranking function of Explore and
 * compares the returned list. Mined phrases pass through tables keyed by their text, while the
 * candidates for one app come from its name, suggestions, description and tracked searches. The
 * order in the expected lists is therefore part of what is tested.
 */
#include <gtest/gtest.h>

#include "explore/ExploreRanking.h"

namespace vantora {
namespace {

using Search = ExploreResults::Search;

struct Mined {
    QString text;
    double score;
    QStringList origins;
    int descriptionApps = 0;
};

// Files every entry under its own text in the three tables, so two entries with the same text
// would collapse into the later one.
QList<std::pair<QString, double>> ranked(const QList<Mined>& mined, const QSet<QString>& common,
                                         qsizetype limit = 60) {
    CandidateTally tables;
    QHash<QString, int> descriptionApps;
    for (const Mined& entry : mined) {
        tables.display.insert(entry.text, entry.text);
        tables.scores.insert(entry.text, entry.score);
        tables.origins.insert(entry.text, entry.origins);
        if (entry.descriptionApps > 0) {
            descriptionApps.insert(entry.text, entry.descriptionApps);
        }
    }
    QList<std::pair<QString, double>> result;
    for (const Search& search : Explore::rankMined(tables, descriptionApps, common, limit, 3)) {
        result.append({search.text, search.score});
    }
    return result;
}

CompetitorApp rankedApp(const QString& id, const QString& name, qint64 ratings = 0,
                  const QString& description = {}) {
    return CompetitorApp(id, name, {}, {}, description, ratings, 0, 999, std::nullopt);
}

TEST(ExploreRankingTest, RankMinedFiltersTiersAndOrders) {
    const QStringList title{"title:Rainy"};
    const QStringList desc{"desc:Rainy"};
    const QStringList hint{"hint:rain "};
    using Expected = QList<std::pair<QString, double>>;
    // "rain" is common but has four letters, and "waves" has five but its singular is not in the
    // common set, so "sleep" alone stays. In the tier case "calm" leads with a score of 1 and
    // "rain sounds" ends the list with 9, because origin outweighs score: seed, then suggestion,
    // then name.
    const struct {
        const char* name;
        QList<Mined> mined;
        QSet<QString> common;
        // The description bonus fits the natural logarithm of one plus the app count, rounded to
        // three decimals: 3 + ln(4) gives 4.386 and 3 + ln(3) gives 4.099. The doubles are
        // compared exactly, so a change of the rounding breaks these cases.
        Expected expected;
    } cases[] = {
        {"one title word needs five characters and a common singular",
         {{"rain", 3, title}, {"sleep", 3, title}, {"waves", 3, title}},
         {"rain", "sleep"},
         {{"sleep", 3}}},
        {"description phrases need three apps, two words and a common word",
         {{"white noise", 1, desc, 2},
          {"noise", 1, desc, 3},
          {"soft fan", 1, desc, 3},
          {"noise machine", 3, desc, 3}},
         {"noise"},
         {{"noise machine", 4.386}}},
        {"the description bonus applies to every tier",
         {{"sleep sounds", 3, hint, 2}},
         {},
         {{"sleep sounds", 4.099}}},
        {"tiers first, then score, then shorter, then text order",
         {{"waves", 5, hint},
          {"ocean", 5, hint},
          {"rain", 5, hint},
          {"storm", 6, hint},
          {"calm", 1, {"seed"}},
          {"rain sounds", 9, title}},
         {},
         {{"calm", 1}, {"storm", 6}, {"rain", 5}, {"ocean", 5}, {"waves", 5}, {"rain sounds", 9}}},
        {"suggestions keep both plural forms, a later name phrase gives way",
         {{"sleep sound", 5, hint},
          {"sleep sounds", 4, hint},
          {"Sleep Sounds", 3, title},
          {"sleeps sound", 3, desc, 3}},
         {"sleep"},
         {{"sleep sound", 5}, {"sleep sounds", 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ranked(c.mined, c.common), c.expected);
    }
    // All three score 5, so the shorter "rain" comes first and "ocean" precedes "waves" by text.
    // The limit cuts after the sort, not in input order.
    EXPECT_EQ(ranked({{"waves", 5, hint}, {"ocean", 5, hint}, {"rain", 5, hint}}, {}, 2),
              Expected({{"rain", 5}, {"ocean", 5}}));
}

// Name phrases come first, then suggestions, then tracked searches. A phrase met again adds an
// origin to its first place instead of a second entry.
TEST(ExploreRankingTest, RankCandidatesListsNameSuggestionsAndTrackedSearches) {
    const QList<HintGroup> groups{
        {"rain ", {"rain sounds", "Rainy Sleep", "rain & storm"}},
        {"sleep ", {"rain sounds", "sleep aid"}},
    };
    // Scores count down from the length of the list, here 6 to 1. "Rainy Sleep" and "Sleep  Aid"
    // match in lower case with single spaces, and "rain & storm" yields no entry.
    const QList<Search> expected{
        {"rainy sleep", 6, {"name", "hint:rain "}, std::nullopt, std::nullopt},
        {"sleep", 5, {"name"}, std::nullopt, std::nullopt},
        {"rainy", 4, {"name"}, std::nullopt, std::nullopt},
        {"rain sounds", 3, {"hint:rain ", "hint:sleep "}, std::nullopt, std::nullopt},
        {"sleep aid", 2, {"hint:sleep ", "tracked"}, std::nullopt, std::nullopt},
        {"white noise", 1, {"tracked"}, std::nullopt, std::nullopt},
    };
    const CompetitorApp rainy = rankedApp("1", "Rainy Sleep");
    EXPECT_EQ(Explore::rankCandidates(rainy, groups, {"Sleep  Aid", "white noise"}, 80), expected);

    // A full list admits nothing new, but known searches still gain origins.
    const QList<Search> short_ = Explore::rankCandidates(rainy, groups, {"sleep"}, 3);
    ASSERT_EQ(short_.size(), 3);
    EXPECT_EQ(short_[0].score, 3);
    EXPECT_EQ(short_[0].origins, QStringList({"name", "hint:rain "}));
    EXPECT_EQ(short_[1].origins, QStringList({"name", "tracked"}));
}

TEST(ExploreRankingTest, EachSourceAdmitsOnlyItsBudget) {
    QStringList suggestions;
    for (int i = 1; i <= 40; ++i) {
        suggestions.append(QStringLiteral("s%1").arg(i));
    }
    // Of the 40 suggestions the first 35 are admitted. "s1" is already listed and gains the
    // tracked origin, while "s36" missed the suggestions' budget and enters as a tracked search.
    const QList<Search> found =
        Explore::rankCandidates(rankedApp("1", "X"), {{"s", suggestions}}, {"s1", "s36"}, 80);

    ASSERT_EQ(found.size(), 37); // the name, 35 suggestions, then "s36" as a tracked search
    EXPECT_EQ(found[1].text, "s1");
    EXPECT_EQ(found[1].origins, QStringList({"hint:s", "tracked"}));
    EXPECT_EQ(found[35].text, "s35");
    EXPECT_EQ(found[36].text, "s36");
    EXPECT_EQ(found[36].origins, QStringList({"tracked"}));
    EXPECT_EQ(found[36].score, 1);

    const QList<Search> capped =
        Explore::rankCandidates(rankedApp("1", "X"), {{"s", suggestions}}, {}, 10);
    EXPECT_EQ(capped.size(), 10);
    EXPECT_EQ(capped.first().score, 10);
}

TEST(ExploreRankingTest, RecurringDescriptionPhrasesComeLast) {
    const QString description = "White noise. White noise. White noise.\n"
                                "Deep sleep. Deep sleep.\n"
                                "Soft fan. Soft fan.\n"
                                "Lullaby. Lullaby. Lullaby.";
    const QList<HintGroup> groups{{"g", {"lullaby songs", "sleep music"}}};
    QStringList texts;
    QStringList origins;
    for (const Search& search :
         Explore::rankCandidates(rankedApp("1", "Hush", 0, description), groups, {}, 80)) {
        texts.append(search.text);
        origins.append(search.origins.join('+'));
    }
    // "soft fan" and "deep sleep" both occur twice, but only "deep sleep" shares a word with a
    // suggestion. "white noise" shares none and gets in with three occurrences.
    EXPECT_EQ(texts, QStringList({"hush", "lullaby songs", "sleep music", "white noise", "lullaby",
                                  "deep sleep"}));
    EXPECT_EQ(origins, QStringList({"name", "hint:g", "hint:g", "desc", "desc", "desc"}));
}

TEST(ExploreRankingTest, FoundAppsMergeAcrossSearches) {
    const QList<Explore::FoundSearch> searches{
        {"a", 2, {rankedApp("A", "A", 10), rankedApp("B", "B"), rankedApp("C", "C")}},
        {"b", 1, {rankedApp("C", "C again"), rankedApp("A", "A")}},
        {"c", 1, {rankedApp("D", "D"), rankedApp("E", "E", 50)}},
        {"d", 1, {rankedApp("F", "F")}},
    };
    // The weights of the searches add up: A and C reach 2 + 1 = 3, B has 2, and the rest have 1.
    // Among equals the better position counts, so E stays behind D and F in spite of its 50
    // ratings.
    const QList<CompetitorApp> found = Explore::rankFoundApps(searches);

    QStringList order;
    for (const CompetitorApp& entry : found) {
        order.append(entry.appId());
    }
    EXPECT_EQ(order, QStringList({"A", "C", "B", "D", "F", "E"}));
    EXPECT_EQ(found[0].hits, 2);
    EXPECT_EQ(found[0].bestRank, 1);
    EXPECT_EQ(found[1].hits, 2);
    EXPECT_EQ(found[1].bestRank, 1);
    // The record from the first search that returned the app is kept, so the later "C again" does
    // not replace the name.
    EXPECT_EQ(found[1].name, "C");
    EXPECT_EQ(found[2].bestRank, 2);
    EXPECT_EQ(found[5].bestRank, 2);
    EXPECT_TRUE(Explore::rankFoundApps({}).isEmpty());
}

} // namespace
} // namespace vantora
