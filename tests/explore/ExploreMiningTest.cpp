/*
 * Checks how candidate searches are mined from app names, descriptions and suggestions, then
 * scored and ranked. addMined folds a text to a key and gathers its score and origins in a
 * CandidateTally; collectFromListings is tested from seeds, apps and hint groups through to a
 * sorted, limited list. The expected lists fix order as well as scores: higher scores come first,
 * and among equal ones the shorter texts.
 */
#include <gtest/gtest.h>

#include "explore/ExploreMining.h"

namespace vantora {
namespace {

using Search = ExploreResults::Search;

CompetitorApp app(const QString& id, const QString& name, const QString& seller = {},
                  const QString& description = {}) {
    return CompetitorApp(id, name, seller, {}, description, 0, 0, 999, std::nullopt);
}

Search search(const QString& text, double score, const QStringList& origins) {
    return Search{text, score, origins, std::nullopt, std::nullopt};
}

TEST(ExploreMiningTest, AddMinedSumsSightingsUnderOneKey) {
    CandidateTally tables;
    // Spacing, case and accents fold into the key "rain sounds", so the three sightings add up to
    // 5 + 4 + 3 = 12. The repeated origin is recorded once, with its trailing space kept.
    Explore::addMined("  Rain   Sounds ", "hint:rain ", 5.0, tables);
    Explore::addMined("RAIN sounds", "hint:rain ", 4.0, tables);
    Explore::addMined("Rain Sóunds", "title:Rainy", 3.0, tables);
    // Texts with a numeric character or five words are no searches.
    for (const char* text : {"sleep 2 sounds", "mp3 player", "½ sleep", "a b c d e", " "}) {
        Explore::addMined(text, "hint:x", 1.0, tables);
    }

    // Comparing the whole table also shows that the refused texts left no score behind.
    EXPECT_EQ(tables.scores, (QHash<QString, double>{{"rain sounds", 12.0}}));
    EXPECT_EQ(tables.display.value("rain sounds"), "rain sounds");
    EXPECT_EQ(tables.origins.value("rain sounds"), QStringList({"hint:rain ", "title:Rainy"}));
}

TEST(ExploreMiningTest, OriginKindFollowsTheFirstRuleThatHolds) {
    // Position in the list doesn't decide: "seed" wins though it stands second. Prefixed origins
    // need their colon and bare ones must match in full, so "desc" and "seeds" both fall to 5.
    const struct {
        QStringList origins;
        int kind;
    } cases[] = {
        {{"hint:rain ", "seed"}, 0},
        {{"tracked", "name"}, 1},
        {{"hint:rain ", "title:Rainy"}, 2},
        {{"desc:Rainy", "title:Rainy"}, 3},
        {{"desc:Rainy", "tracked"}, 4},
        {{"desc"}, 5},
        {{"seeds", "hints"}, 5},
        {{}, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Explore::originKind(c.origins), c.kind) << c.origins.join('|').toStdString();
    }
}

TEST(ExploreMiningTest, BrandWordsKeepSuggestionsAndNamePhrasesOut) {
    const QList<CompetitorApp> apps{
        app("1", "Zenly: White Noise", "Zen Co"),
        app("2", "Noise Box - Sleep Sounds", "Box Apps"),
    };
    const QList<HintGroup> groups{{"sleep ",
                                   {"zenly sleep", "noise box", "sleep sounds", "sleep 2 go",
                                    "deep sleep music for kids now", "sleep & relax"}}};

    // "noise" is in both names, so it is common rather than a brand; "white" and "sounds" are
    // single name words that no two apps share.
    const QList<Search> expected{
        search("sleep", 13, {"seed", "title:Noise Box"}),
        search("sleep sounds", 8, {"hint:sleep ", "title:Noise Box"}),
        search("noise", 3, {"title:Zenly"}),
        search("white noise", 3, {"title:Zenly"}),
    };
    // A phrase after the name's separator adds 3, a suggestion 5 and a seed 10: "sleep sounds"
    // gets 5 + 3 = 8 and "sleep" 10 + 3 = 13. "zenly sleep" and "noise box" are dropped for their
    // brand words.
    EXPECT_EQ(Explore::collectFromListings({"sleep"}, apps, groups, 60, 3), expected);
    // The limit cuts the sorted list, so the lowest row goes.
    EXPECT_EQ(Explore::collectFromListings({"sleep"}, apps, groups, 3, 3), expected.mid(0, 3));

    const QList<Search> withoutSeed = Explore::collectFromListings({}, apps, groups, 60, 3);
    for (const Search& found : withoutSeed) {
        EXPECT_FALSE(found.origins.contains("seed")) << found.text.toStdString();
    }
}

TEST(ExploreMiningTest, GenericNameHeadsCountAndBoilerplateTailsDoNot) {
    const QList<CompetitorApp> apps{
        app("1", "Sleep Sounds"),
        app("2", "Rainy - Review us"),
    };
    // The first name has no separator and consists of the seed's own words, so its phrases count,
    // at 2 each: "sleep sounds" has 10 + 2 = 12.
    const QList<Search> expected{
        search("sleep sounds", 12, {"seed", "title:Sleep Sounds"}),
        search("sleep", 2, {"title:Sleep Sounds"}),
        search("sounds", 2, {"title:Sleep Sounds"}),
    };
    EXPECT_EQ(Explore::collectFromListings({"sleep sounds"}, apps, {}, 60, 3), expected);
}

TEST(ExploreMiningTest, DescriptionPhrasesNeedEnoughAppsAndACommonWord) {
    // "noise" stands in all three names, which makes it the common word that the expected phrases
    // contain. The first description repeats its phrase and earns 1.5, against 1.0 for a single
    // use.
    const QList<CompetitorApp> apps{
        app("1", "Hush Noise", "", "Calm noise machine.\nCalm noise machine for you."),
        app("2", "Lull Noise", "", "Gentle calm noise machine."),
        app("3", "Dozy Noise", "", "A calm noise machine."),
    };
    const QStringList origins{"desc:Hush Noise", "desc:Lull Noise", "desc:Dozy Noise"};
    // 1.5 + 1.0 + 1.0 mined, plus ln 4 for three apps.
    const QList<Search> shared{
        search("calm noise", 4.886, origins),
        search("noise machine", 4.886, origins),
        search("calm noise machine", 4.886, origins),
    };
    EXPECT_EQ(Explore::collectFromListings({}, apps, {}, 60, 3), shared);
    // The last argument is how many apps must share a phrase; three can't meet four.
    EXPECT_TRUE(Explore::collectFromListings({}, apps, {}, 60, 4).isEmpty());

    // Two apps: 1.5 + 1.0 + ln 3.
    const QList<Search> twoApps = Explore::collectFromListings({}, apps.mid(0, 2), {}, 60, 2);
    ASSERT_FALSE(twoApps.isEmpty());
    EXPECT_EQ(twoApps.first(), search("calm noise", 3.599, origins.mid(0, 2)));
}

} // namespace
} // namespace vantora
