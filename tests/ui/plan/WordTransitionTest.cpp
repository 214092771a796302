/*
 * Checks how a WordTransition blends the words drawn before a change into those wanted after it.
 * begin stores the starting frames and whether words may scale; at then takes a progress and the
 * target frames and returns what to draw, pairing the two sides by id. The tests cover kept, new
 * and gone words, progress at and beyond the end, and a change that interrupts another.
 */
#include <gtest/gtest.h>

#include "ui/plan/WordTransition.h"

namespace vantora {
namespace {

WordFrame wordTransitionFrame(const QString& id, double x, const QColor& colour = Qt::black) {
    WordFrame frame;
    frame.id = id;
    frame.label = id;
    // The boxes share one size and height, so a frame can differ only in its place along the line
    // and its colour.
    frame.box = QRectF(x, 10, 40, 20);
    frame.colour = colour;
    return frame;
}

const WordFrame* wordTransitionFrameNamed(const QList<WordFrame>& frames, const QString& id) {
    for (const WordFrame& frame : frames) {
        if (frame.id == id) {
            return &frame;
        }
    }
    return nullptr;
}

TEST(WordTransitionTest, KeptWordsSlideNewOnesGrowInAndGoneOnesFadeOut) {
    struct Case {
        bool scales;
        double progress;
        double keptX;
        double newOpacity;
        double newScale;
        double goneOpacity;
        double goneScale;
    };
    // The kept word goes from 0 to 100, so half-way it is at 50. With scaling, a new word grows
    // from 0.9 to 1 and a gone one shrinks from 1 to 0.9, so both are at 0.95 there. Without
    // scaling both stay at 1 and only fade.
    const Case cases[] = {
        {true, 0.0, 0, 0, 0.9, 1, 1},
        {true, 0.5, 50, 0.5, 0.95, 0.5, 0.95},
        {false, 0.0, 0, 0, 1, 1, 1},
        {false, 0.5, 50, 0.5, 1, 0.5, 1},
    };
    for (const Case& c : cases) {
        WordTransition transition;
        transition.begin({wordTransitionFrame("kept", 0, Qt::black),
                          wordTransitionFrame("gone", 60)},
                         c.scales);
        const QList<WordFrame> frames =
            transition.at(c.progress, {wordTransitionFrame("new", 0),
                                       wordTransitionFrame("kept", 100, Qt::white)});
        const WordFrame* kept = wordTransitionFrameNamed(frames, "kept");
        const WordFrame* added = wordTransitionFrameNamed(frames, "new");
        const WordFrame* gone = wordTransitionFrameNamed(frames, "gone");
        ASSERT_TRUE(kept && added && gone);
        EXPECT_DOUBLE_EQ(kept->box.x(), c.keptX);
        EXPECT_DOUBLE_EQ(kept->opacity, 1);
        EXPECT_DOUBLE_EQ(added->opacity, c.newOpacity);
        EXPECT_DOUBLE_EQ(added->scale, c.newScale);
        EXPECT_DOUBLE_EQ(gone->opacity, c.goneOpacity);
        EXPECT_DOUBLE_EQ(gone->scale, c.goneScale);
        EXPECT_DOUBLE_EQ(gone->box.x(), 60);
        // Gone words draw first, under the others.
        EXPECT_EQ(frames.first().id, QStringLiteral("gone"));
        if (c.progress == 0.5) {
            // Black turning white is mid-grey half-way; colour channels are stored in whole steps,
            // so the value is only near 0.5.
            EXPECT_NEAR(kept->colour.redF(), 0.5, 0.01);
        }
    }
}

TEST(WordTransitionTest, AtRestTheTargetIsDrawnAsItIs) {
    WordTransition transition;
    transition.begin({wordTransitionFrame("gone", 0)}, true);
    const QList<WordFrame> target = {wordTransitionFrame("new", 30)};
    EXPECT_EQ(transition.at(1.0, target), target);
    // A spring passing its target keeps a gone word gone and a new one fully shown.
    const QList<WordFrame> past = transition.at(1.02, target);
    ASSERT_EQ(past.size(), 1);
    EXPECT_DOUBLE_EQ(past.first().opacity, 1);
}

TEST(WordTransitionTest, AChangeInTheMiddleStartsFromWhatIsDrawn) {
    WordTransition transition;
    transition.begin({wordTransitionFrame("word", 0)}, true);
    // With an empty target the word is leaving, and half-way its opacity is 0.5. Those frames
    // become the next starting point.
    const QList<WordFrame> midway = transition.at(0.5, {});
    transition.begin(midway, true);
    const QList<WordFrame> back = transition.at(0.0, {wordTransitionFrame("word", 0)});
    ASSERT_EQ(back.size(), 1);
    // Half faded out, it comes back from there rather than from nothing.
    EXPECT_DOUBLE_EQ(back.first().opacity, 0.5);
}

} // namespace
} // namespace vantora
