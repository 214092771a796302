/*
 * Checks the text and arithmetic behind the review list by calling the filter, summary, text and
 * card functions directly on reviews built in memory. A filter is applied to a list and its result
 * compared by id, and that filtered list then goes to the summary paragraph together with the full
 * one. The remaining tests compare exact strings, so a change in wording, punctuation, rounding or
 * list order fails them.
 */
#include <gtest/gtest.h>

#include "ui/competitors/ReviewFilter.h"
#include "ui/competitors/ReviewCard.h"
#include "ui/competitors/ReviewTexts.h"

namespace vantora {
namespace {

// Leaves author and date at their defaults; a test that needs them sets them on the result.
AppReview review(const QString& id, int rating, const QString& title, const QString& body,
                 const QString& version = QString()) {
    AppReview made;
    made.id = id;
    made.rating = rating;
    made.title = title;
    made.body = body;
    made.version = version;
    return made;
}

// Keeps the list's order, so comparing ids checks the order of the reviews as well as which ones
// matched.
QStringList idsOf(const QList<AppReview>& reviews) {
    QStringList ids;
    for (const AppReview& one : reviews) {
        ids.append(one.id);
    }
    return ids;
}

TEST(ReviewFilterTest, MatchesStarsVersionAndEveryWord) {
    const QList<AppReview> reviews{review("a", 1, "Crash again", "after sync", "2.1"),
                                   review("b", 2, "Crash", "nothing else", "2.1.0"),
                                   review("c", 5, "ÉLAN", "happy", "2.1"),
                                   review("d", 4, "elan", "fine", "")};
    struct Case {
        ReviewFilter filter;
        QStringList ids;
        QString label;
    };
    // Words split on runs of spaces and must all occur, in title or body: "Crash  SYNC" takes a,
    // while b lacks "sync". Case is ignored but accents count, and a word may sit inside another,
    // as "app" does in "happy". Versions compare whole, so 2.1 leaves out b's 2.1.0. The label
    // lists stars in ascending order even when given as 5, 1, and quotes the words as typed.
    const QList<Case> cases{
        {{{}, std::nullopt, "   "}, {"a", "b", "c", "d"}, "reviews"},
        {{{}, std::nullopt, "Crash  SYNC"}, {"a"}, "reviews that mention “Crash  SYNC”"},
        {{{}, std::nullopt, "Élan"}, {"c"}, "reviews that mention “Élan”"},
        {{{}, std::nullopt, "app"}, {"c"}, "reviews that mention “app”"},
        {{{5, 1}, std::nullopt, ""}, {"a", "c"}, "1★ or 5★ reviews"},
        {{{1, 2, 4}, QStringLiteral("2.1"), ""}, {"a"}, "1★, 2★, or 4★ reviews of version 2.1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(idsOf(c.filter.apply(reviews)), c.ids) << c.label.toStdString();
        EXPECT_EQ(c.filter.label(), c.label);
    }
    EXPECT_FALSE((ReviewFilter{{}, std::nullopt, " \t\n"}).isActive());
}

TEST(ReviewFilterTest, CountsVersionsAndTheSummary) {
    QList<AppReview> reviews{review("a", 5, "", "", "9.9"), review("b", 3, "", "", "10.0"),
                             review("c", 4, "", "", "2.10"), review("d", 4, "", "", "2.9"),
                             review("e", 1, "", "", "2.9"), review("f", 7, "", "", "")};
    // Counts run from five stars down to one; the rating of 7 falls in no bucket.
    EXPECT_EQ(ReviewSummary::starCounts(reviews), (QList<qint64>{1, 2, 1, 0, 1}));
    QStringList order;
    for (const ReviewVersionOption& option : ReviewSummary::versionOptions(reviews)) {
        order.append(option.version);
    }
    // Newest first, comparing each part as a number: 10.0 precedes 9.9 and 2.10 precedes 2.9. The
    // review with no version adds no option.
    EXPECT_EQ(order, (QStringList{"10.0", "9.9", "2.10", "2.9"}));
    EXPECT_EQ(ReviewSummary::versionOptions(reviews).last().average, 2.5);

    QList<AppReview> page;
    for (int index = 0; index < 50; ++index) {
        // 48 fives and two ones: a mean of 4.84.
        page.append(review(QString::number(index), index < 2 ? 1 : 5, "", ""));
    }
    ReviewFilter lows{{1, 2}, std::nullopt, ""};
    EXPECT_EQ(ReviewSummary::paragraph(page, lows.apply(page), "us", 4.3, false, false, lows),
              "Its last 50 reviews in the United States average 4.8 stars, against 4.3 overall. "
              "Showing 2 1★ or 2★ reviews, averaging 1.0.");
    // Eleven more ones make 13 ones and 37 fives: 198 / 50 = 3.96, printed as 4.0. Writing to the
    // copy detaches it, so page keeps its ratings for the last check.
    QList<AppReview> unhappy = page;
    for (int index = 2; index < 13; ++index) {
        unhappy[index].rating = 1;
    }
    EXPECT_EQ(ReviewSummary::paragraph(unhappy, unhappy, "us", 4.3, false, false, {}),
              "Its last 50 reviews in the United States average 4.0 stars, against 4.3 overall. "
              "Users are less happy lately, which is an opening if you do better on what they "
              "complain about.");
    // Without an overall rating, both the comparison and the remark about less happy users drop
    // out, though the mean is the same.
    EXPECT_EQ(ReviewSummary::paragraph(unhappy, unhappy, "jp", std::nullopt, true, false, {}),
              "Its 50 most helpful reviews in Japan average 4.0 stars.");
    // An empty selection has no mean, so the sentence ends after the count.
    ReviewFilter three{{3}, std::nullopt, ""};
    EXPECT_EQ(ReviewSummary::paragraph(page, {}, "us", std::nullopt, false, true, three),
              "All 50 reviews Apple shares for the United States, average 4.8 stars. Showing 0 3★ "
              "reviews.");
}

TEST(ReviewTextsTest, MetaLinesAndCopy) {
    AppReview dated = review("a", 4, "Great", "Works well", "2.1");
    dated.author = "Ann";
    // Noon UTC is still 12 March in zones from UTC-12 to just under UTC+12, so local conversion
    // there would not move the day.
    dated.date = QDateTime(QDate(2025, 3, 12), QTime(12, 0), Qt::UTC);
    // The card's date follows the order in which the locale writes dates.
    EXPECT_EQ(ReviewTexts::cardMeta(dated, QLocale(QLocale::English, QLocale::UnitedStates)),
              "Mar 12 · v2.1");
    EXPECT_EQ(ReviewTexts::cardMeta(dated, QLocale(QLocale::English, QLocale::UnitedKingdom)),
              "12 Mar · v2.1");
    EXPECT_EQ(ReviewTexts::detailMeta(dated), "Ann · March 12, 2025 · version 2.1");
    EXPECT_EQ(ReviewTexts::copyText(dated), "Great\n\nWorks well");
    // With neither date nor version the line is empty, with no stray separator.
    EXPECT_EQ(ReviewTexts::cardMeta(review("b", 1, "", "")), "");
    EXPECT_EQ(ReviewTexts::stars(3), "★★★☆☆");
}

// A card's body keeps the review's line breaks within its line limit and says when it cut.
TEST(ReviewTextsTest, CardBodyKeepsLineBreaks) {
    const QFont font;
    struct Case {
        QString body;
        int lines;
        QString shown;
    };
    // Runs of spaces shrink to one, CRLF becomes a plain newline, and blank lines survive between
    // paragraphs but not at either end. Three lines cut to two end in " …" on the last one kept.
    for (const Case& c : {Case{"Good app.\nCrashes   on start.", 3, "Good app.\nCrashes on start."},
                          Case{"One\r\n\r\nTwo", 3, "One\n\nTwo"},
                          Case{"One\nTwo\nThree", 2, "One\nTwo …"},
                          Case{"\n\nOnly\n", 3, "Only"}}) {
        EXPECT_EQ(ReviewCard::clippedBody(c.body, font, 400, c.lines).toStdString(),
                  c.shown.toStdString());
    }
}

} // namespace
} // namespace vantora
