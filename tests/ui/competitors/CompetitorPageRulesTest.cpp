/*
 * Calls the static rules behind a competitor's page with hand-made values and compares the exact
 * wording, numbers and tones that come back. No widget, server or stored run takes part, so a
 * failure points at a rule and not at timing. Ages count back from one fixed moment, and the
 * ratings tile gets its dates as plain strings, so results do not shift with the day the tests
 * run. Many cases come in pairs on either side of a limit, such as 59 and 60 days or 280 and 281
 * characters; moving a limit means changing both.
 */
#include <gtest/gtest.h>

#include "tracking/CompetitorSnapshot.h"
#include "ui/domain/CompetitorDates.h"
#include "ui/competitors/CompetitorFacts.h"
#include "ui/competitors/CompetitorMomentum.h"
#include "ui/competitors/CompetitorStanding.h"
#include "ui/competitors/CompetitorTitleWords.h"

namespace vantora {
namespace {

const QDateTime kPageNow(QDate(2025, 6, 15), QTime(12, 0), Qt::UTC);

TEST(CompetitorFactsTest, TilesSayWhatTheRecordHolds) {
    // The first round leaves most fields unset or unreadable. A missing value must give a dash
    // while what is known still shows in the note: 57 ratings without an average, a version
    // without a date. Six languages are counted in full, but the note names four and ends in an
    // ellipsis.
    ITunesAppDetail detail;
    detail.userRatingCount = 57;
    detail.version = QStringLiteral("2.1");
    detail.fileSizeBytes = QStringLiteral("not a number");
    detail.languageCodesISO2A = QStringList{"EN", "DE", "FR", "JA", "ES", "IT"};
    const QList<FactTile> tiles = CompetitorFacts::tiles(detail, kPageNow);
    // Tiles are read by position below, so a wrong count must stop the test before an index runs
    // past the end.
    ASSERT_EQ(tiles.size(), 6);
    EXPECT_EQ(tiles[0], (FactTile{"Rating", "–", QStringLiteral("57 ratings")}));
    EXPECT_EQ(tiles[1], (FactTile{"Price", "–", std::nullopt}));
    EXPECT_EQ(tiles[2], (FactTile{"Last update", "–", QStringLiteral("version 2.1")}));
    EXPECT_EQ(tiles[3], (FactTile{"On the store since", "–", std::nullopt}));
    EXPECT_EQ(tiles[4], (FactTile{"Size", "–", std::nullopt}));
    EXPECT_EQ(tiles[5], (FactTile{"Languages", "6", QStringLiteral("English, German, French, Japanese…")}));

    // The same record now gets usable values: a whole 4 is written with one decimal, and 157300000
    // bytes divided by 1,000,000 give 157.3 MB. An empty language list gives "0" with an empty
    // note, which is not the same as having no note.
    detail.averageUserRating = 4;
    detail.minimumOsVersion = QStringLiteral("15.0");
    detail.fileSizeBytes = QStringLiteral("157300000");
    detail.languageCodesISO2A = QStringList();
    const QList<FactTile> more = CompetitorFacts::tiles(detail, kPageNow);
    EXPECT_EQ(more[0].value, QStringLiteral("★ 4.0"));
    EXPECT_EQ(more[4], (FactTile{"Size", "157.3 MB", QStringLiteral("iOS 15.0 or later")}));
    EXPECT_EQ(more[5], (FactTile{"Languages", "0", QString()}));
}

TEST(CompetitorFactsTest, AgesAndTextRules) {
    struct Case {
        qint64 secondsAgo;
        QString age;
    };
    // Ages count full periods of 24 hours, not calendar dates: 23 hours before noon is already the
    // previous date, yet still "today". From 60 days on the unit is months of 30 days, so 60 gives
    // 2 and 400 gives 13. A moment in the future, here 5000 seconds ahead, also reads "today".
    for (const Case& c : QList<Case>{{23 * 3600, "today"},
                                     {30 * 3600, "yesterday"},
                                     {59 * 86400, "59 days ago"},
                                     {60 * 86400, "2 months ago"},
                                     {400 * 86400, "13 months ago"},
                                     {-5000, "today"}}) {
        EXPECT_EQ(CompetitorDates::ageInDays(kPageNow.addSecs(-c.secondsAgo), kPageNow), c.age);
    }
    // Years count once they are complete: eleven months are still less than one, and exactly
    // twelve make "1 year".
    EXPECT_EQ(CompetitorDates::ageInYears(kPageNow.addMonths(-11), kPageNow), "less than a year");
    EXPECT_EQ(CompetitorDates::ageInYears(kPageNow.addYears(-1), kPageNow), "1 year");
    EXPECT_EQ(CompetitorDates::ageInYears(kPageNow.addYears(-7), kPageNow), "7 years");

    // Dates follow the order in which the locale writes a day and its month.
    const QDateTime noon(QDate(2024, 3, 12), QTime(12, 0));
    const struct {
        QLocale locale;
        bool fullMonth;
        const char* text;
    } dates[] = {{QLocale(QLocale::English, QLocale::UnitedStates), false, "Mar 12, 2024"},
                 {QLocale(QLocale::English, QLocale::UnitedStates), true, "March 12, 2024"},
                 {QLocale(QLocale::English, QLocale::UnitedKingdom), false, "12 Mar 2024"},
                 {QLocale(QLocale::English, QLocale::UnitedKingdom), true, "12 March 2024"}};
    for (const auto& d : dates) {
        EXPECT_EQ(CompetitorDates::dayMonthYearText(noon, d.fullMonth, d.locale), d.text)
            << d.locale.name().toStdString();
    }

    // Text made of white space alone counts as no text, so the result holds no value.
    EXPECT_FALSE(CompetitorFacts::trimmedText(QStringLiteral(" \n\t ")));
    EXPECT_EQ(CompetitorFacts::whatsNewTitle(std::nullopt), "What's new in its latest version");
    // The limit is five lines. The cases fit an estimate of 56 characters a line: 280 fill exactly
    // five and 281 need a sixth. Blank lines do not count, which is why five filled lines with a
    // gap between them still need no link, while six filled ones do.
    EXPECT_FALSE(CompetitorFacts::needsMoreLink(QString(55, 'a') + "\n\n" + QString(55, 'b'), 5));
    EXPECT_TRUE(CompetitorFacts::needsMoreLink("1\n2\n3\n4\n5\n6", 5));
    EXPECT_FALSE(CompetitorFacts::needsMoreLink("1\n2\n3\n\n4\n5", 5));
    EXPECT_TRUE(CompetitorFacts::needsMoreLink(QString(281, 'x'), 5));
    EXPECT_FALSE(CompetitorFacts::needsMoreLink(QString(280, 'x'), 5));
}

TEST(CompetitorMomentumTest, ChartTilesAndNewRatings) {
    // A smaller rank is better, so going from 15 to 11 is "up 4". The first flag decides whether
    // the earlier rank may be compared, the second whether the own rank is mentioned.
    const ChartTile up = CompetitorMomentum::chartTile("Top Free, Games", 11, 15, true, 40, true);
    EXPECT_EQ(up.value, "#11");
    EXPECT_EQ(up.note, QStringLiteral("up 4 since last week · you: #40"));
    EXPECT_EQ(up.tone, Hue::success);
    const ChartTile out = CompetitorMomentum::chartTile("x", std::nullopt, 3, true, std::nullopt, true);
    EXPECT_EQ(out.value, "Not in top 100");
    EXPECT_EQ(out.note, QStringLiteral("dropped out · you: not in top 100"));
    EXPECT_EQ(out.tone, Hue::warning);
    const ChartTile fresh = CompetitorMomentum::chartTile("x", 9, std::nullopt, true, std::nullopt, false);
    EXPECT_EQ(fresh.note, QStringLiteral("new in the chart"));
    // With both flags false there is no note at all: the missing earlier rank is not taken for a
    // new entry, and the own rank 3 is passed over.
    EXPECT_FALSE(CompetitorMomentum::chartTile("x", 9, std::nullopt, false, 3, false).note);

    CompetitorSnapshot before;
    before.date = "2025-06-01";
    before.ratingCount = 1000;
    CompetitorSnapshot latest;
    latest.date = "2025-06-08";
    latest.ratingCount = 2204;
    // The gain is 2204 - 1000 = 1204 over the 7 days between the snapshots, and 1204 / 7 gives
    // 172.0 a day.
    const ChartTile gained = CompetitorMomentum::ratingsTile(latest, before, before.date, "2025-06-08");
    EXPECT_EQ(gained.value, "+1,204");
    EXPECT_EQ(gained.note, QStringLiteral("in 7 days · about 172.0 a day"));
    // One snapshot alone has nothing to be compared with, so the tile shows a dash and says since
    // when tracking runs.
    const ChartTile waiting = CompetitorMomentum::ratingsTile(latest, std::nullopt, latest.date, "2025-06-08");
    EXPECT_EQ(waiting.value, "–");
    EXPECT_EQ(waiting.note, QStringLiteral("tracking since today"));
}

TEST(CompetitorStandingTest, WhySentenceFollowsTheNumberOfSearches) {
    CompetitorEntry judged{"1", "A", 0.92, 3, 0};
    EXPECT_EQ(CompetitorStanding::whySentence(judged, {"a", "b", "c", "d", "e"}),
              "Vantora judged it 92% likely to be the same kind of app as yours, and Apple shows it "
              "for 3 of your 5 main searches.");
    CompetitorEntry open{"1", "A", std::nullopt, 1, 0};
    // One search takes the singular "search", and an entry without a verdict gets the second
    // sentence in place of a percentage.
    EXPECT_EQ(CompetitorStanding::whySentence(open, {"a"}),
              "Apple shows it for 1 of your 1 main search. Vantora did not judge it, so it may serve "
              "a different need.");
    EXPECT_EQ(CompetitorStanding::summary({}, 30, false),
              "It does not rank near the top for any of the 30 searches Vantora judged for you.");
    const QList<SearchStanding> rows{{"a", 5, 5, true, true}, {"b", 7, std::nullopt, true, true}};
    EXPECT_EQ(CompetitorStanding::summary(rows, 30, true),
              "It ranks in the top 50 for 2 of your 30 searches. You rank above it on 1 of them.");
    // A missing own position is read in two ways: with the row's flags set it means a place beyond
    // 200, with them unset it means unknown and shows a dash. The spoken row says "not checked"
    // for that dash.
    EXPECT_EQ(CompetitorStanding::yoursText(rows[1]), "200+");
    EXPECT_EQ(CompetitorStanding::yoursText({"c", 2, std::nullopt, false, false}), "–");
    // A row is read as one line: the search and both positions.
    EXPECT_EQ(CompetitorStanding::spokenRow(rows[0]), "a, them #5, you #5");
    EXPECT_EQ(CompetitorStanding::spokenRow(rows[1]), "b, them #7, you 200+");
    EXPECT_EQ(CompetitorStanding::spokenRow({"c", 2, std::nullopt, false, false}),
              "c, them #2, you not checked");
}

TEST(CompetitorTitleWordsTest, BrandAndRepeatsLeaveTheName) {
    // "Acme" goes as the brand, and "Budgets" goes as a repeat of "budget". Of the two words left,
    // "budget" is in a search and in the own listing, so it is shared; "planner" is in the
    // searches alone, so it is a gap. The word "app" is searched for too, but it is not in this
    // title and so stays out of the sentence.
    const CompetitorTitleWords words = CompetitorTitleWords::of(
        "Acme: Budget Planner & Budgets", {"budget planner app", "planner"}, {"Tidewell", "budget tracker", ""});
    ASSERT_EQ(words.words.size(), 2);
    EXPECT_EQ(words.words[0].word, "budget");
    EXPECT_EQ(words.words[0].kind, WordChipKind::of(WordChipKind::Role::shared));
    EXPECT_EQ(words.words[1].word, "planner");
    EXPECT_EQ(words.words[1].kind, WordChipKind::of(WordChipKind::Role::gap));
    EXPECT_EQ(words.missingSentence(), "Words your searches use that your listing does not: planner.");
}

} // namespace
} // namespace vantora
