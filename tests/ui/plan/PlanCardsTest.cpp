#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>

#include "model/TrackedApp.h"
#include "plan/Packer.h"
#include "plan/WeakFitItem.h"
#include "support/ui/PlanRunFixture.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/WellFrame.h"
#include "ui/plan/FitOrStackLayout.h"
#include "ui/plan/KeywordFieldCard.h"
#include "ui/plan/NoPlanView.h"
#include "ui/plan/StorefrontChip.h"
#include "ui/plan/WeakFitCard.h"

namespace vantora {
namespace {

class PlanCardsTest : public ::testing::Test, public test::PlanRunFixture {};

Packer::Result planCardsPack() {
    Packer::Result pack;
    pack.words = {QStringLiteral("habit"), QStringLiteral("streak"), QStringLiteral("routine"),
                  QStringLiteral("water"), QStringLiteral("goals")};
    pack.filled = {QStringLiteral("water"), QStringLiteral("goals")};
    pack.field = pack.words.join(u',');
    return pack;
}

TEST_F(PlanCardsTest, TheLegendStandsBesideTheFillSwitchOnlyWhileBothFit) {
    KeywordFieldCard card([](bool) {}, [] {});
    card.setInputs({planCardsPack(), false, std::nullopt, true, true});
    const QWidget* legend = card.controls()->itemAt(0)->widget();
    const QWidget* fill = card.controls()->itemAt(1)->widget();
    for (const int width : {1100, 560}) {
        card.resize(width, std::max(card.heightForWidth(width), card.sizeHint().height()));
        card.show();
        QCoreApplication::processEvents();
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
    const QList<WellFrame*> tiles = card.findChildren<WellFrame*>();
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_LT(tiles[0]->height(), tiles[1]->height());
    EXPECT_EQ(tiles[0]->y(), tiles[1]->y());
    test::saveShots(card, QStringLiteral("plan-weak-fit"));
}

TEST_F(PlanCardsTest, AStorefrontChipOpensThatStorefrontsPlanByClickOrKey) {
    NoPlanView view(app, [] {}, [] {});
    view.setInputs({{QStringLiteral("de"), QStringLiteral("gb")}, false, false});
    view.resize(900, 720);
    view.show();
    QCoreApplication::processEvents();
    const QList<StorefrontChip*> chips = view.findChildren<StorefrontChip*>();
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips[0]->toolTip(), QStringLiteral("Open the plan for Germany"));
    EXPECT_EQ(chips[1]->toolTip(), QStringLiteral("Open the plan for the United Kingdom"));
    test::saveShots(view, QStringLiteral("plan-no-plan-signed-out"));

    chips[1]->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(chips[1], &press);
    QApplication::sendEvent(chips[1], &release);
    EXPECT_EQ(app->storefront(), QStringLiteral("gb"));
    chips[0]->click();
    EXPECT_EQ(app->storefront(), QStringLiteral("de"));
}

} // namespace
} // namespace vantora
