/*
 * Checks how a live keyword field is cut into marked pieces, first against lists written out by
 * hand and then against the totals of LiveFieldReview, so that the marks and the review cannot
 * drift apart.
 */
#include <gtest/gtest.h>

#include "plan/LiveFieldReview.h"
#include "ui/plan/LiveFieldMarkup.h"

namespace vantora {
namespace {

using Piece = LiveFieldMarkup::Piece;

TEST(LiveFieldMarkupTest, WordsTakeTheirCommaAndAreMarkedAsTheReviewCountsThem) {
    struct Case {
        QString field;
        QString title;
        QList<Piece> pieces;
    };
    // In the second case timers is wasted as the plural of timer, and so is the space after the
    // comma. In the third, the first space between zen and yak separates two words and stays
    // unmarked, while the second is wasted; the comma of the empty entry is a piece of its own.
    const QList<Case> cases{
        {QStringLiteral("photo,editor"), QStringLiteral("Photo Lab"),
         {{"photo,", true}, {"editor", false}}},
        {QStringLiteral("timer, timers,sleep"), QString(),
         {{"timer,", false}, {" ", true}, {"timers,", true}, {"sleep", false}}},
        {QStringLiteral("  the,2024,,zen  yak "), QString(),
         {{"the,", true}, {"2024,", false}, {",", false}, {"zen", false}, {" ", false}, {" ", true},
          {"yak", false}}},
        {QStringLiteral(" \n "), QString(), {}},
    };
    for (const Case& test : cases) {
        const QList<Piece> pieces = LiveFieldMarkup::pieces(test.field, test.title, QString());
        EXPECT_EQ(pieces, test.pieces) << test.field.toStdString();
        QString joined;
        for (const Piece& piece : pieces) {
            joined += piece.text;
        }
        // No character is lost or added apart from the outer blanks, so a blank field gives no
        // pieces.
        EXPECT_EQ(joined, test.field.trimmed());
    }
}

TEST(LiveFieldMarkupTest, TheMarkedWordsAreTheReviewsWastedWords) {
    const QString field = QStringLiteral("habit,habits, the,journal , water,grátis,2024");
    const LiveFieldReview review(field, {}, QStringLiteral("Habit Tracker"), QStringLiteral("Water"));
    qsizetype wastedWords = 0;
    qsizetype wastedSpaces = 0;
    for (const Piece& piece : LiveFieldMarkup::pieces(field, QStringLiteral("Habit Tracker"),
                                                      QStringLiteral("Water"))) {
        // A lone space is counted apart from the words because the review keeps spaces as a
        // character total and words in three lists.
        if (piece.wasted) {
            (piece.text == u" " ? wastedSpaces : wastedWords) += 1;
        }
    }
    EXPECT_EQ(wastedWords, review.inTitle.size() + review.repeated.size() + review.filler.size());
    EXPECT_EQ(wastedSpaces, review.spaceChars);
}

} // namespace
} // namespace vantora
