/*
 * Pins how the keyword field now live is weighed against a planned one. The constructor does all
 * the work: it sorts the live words into classes, lists planned words that are absent, and counts
 * the characters spent for nothing.
 */
#include <gtest/gtest.h>

#include "plan/LiveFieldReview.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;
using test::words;

Packer::Result planned(QStringList plannedWords) {
    Packer::Result result;
    result.words = std::move(plannedWords);
    return result;
}

TEST(LiveFieldReviewTest, SortsEveryLiveWordIntoOneClass) {
    // "photos" and "edit" are kept because the plan has their other number, and "photo" then
    // repeats "photos". "2024" is no word and joins no class. Outer whitespace is trimmed before
    // anything is counted.
    const LiveFieldReview review(q("  timers,the,photos,photo,grátis,2024,edit,the , pro\n"),
                                 planned(words({"photo", "edits", "focus"})), q("Focus"),
                                 q("Focus timer"));
    EXPECT_EQ(review.field, q("timers,the,photos,photo,grátis,2024,edit,the , pro"));
    EXPECT_EQ(review.words,
              words({"timers", "the", "photos", "photo", "grátis", "edit", "the", "pro"}));
    EXPECT_EQ(review.inTitle, words({"timers"}));
    EXPECT_EQ(review.filler, words({"the", "grátis", "the"}));
    EXPECT_EQ(review.repeated, words({"photo"}));
    EXPECT_EQ(review.kept, words({"photos", "edit"}));
    EXPECT_EQ(review.toDrop, words({"pro"}));
    EXPECT_EQ(review.toAdd, words({"focus"}));
    EXPECT_EQ(review.spaceChars, 2);
    // timers 7, photo 6, the 4 twice, grátis 7, and the two spaces.
    EXPECT_EQ(review.wastedChars, 30);
}

TEST(LiveFieldReviewTest, CountsSpacesAndNeverWastesMoreThanTheField) {
    struct Case {
        const char* live;
        qint64 spaces;
        qint64 wasted;
    };
    // A wasted word costs its letters plus one comma, so "photos" costs 7. "the" alone would cost
    // 4 but is capped at the field's 3 characters. A single space between two words is not
    // counted, and words missing from the plan are not waste.
    const Case cases[] = {
        {"photo editor", 0, 0}, {"photo  editor", 1, 1}, {"photo , editor", 2, 2},
        {"the", 0, 3},          {" \n", 0, 0},           {"photo,photos", 0, 7},
    };
    for (const Case& c : cases) {
        const LiveFieldReview review(q(c.live), planned({}), q(""), q(""));
        EXPECT_EQ(review.spaceChars, c.spaces) << c.live;
        EXPECT_EQ(review.wastedChars, c.wasted) << c.live;
    }
    EXPECT_EQ(LiveFieldReview(q(""), planned(words({"a1", "b2"})), q(""), q("")).toAdd,
              words({"a1", "b2"}));
}

} // namespace
} // namespace vantora
