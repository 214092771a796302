/*
 * Tests the sentences that explain a keyword row to the user: where to use it, why, and what
 * searchers, the store, the phrasing and the kind of word say about it. Rows are built from a few
 * scores and texts, and the results are compared as full English sentences, so a change of wording
 * shows up here as well as a changed threshold. The tables sit close to the band edges on purpose
 * of telling neighbouring outcomes apart. Further tests cover the naming of top results, percent
 * rounding and the raw values of the enumerations.
 */
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include <QJsonDocument>

#include "plan/KeywordExplanation.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;

// The parameters are the inputs that decide the sentences; the text is the same for all rows. An
// empty serpFit stands for top results that were not fetched, which is not the same as a fit of 0.
KeywordRow row(const char* placement, const char* kind, double intent,
               std::optional<double> serpFit, double realism, bool ownBrand = false) {
    KeywordRow row;
    row.text = q("search");
    row.placement = q(placement);
    row.kind = q(kind);
    row.intent = intent;
    row.serpFit = serpFit;
    row.realism = realism;
    row.ownBrand = ownBrand;
    return row;
}

// Fills in nothing but the app name, the one part of an entry the sentences quote.
QList<SerpEntry> results(std::initializer_list<const char*> names) {
    QList<SerpEntry> entries;
    for (const char* name : names) {
        entries.append(SerpEntry{QString(), q(name), QString(), 0});
    }
    return entries;
}

TEST(KeywordExplanationTest, ExplainsEveryAspectOfAStrongTitleSearch) {
    const KeywordExplanation explanation = KeywordExplanation::sentences(
        row("title / subtitle candidate", "generic_category", 0.75, 0.8, 2.6));
    // Designated initializers must follow the declaration order of the struct, so reordering its
    // fields breaks this code at compile time.
    const KeywordExplanation expected{
        .useIn = UseIn::title,
        .why = q("Searchers want it, and Apple already shows apps like yours."),
        .searcher = q("Most people searching this want an app like yours (75%)."),
        .store = q("The store already ranks your kind of app here (80%)."),
        .phrase = q("A phrase people really type into search."),
        .type = q("A category word. Category words belong in the title or subtitle, where they "
                  "weigh most."),
        .weakReason = std::nullopt,
    };
    EXPECT_EQ(explanation, expected);
    // Equal explanations must hash alike, or lookups in a QHash or QSet would miss them.
    EXPECT_EQ(qHash(explanation), qHash(expected));
}

TEST(KeywordExplanationTest, ExplainsAWeakSpecificNeedWithoutTopResults) {
    // Without a store fit, the second half of the why sentence falls away and the store sentence
    // says that nothing was fetched. An intent of 0.5 lies in the "about half" band, and a realism
    // of 1.4 reads as awkward phrasing.
    const KeywordExplanation explanation = KeywordExplanation::sentences(
        row("low", "specific_need_or_feature", 0.5, std::nullopt, 1.4));
    const KeywordExplanation expected{
        .useIn = UseIn::weakFit,
        .why = q("About half of searchers want it."),
        .searcher = q("About half of the people searching this want an app like yours (50%)."),
        .store = q("Top results were not fetched for this one."),
        .phrase = q("Awkward phrasing; people tend to type a shorter form."),
        .type = q("A specific need. Needs belong in the keyword field."),
        .weakReason = WeakReason::weakFit,
    };
    EXPECT_EQ(explanation, expected);
}

TEST(KeywordExplanationTest, TheFirstReasonThatHoldsGivesWhyAndItsCode) {
    struct Case {
        const char* name;
        KeywordRow row;
        const char* why;
        std::optional<WeakReason> reason;
    };
    const char* low = "low";
    const char* need = "specific_need_or_feature";
    // Neighbouring rows pin the limits. Intent 0.19 is off-topic while 0.2 is "few"; realism 0.99
    // is no phrase while 1 is. The store disagrees from intent 0.35 on when its fit is below 0.35,
    // so 0.35 with 0.34 matches but 0.34 with 0.34 does not. Kinds are compared exactly:
    // "Unrelated" is simply an unknown kind. When no specific reason holds, the "low" placement
    // gives the weakFit code, whereas "review" and "keyword field" give none.
    const Case cases[] = {
        {"own brand of a competitor kind",
         row("own brand · already indexed by name", "competitor_or_brand", 0.9, 0.9, 3, true),
         "Your own name. You are already indexed for it.", WeakReason::ownBrand},
        {"competitor", row("skip · competitor name", "competitor_or_brand", 0.9, 0.9, 3),
         "A competitor's name.", WeakReason::competitorName},
        {"own brand of another kind", row(low, need, 0.1, std::nullopt, 0, true),
         "Your own name. You are already indexed for it.", WeakReason::ownBrand},
        {"unrelated", row(low, "unrelated", 0.9, 0.9, 3), "Searchers want something else.",
         WeakReason::offTopic},
        {"unknown kind", row(low, "Unrelated", 0.9, 0.9, 3), "Searchers want something else.",
         WeakReason::offTopic},
        {"low intent", row(low, need, 0.19, 0.9, 3), "Searchers want something else.",
         WeakReason::offTopic},
        {"realism 0.99", row(low, need, 0.9, 0.9, 0.99), "Not a phrase people type.",
         WeakReason::notAPhrase},
        {"store disagrees at intent 0.35", row(low, need, 0.35, 0.34, 1),
         "Searchers want it, but the store shows other apps here.", WeakReason::storeDisagrees},
        {"intent 0.34 is merely weak", row(low, need, 0.34, 0.34, 1), "Few searchers want it.",
         WeakReason::weakFit},
        {"store fit 0.35 agrees", row(low, need, 0.9, 0.35, 3),
         "Searchers want it, but Apple shows a mix of apps.", WeakReason::weakFit},
        {"strong without store fit", row(low, need, 0.6, std::nullopt, 3), "Searchers want it.",
         WeakReason::weakFit},
        {"half with a good store", row(low, need, 0.4, 0.6, 3),
         "About half of searchers want it, and Apple already shows apps like yours.",
         WeakReason::weakFit},
        {"half with a mixed store", row(low, need, 0.59, 0.5, 3),
         "About half of searchers want it, and Apple shows a mix of apps.", WeakReason::weakFit},
        {"review has no code", row("review", need, 0.59, 0.5, 3),
         "About half of searchers want it, and Apple shows a mix of apps.", std::nullopt},
        {"keyword field has no code", row("keyword field", need, 0.2, std::nullopt, 2),
         "Few searchers want it.", std::nullopt},
        {"intent that is no number reads 0",
         row(low, need, std::numeric_limits<double>::quiet_NaN(), 0.9, 3),
         "Searchers want something else.", WeakReason::offTopic},
    };
    for (const Case& c : cases) {
        const KeywordExplanation explanation = KeywordExplanation::sentences(c.row);
        EXPECT_EQ(explanation.why, q(c.why)) << c.name;
        EXPECT_EQ(explanation.weakReason, c.reason) << c.name;
    }
}

TEST(KeywordExplanationTest, SentencesFollowTheirBands) {
    struct Case {
        KeywordRow row;
        const char* searcher;
        const char* store;
        const char* phrase;
        const char* type;
        UseIn useIn;
    };
    // Bands are chosen from the raw value and the percentage is rounded afterwards: intents 0.2
    // and 0.199 both print 20% but get different sentences, as do fits 0.4 and 0.399 with 40%. The
    // store sentence changes at 0.4, whereas the why sentence in the table above changes at 0.35,
    // so the two limits must not be merged.
    const Case cases[] = {
        {row("keyword field · pair with a category word", "occasion_or_audience", 0.2, 0.4, 1),
         "Few of the people searching this want an app like yours (20%).",
         "The store shows a mix of your kind of app and others (40%).",
         "Awkward phrasing; people tend to type a shorter form.",
         "An occasion or audience. Pair it with a category word in the keyword field.",
         UseIn::keywordField},
        {row("skip · competitor name", "competitor_or_brand", 0.199, 0.399, 0.99),
         "People searching this want something else (20%).",
         "The store shows other apps here, not your kind of app (40%).",
         "Not something people type into the search box.",
         "A competitor's name. Apple will not rank you for it and it can get a submission "
         "rejected.",
         UseIn::weakFit},
        {row("review", "something new", 0.6, 0.6, 2),
         "Most people searching this want an app like yours (60%).",
         "The store already ranks your kind of app here (60%).",
         "A phrase people really type into search.", "Off-topic for your app.", UseIn::consider},
    };
    for (const Case& c : cases) {
        const KeywordExplanation explanation = KeywordExplanation::sentences(c.row);
        EXPECT_EQ(explanation.searcher, q(c.searcher));
        EXPECT_EQ(explanation.store, q(c.store));
        EXPECT_EQ(explanation.phrase, q(c.phrase));
        EXPECT_EQ(explanation.type, q(c.type));
        EXPECT_EQ(explanation.useIn, c.useIn) << c.searcher;
    }
}

TEST(KeywordExplanationTest, NamesTheTopResultsByTheirShortNames) {
    // Intent 0.5 with a store fit of 0.3 meets the store-disagrees rule, which is what brings the
    // app names into the why sentence as well as the store sentence.
    KeywordRow disputed = row("low", "specific_need_or_feature", 0.5, 0.3, 2);
    disputed.serp = results({"Alpha - Notes", "Beta", "Gamma: Lists"});
    const KeywordExplanation explanation = KeywordExplanation::sentences(disputed);
    // A name is shortened at its separator: "Alpha - Notes" gives "Alpha" and "Gamma: Lists" gives
    // "Gamma".
    EXPECT_EQ(explanation.store,
              q("The store shows Alpha, Beta and Gamma here, not your kind of app (30%)."));
    EXPECT_EQ(explanation.why,
              q("Searchers want it, but the store shows Alpha, Beta and Gamma here."));
    EXPECT_EQ(explanation.weakReason, WeakReason::storeDisagrees);

    // A row read from the store carries its results as the stored column; the reason names the
    // same apps from it.
    KeywordRow stored = disputed;
    // Writes the entries to compact JSON and hands them back in stored form, so both calls below
    // have to get the names out of the column.
    stored.serp = SerpList::stored(QJsonDocument(SerpEntry::listToJson(disputed.serp.entries()))
                                       .toJson(QJsonDocument::Compact));
    EXPECT_EQ(KeywordExplanation::headline(stored), explanation.why);
    EXPECT_EQ(KeywordExplanation::sentences(stored).store, explanation.store);

    // No results fall back to "other apps", blanks around a name are trimmed, and a fourth result
    // is dropped because the limit passed is 3.
    const std::pair<QList<SerpEntry>, const char*> cases[] = {
        {{}, "other apps"},
        {results({" Solo | Timer "}), "Solo"},
        {results({"One", "Two"}), "One and Two"},
        {results({"One", "Two", "Three", "Four"}), "One, Two and Three"},
    };
    for (const auto& [serp, expected] : cases) {
        EXPECT_EQ(topResultNames(serp, 3), q(expected));
    }

    // App names are outside text: a placeholder in one must stay as written.
    disputed.serp = results({"%2 Off", "%1"});
    // Filling in the names and the percentage with one QString::arg call after another would
    // replace the "%1" or "%2" that came in with a name and garble the sentence.
    EXPECT_EQ(KeywordExplanation::sentences(disputed).store,
              q("The store shows %2 Off and %1 here, not your kind of app (30%)."));
}

TEST(KeywordExplanationTest, PercentTextRoundsHalvesAwayFromZero) {
    // The fraction is multiplied by 100 and then rounded: 0.005 becomes 0.5 and so 1%, and -0.005
    // becomes -1%. A value that rounds to zero from below prints without a minus sign. Nothing is
    // capped at 100, as 12.345 gives 1235%, while values that are not finite read as 0%.
    const std::pair<double, const char*> cases[] = {
        {0.456, "46%"},
        {0.005, "1%"},
        {1.0, "100%"},
        {0.0, "0%"},
        {-0.004, "0%"},
        {-0.005, "-1%"},
        {0.994, "99%"},
        {12.345, "1235%"},
        {std::numeric_limits<double>::quiet_NaN(), "0%"},
        {std::numeric_limits<double>::infinity(), "0%"},
    };
    for (const auto& [fraction, expected] : cases) {
        EXPECT_EQ(percentText(fraction), q(expected)) << fraction;
    }
}

TEST(KeywordExplanationTest, EnumerationsReadBackFromTheirRawValues) {
    QStringList raws;
    // Collecting the raw values in loop order also fixes the order of the cases, on top of the
    // round trip.
    for (UseIn useIn : allUseInCases) {
        raws.append(rawValue(useIn));
        EXPECT_EQ(useInFromRawValue(rawValue(useIn)), useIn);
    }
    EXPECT_EQ(raws,
              test::words({"Title or subtitle", "Keyword field", "Worth considering", "Weak fit"}));
    // The lookup is case-sensitive and gives no value for unknown text instead of falling back to
    // a default case.
    EXPECT_EQ(useInFromRawValue(q("weak fit")), std::nullopt);
    // The weak reasons are checked by round trip, and one is spelled out below so that a change of
    // the raw text itself is noticed.
    for (WeakReason reason : allWeakReasons) {
        EXPECT_EQ(weakReasonFromRawValue(rawValue(reason)), reason);
    }
    EXPECT_EQ(rawValue(WeakReason::storeDisagrees), q("storeDisagrees"));
    EXPECT_EQ(weakReasonFromRawValue(q("")), std::nullopt);
}

} // namespace
} // namespace vantora
