/*
 * Lays out the cards of the plan page at chosen widths and checks what the user would see: where
 * controls wrap, how high tiles and labels become, which button is offered and where a text is
 * cut. Widgets are shown and the event loop is run before geometry is read, since Qt settles
 * layouts through events. The chip and button tests follow a click through to its effect, a new
 * storefront on the app or a signal from the view.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>

#include "model/TrackedApp.h"
#include "plan/Packer.h"
#include "plan/WeakFitItem.h"
#include "support/ui/PlanRunFixture.h"
#include "support/ui/WidgetShots.h"
#include "ui/plan/FitOrStackLayout.h"
#include "ui/plan/GhostFields.h"
#include "ui/plan/KeywordFieldCard.h"
#include "ui/kit/LineLimitedLabel.h"
#include "ui/kit/PillButton.h"
#include "ui/plan/NoPlanView.h"
#include "ui/plan/StorefrontChip.h"
#include "ui/plan/SuggestionRow.h"
#include "ui/plan/TitleCard.h"
#include "ui/plan/WeakFitCard.h"
#include "ui/plan/WeakFitGrid.h"

namespace vantora {
namespace {

// The app that the views work on comes from PlanRunFixture. GoogleTest makes a new fixture object
// for each test, so a storefront changed in one does not reach the next.
class PlanCardsTest : public ::testing::Test, public test::PlanRunFixture {};

// The last two of the five words are also listed as filled: that list marks a part of the words
// and does not add to them.
Packer::Result planCardsPack() {
    Packer::Result pack;
    pack.words = {QStringLiteral("habit"), QStringLiteral("streak"), QStringLiteral("routine"),
                  QStringLiteral("water"), QStringLiteral("goals")};
    pack.filled = {QStringLiteral("water"), QStringLiteral("goals")};
    pack.field = pack.words.join(u',');
    return pack;
}

TEST_F(PlanCardsTest, TheLegendStandsBesideTheFillSwitchOnlyWhileBothFit) {
    KeywordFieldCard card;
    card.setInputs({planCardsPack(), false, std::nullopt, true, true});
    // The legend is expected first in the layout and the switch second; changing that order in the
    // card swaps the two boxes compared here.
    const QWidget* legend = card.controls()->itemAt(0)->widget();
    const QWidget* fill = card.controls()->itemAt(1)->widget();
    for (const int width : {1100, 560}) {
        // One card goes from wide to narrow, so the second pass also shows that the row gives way
        // on a resize. The larger of two heights is taken because heightForWidth() is -1 in Qt for
        // a widget whose height does not depend on its width.
        card.resize(width, std::max(card.heightForWidth(width), card.sizeHint().height()));
        card.show();
        QCoreApplication::processEvents();
        // Both boxes are mapped to the card, because positions under different parents cannot be
        // compared.
        const QRect legendBox(legend->mapTo(&card, QPoint()), legend->size());
        const QRect fillBox(fill->mapTo(&card, QPoint()), fill->size());
        if (width == 1100) {
            // One row: the switch at the trailing end, level with the legend.
            EXPECT_GT(fillBox.left(), legendBox.right() + 12);
            EXPECT_NEAR(fillBox.center().y(), legendBox.center().y(), 1);
            test::saveShots(card, QStringLiteral("plan-keyword-field-wide"));
        } else {
            // Too narrow for both: the switch moves under the legend, at the leading edge.
            EXPECT_GE(fillBox.top(), legendBox.bottom() + 10);
            EXPECT_EQ(fillBox.left(), legendBox.left());
            EXPECT_LE(fillBox.right(), card.contentsRect().right() + 1);
            test::saveShots(card, QStringLiteral("plan-keyword-field-narrow"));
        }
    }
}

TEST_F(PlanCardsTest, AWeakFitTileKeepsItsOwnHeightBesideALongerOne) {
    WeakFitCard card;
    // A short, a long and a short reason: the first two share a row, and the third has to start
    // after the long one ends.
    card.setItems({{QUuid::createUuid(), QStringLiteral("habitica"),
                    QStringLiteral("A competitor's name."), 0.2},
                   {QUuid::createUuid(), QStringLiteral("streak freeze"),
                    QStringLiteral("Searchers want it, but the store shows Streaks, Habitify and "
                                   "Way of Life here, and none of them is a tracker like yours."),
                    0.3},
                   {QUuid::createUuid(), QStringLiteral("free"),
                    QStringLiteral("Not a phrase people type."), 0.1}});
    card.resize(620, card.heightForWidth(620));
    card.show();
    QCoreApplication::processEvents();
    const QList<WeakFitGrid*> grids = card.findChildren<WeakFitGrid*>();
    ASSERT_EQ(grids.size(), 1);
    const WeakFitGrid& grid = *grids[0];
    ASSERT_EQ(grid.items().size(), 3);
    // Unequal heights with equal tops show that a row does not stretch its shorter tile.
    EXPECT_LT(grid.tileRect(0).height(), grid.tileRect(1).height());
    EXPECT_EQ(grid.tileRect(0).y(), grid.tileRect(1).y());
    EXPECT_LT(grid.tileRect(0).right(), grid.tileRect(1).left());
    // The third tile starts below the taller of the two above it, and the grid holds it.
    EXPECT_GT(grid.tileRect(2).top(), grid.tileRect(1).bottom());
    EXPECT_GE(grid.height(), grid.tileRect(2).bottom());
    test::saveShots(card, QStringLiteral("plan-weak-fit"));
}

TEST_F(PlanCardsTest, AStorefrontChipOpensThatStorefrontsPlanByClickOrKey) {
    NoPlanView view(app);
    view.setInputs({{QStringLiteral("de"), QStringLiteral("gb")}, false, false});
    view.resize(900, 720);
    view.show();
    QCoreApplication::processEvents();
    const QList<StorefrontChip*> chips = view.findChildren<StorefrontChip*>();
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips[0]->toolTip(), QStringLiteral("Open the plan for Germany"));
    // This country name takes an article in the sentence, while Germany above does without.
    EXPECT_EQ(chips[1]->toolTip(), QStringLiteral("Open the plan for the United Kingdom"));
    test::saveShots(view, QStringLiteral("plan-no-plan-signed-out"));
    // The title is read as a heading; the greyed preview of the fields is passed over.
    QAccessibleInterface* title = QAccessible::queryAccessibleInterface(view.titleLabel());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->role(), QAccessible::Heading);
    EXPECT_EQ(title->text(QAccessible::Name), view.titleLabel()->text());
    QAccessibleInterface* ghost =
        QAccessible::queryAccessibleInterface(view.findChild<GhostFields*>());
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->role(), QAccessible::NoRole);
    EXPECT_TRUE(ghost->state().invisible);

    // Both key events go straight to the chip, so the window need not be active. The release is
    // sent too because Qt's buttons act on Space when it is let go.
    chips[1]->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(chips[1], &press);
    QApplication::sendEvent(chips[1], &release);
    EXPECT_EQ(app->storefront(), QStringLiteral("gb"));
    // The key has left the app on gb, so the click must change the storefront and cannot pass on a
    // leftover value.
    chips[0]->click();
    EXPECT_EQ(app->storefront(), QStringLiteral("de"));
}

// Signed in the stand-in's one button asks for an analysis, signed out for a sign-in; never both.
TEST_F(PlanCardsTest, TheNoPlanButtonAsksForWhatItsStateAllows) {
    struct Case {
        bool canFindKeywords;
        QString button;
    };
    for (const Case& test :
         {Case{true, QStringLiteral("Find Keywords")}, Case{false, QStringLiteral("Sign In")}}) {
        NoPlanView view(app);
        // Both spies watch the same click: the expected signal must come once and the other must
        // stay at zero. They are attached before the click, since a spy records only what is
        // emitted after it.
        QSignalSpy find(&view, &NoPlanView::findKeywordsRequested);
        QSignalSpy signIn(&view, &NoPlanView::signInRequested);
        view.setInputs({{}, test.canFindKeywords, false});
        const QList<PillButton*> buttons = view.findChildren<PillButton*>();
        ASSERT_EQ(buttons.size(), 1) << test.button.toStdString();
        EXPECT_EQ(buttons[0]->text(), test.button);
        buttons[0]->click();
        EXPECT_EQ(find.count(), test.canFindKeywords ? 1 : 0) << test.button.toStdString();
        EXPECT_EQ(signIn.count(), test.canFindKeywords ? 0 : 1) << test.button.toStdString();
    }
}

TEST_F(PlanCardsTest, ASuggestionsReasonStopsAfterItsSecondLine) {
    const QString why = QStringLiteral(
        "Searchers want it, and Apple already shows apps like yours, so a word of it in the title "
        "reaches the people who type it; the rest of the phrase is carried by the keyword field, "
        "where plurals count once and the order of the words does not matter.");
    SuggestionRow row(QStringLiteral("habit tracker"), 72, why, QStringLiteral("plus.circle.fill"),
                      140);
    row.resize(560, 80);
    row.show();
    QCoreApplication::processEvents();
    const LineLimitedLabel* reason = row.findChild<LineLimitedLabel*>();
    ASSERT_NE(reason, nullptr);
    // The label keeps the whole reason beside the cut text that it draws.
    EXPECT_EQ(reason->fullText(), why);
    EXPECT_TRUE(reason->text().endsWith(u'…'));
    const QFontMetrics metrics(reason->font());
    // The cut text is wrapped again at the label's inner width, in a box high enough not to limit
    // it, so the height tells how many lines it needs.
    const QRect drawn = metrics.boundingRect(QRect(0, 0, reason->contentsRect().width(), 1000),
                                             Qt::TextWordWrap, reason->text());
    // One line is measured by the same call as the text, so that two lines come out as exactly
    // twice this height.
    const int line = metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::TextWordWrap, QStringLiteral("x")).height();
    EXPECT_EQ(drawn.height(), 2 * line);
    EXPECT_GE(reason->height(), drawn.height());
    test::saveShots(row, QStringLiteral("plan-suggestion-long-reason"));
}

TEST(LineLimitedLabelTest, ATextIsCutOnlyWhenItRunsPastItsLines) {
    QFont font;
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    const QString words = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa");
    // The widths are derived from the text in the current font, so the cases do not depend on
    // which font the machine has. The 4 extra pixels keep rounding from forcing a wrap.
    const int oneLine = metrics.horizontalAdvance(words) + 4;
    const int line = metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::TextWordWrap, QStringLiteral("x")).height();
    struct Case {
        int width;
        int lines;
        bool cut;
    };
    // Two lines of a little over half the text's width hold it all. Two lines of a third hold at
    // most two thirds of it, so the text is cut, and a single line of a third is cut sooner still.
    for (const Case& test : {Case{oneLine, 1, false}, Case{oneLine / 2 + 20, 2, false},
                             Case{oneLine / 3, 2, true}, Case{oneLine / 3, 1, true}}) {
        const QString fitted = LineLimitedLabel::fitLines(words, font, test.width, test.lines);
        EXPECT_EQ(fitted.endsWith(u'…'), test.cut) << test.width << ' ' << test.lines;
        const QRect drawn =
            metrics.boundingRect(QRect(0, 0, test.width, 1000), Qt::TextWordWrap, fitted);
        EXPECT_LE(drawn.height(), test.lines * line) << test.width;
        // Without its ellipsis, a cut text must be an unchanged start of the original; trimming
        // allows for a blank left before the cut.
        EXPECT_TRUE(words.startsWith(fitted.chopped(test.cut ? 1 : 0).trimmed()))
            << fitted.toStdString();
    }
}

// A text of thousands of characters (a field typed into, quoted whole) is laid out only as far
// as its shown lines need: it is cut exactly as a text of its first lines alone, with or without
// spaces to break at and whether the lines end just before the text does or well before.
TEST(LineLimitedLabelTest, ALongTextIsCutAsItsFirstLinesAre) {
    QFont font;
    font.setPixelSize(13);
    struct Case {
        QString text;
        int width;
        int lines;
    };
    // The Hebrew brings in right-to-left runs, and the emoji takes two UTF-16 units, which a cut
    // by single QChar could split.
    const QString words = QStringLiteral("sleep sounds & rain צלילי שינה 😴 ").repeated(400);
    // With no blank in it, this text can be broken only between letters.
    const QString solid = QString(10'000, u'x');
    // Lines wide enough that the first few hundred characters do not reach past the last one.
    const int wide = QFontMetrics(font).horizontalAdvance(QString(240, u'x'));
    // Three lines of 240 letters come to about 720, still under the 1,000 checked below. The last
    // two cases are texts of only 700 and 600 characters, whose end lies much closer behind the
    // shown lines.
    for (const Case& test : {Case{words, 300, 3}, Case{solid, 300, 3}, Case{solid, 40, 12},
                             Case{solid, wide, 3}, Case{words, wide, 3},
                             Case{words.left(700), 300, 3}, Case{solid.left(600), 300, 2}}) {
        const QString fitted = LineLimitedLabel::fitLines(test.text, font, test.width, test.lines);
        EXPECT_TRUE(fitted.endsWith(u'…')) << test.text.size() << ' ' << test.width;
        EXPECT_LT(fitted.size(), 1'000) << test.text.size() << ' ' << test.width;
        // The same lines come out of a text that ends a little past them.
        const QString head = test.text.left(fitted.size() + 200);
        EXPECT_EQ(LineLimitedLabel::fitLines(head, font, test.width, test.lines), fitted)
            << test.text.size() << ' ' << test.width;
    }
}

TEST_F(PlanCardsTest, ATitleCardWithoutItsRightColumnGivesItsWrappedStatusItsHeight) {
    TitleCard card;
    TitleCard::Inputs inputs;
    // This name has 19 characters, which leaves 11 of the 30 that the App Store allows, as the
    // text below says.
    inputs.current = QStringLiteral("Lumen: Sleep Better");
    inputs.isConnected = true;
    inputs.emptyText = QStringLiteral("Keep it. No category word fits in the 11 characters you "
                                      "have left; the subtitle and keyword field carry the rest.");
    card.setInputs(inputs);
    card.show();
    // As a page does: lay out at the width, then settle at the height that width needs.
    for (int pass = 0; pass < 2; ++pass) {
        card.resize(1100, card.heightForWidth(1100));
        QCoreApplication::processEvents();
    }
    for (const QLabel* label : card.findChildren<QLabel*>()) {
        // Labels hidden in this state are left out, as their size says nothing about the layout.
        // For the others, a height under heightForWidth() would cut off the end of the wrapped
        // text.
        if (label->isVisibleTo(&card) && label->wordWrap()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << label->text().toStdString();
        }
    }
}

} // namespace
} // namespace vantora
