/*
 * Pins down the numbers that Difficulty gives: which words of a search count, how app sizes,
 * competing names and fits add up to a value, and what chance an app has against that value. The
 * builders number apps from 1 both in the entries and in the verdict keys, so the n-th rating and
 * the n-th verdict belong to the same app. Expected values are whole numbers after rounding, so a
 * small change to a weight shows up only where it moves a case past a rounding step.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "scoring/Difficulty.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::words;

// The default name shares no word with the searches used here, so such an app can only count as a
// fit through a verdict. An empty name also selects the default.
SearchTop::Entry app(int id, qint64 ratings, const QString& name = {}) {
    return SearchTop::Entry{QString::number(id),
                            name.isEmpty() ? QStringLiteral("Zq %1").arg(id) : name,
                            ratings,
                            {},
                            {}};
}

QList<SearchTop::Entry> apps(QList<qint64> ratings) {
    QList<SearchTop::Entry> list;
    for (qsizetype i = 0; i < ratings.size(); ++i) {
        list.append(app(int(i + 1), ratings[i]));
    }
    return list;
}

QStringList repeated(const QString& name, int count) {
    return QStringList(count, name);
}

QHash<QString, double> fitsOf(QList<double> values) {
    QHash<QString, double> fits;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Keys must equal the ids that apps() hands out, or the verdicts would match no entry.
        fits.insert(QString::number(i + 1), values[i]);
    }
    return fits;
}

TEST(DifficultyTest, SearchWordsDropStopWordsAndFoldTheRest) {
    EXPECT_EQ(Difficulty::searchWords("The best Photo Editors for Cafés 2024"),
              words({"photo", "editor", "cafe"}));
    // Repeated words stay, because the share of matched words counts each repeat: "cat" alone
    // covers two thirds of this search.
    EXPECT_EQ(Difficulty::searchWords("cat cat dog"), words({"cat", "cat", "dog"}));
    EXPECT_EQ(Difficulty::searchWords("grátis para você"), words({"voce"}));
    EXPECT_TRUE(Difficulty::searchWords("the app for you").isEmpty());
}

TEST(DifficultyTest, ScoresFollowTheWorkedCases) {
    const QString million = QStringLiteral("1000000");
    struct Case {
        const char* what;
        QList<SearchTop::Entry> entries;
        QStringList names;
        QString search;
        QHash<QString, double> fits;
        int value;
    };
    QList<SearchTop::Entry> mixed =
        apps({100'000, 100'000, 100'000, 100'000, 100'000, 10, 10, 10, 10, 10});
    // Each of the five biggest apps can add a tenth of the value, reached at about a million
    // ratings, so three of them give 30. In the mixed case five apps of 100'000 give 5 × (5 − 3) /
    // 3 / 5 × 0.5, about 33; four fits of ten give 4 / 10 × 0.2, or 8; the nine names bring the
    // remaining 17 or so. NaN and infinity are there because either would otherwise spoil the
    // whole sum.
    const Case cases[] = {
        {"nothing at all", {}, {}, "photo", {}, 0},
        {"three apps of a million ratings",
         apps({1'000'000, 1'000'000, 1'000'000}),
         {},
         "photo",
         {},
         30},
        {"mixed sizes, nine competitors, four judged fits", mixed, repeated("Photo Editor", 9),
         "photo editor", fitsOf({1, 1, 1, 1, 0, 0, 0, 0, 0, 0}), 58},
        {"everything full", apps(QList<qint64>(10, 5'000'000)), repeated("Photo Editor", 60),
         "photo editor", fitsOf(QList<double>(10, 1.0)), 100},
        {"small apps add nothing", apps(QList<qint64>(10, 999)), {}, "photo", {}, 0},
        {"not-a-number verdicts count as no fit",
         apps({10, 10}),
         {},
         "photo",
         fitsOf({std::nan(""), std::numeric_limits<double>::infinity()}),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Difficulty::score(c.entries, c.names, c.search, c.fits).value, c.value);
    }

    const Difficulty::Score empty = Difficulty::score({}, {}, "photo", {});
    EXPECT_EQ(empty, Difficulty::Score{});

    const Difficulty::Score mixedScore = Difficulty::score(
        mixed, repeated("Photo Editor", 9), "photo editor", fitsOf({1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
    // Only five sizes are kept, so the apps with 10 ratings do not appear although all ten were
    // counted.
    EXPECT_EQ(mixedScore.biggest, (QList<qint64>(5, 100'000)));
    EXPECT_EQ(mixedScore.competing, 9);
    EXPECT_EQ(mixedScore.looked, 9);
    EXPECT_EQ(mixedScore.builtFor, 4);
    // All ten counted apps have a verdict here, a zero included; a single app without one turns
    // this off, as a later test shows.
    EXPECT_TRUE(mixedScore.judged);
    EXPECT_EQ(mixedScore.counted, 10);

    // A thousand ratings add only a sliver: 0.5 × (log10(1001) − 3) / 3 / 5 of the value.
    const Difficulty::Score thousand =
        Difficulty::score(apps(QList<qint64>(10, 1000)), {}, "x", {});
    // Five such apps come to about 0.007 % together, which rounds to nothing.
    EXPECT_EQ(thousand.value, 0);
}

TEST(DifficultyTest, NamesCompeteOnlyAboveHalfTheSearchWords) {
    struct Case {
        const char* search;
        const char* name;
        bool competes;
    };
    // The share is taken over the words of the search, not of the name. "Photo Collage" covers one
    // of two words, exactly half, and fails; "Collage Maker Photos" covers two of three and
    // passes, with the plural folded. In "cat cat dog" the name with "cat" covers two of three,
    // the one with "dog" only one.
    const Case cases[] = {
        {"photo editor", "Photo Editor Pro", true},
        {"photo editor", "Photo Collage", false},
        {"photo collage editor", "Collage Maker Photos", true},
        {"photo collage editor", "Photo Booth", false},
        {"cat cat dog", "Cat World", true},
        {"cat cat dog", "Dog World", false},
        {"the app", "The App", false},
        {"photo editors", "Photo Editor", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.search) + " / " + c.name);
        // No entries are given, so competing and looked come from the names alone.
        const Difficulty::Score score =
            Difficulty::score({}, {QString::fromUtf8(c.name)}, QString::fromUtf8(c.search), {});
        EXPECT_EQ(score.competing, c.competes ? 1 : 0);
        EXPECT_EQ(score.looked, 1);
    }
}

TEST(DifficultyTest, BuiltForUsesVerdictsFirstAndSharesStrictlyAboveHalf) {
    const QList<SearchTop::Entry> entries = {app(1, 0, "Photo"), app(2, 0, "Photo Editor"),
                                             app(3, 0, "Photo")};
    // App 1: a verdict of exactly 0.5 counts; app 2: a verdict of 0.2 wins over its name;
    // app 3: no verdict and a share of exactly 0.5 does not count.
    const Difficulty::Score score =
        Difficulty::score(entries, {}, "photo editor", {{"1", 0.5}, {"2", 0.2}});
    // Only app 1 reaches its threshold. App 3 is left out of this count, yet its share of one half
    // still goes into the value below.
    EXPECT_EQ(score.builtFor, 1);
    EXPECT_FALSE(score.judged);
    EXPECT_EQ(score.value, 2); // (0.5 + 0.2 + 0.5) / 10 × 0.2 = 2.4 %

    // The search has no words left once stop words are dropped, so there is no share to take: even
    // a name equal to the search counts for nothing.
    const Difficulty::Score stopWordsOnly = Difficulty::score(entries, {"The App"}, "the app", {});
    EXPECT_EQ(stopWordsOnly.builtFor, 0);
    EXPECT_EQ(stopWordsOnly.competing, 0);
    EXPECT_EQ(stopWordsOnly.value, 0);
}

TEST(DifficultyTest, OnlyTheFirstTenAppsAndHundredNamesCount) {
    QList<qint64> ratings(10, 5);
    // The two giants stand in places 11 and 12. They must not reach the biggest five, which shows
    // that the list is cut to ten before the sizes are picked.
    ratings.append(50'000'000);
    ratings.append(40'000'000);
    const Difficulty::Score score = Difficulty::score(apps(ratings), repeated("Photo", 150),
                                                      "photo", fitsOf(QList<double>(10, 1.0)));
    EXPECT_EQ(score.counted, 10);
    EXPECT_EQ(score.biggest, (QList<qint64>(5, 5)));
    EXPECT_EQ(score.builtFor, 10);
    // Apps 11 and 12 have no verdict, but as they are not counted they do not make the score
    // unjudged.
    EXPECT_TRUE(score.judged);
    EXPECT_EQ(score.looked, 100);
    EXPECT_EQ(score.competing, 100);
}

TEST(DifficultyTest, ChanceFollowsTheWorkedCases) {
    Difficulty::Score medium;
    medium.value = 40;
    medium.biggest = {100'000, 50'000, 20'000, 10'000, 5'000};
    Difficulty::Score easy;
    easy.biggest = {10};
    // Its list of biggest apps stays empty, so the chance must also work with no rival sizes to
    // compare against.
    Difficulty::Score hard;
    hard.value = 100;
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        Difficulty::Score score;
        qint64 own;
        std::optional<int> rank;
        double quality;
        int expected;
    };
    // With no rank the medium case gives 51. Ranks 11 and 30 add 15 to that, ranks 51 and 120 add
    // 5, and ranks 5 and 10 lift it to 90; 10 against 11 marks the edge of the top ten. In the
    // hard case, quality alone moves the result from 13 to 33, and a quality of 250 may not push
    // it further.
    const Case cases[] = {
        {"medium, no rank", medium, 1000, {}, 70, 51},
        {"medium, in the top ten", medium, 1000, 5, 70, 90},
        {"medium, rank 30", medium, 1000, 30, 70, 66},
        {"medium, rank 120", medium, 1000, 120, 70, 56},
        {"medium, rank 10", medium, 1000, 10, 70, 90},
        {"medium, rank 11", medium, 1000, 11, 70, 66},
        {"medium, rank 51", medium, 1000, 51, 70, 56},
        {"easy and big, no rank", easy, 1'000'000'000, {}, 100, 89},
        {"easy and big, rank 3", easy, 1'000'000'000, 3, 100, 100},
        {"hard and tiny", hard, 0, {}, 0, 13},
        {"negative own ratings count as none", hard, -40, {}, 0, 13},
        {"quality above 100 counts as 100", hard, 0, {}, 250, 33},
        {"quality that is not a number counts as 0", hard, 0, {}, nan, 13},
        {"infinite quality counts as 0", hard, 0, {}, inf, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Difficulty::chance(c.score, c.own, c.rank, c.quality), c.expected);
    }
}

} // namespace
} // namespace vantora
