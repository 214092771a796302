/*
 * Checks what the live field panel writes and how its two columns share the width. Static
 * functions are called directly for the source texts and the column widths, while the status is
 * read from the labels of a panel that has been built. The review in the inputs is filled in by
 * hand, so the panel is tested on given numbers and not on an analysis of the field.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

#include "platform/Clock.h"
#include "platform/ManualClock.h"
#include "support/ui/WidgetShots.h"
#include "ui/plan/LiveFieldPanel.h"
#include "ui/plan/PlanColumns.h"

namespace vantora {
namespace {

// Collects the labels at any depth, shown or not, so a panel can be read without being put on the
// screen.
QStringList liveFieldPanelTexts(const QWidget& panel) {
    QStringList texts;
    for (const QLabel* label : panel.findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    return texts;
}

class LiveFieldPanelTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setCurrent(&m_clock); }
    void TearDown() override { Clock::setCurrent(nullptr); }

    // Gives a review with nothing wasted, added or dropped, read three hours before the fixture's
    // time. Entries are split at commas only, so a space after a comma stays in the word.
    LiveFieldPanel::Inputs inputs(const QString& field) {
        LiveFieldPanel::Inputs made;
        made.version = QStringLiteral("2.4");
        made.locale = QStringLiteral("en-US");
        made.storefront = QStringLiteral("br");
        made.capturedAt = m_clock.now().addSecs(-3 * 3600);
        made.review.field = field;
        made.review.words = field.split(u',', Qt::SkipEmptyParts);
        made.review.kept = made.review.words;
        return made;
    }

    ManualClock m_clock;
};

TEST_F(LiveFieldPanelTest, TheColumnsStandSideBySideFromTheirThreshold) {
    struct Case {
        int width;
        int left;
    };
    // The first three widths give the leading column 52 percent, rounded down: 820 × 0.52 = 426.4
    // gives 426. One pixel less and the columns no longer stand side by side, so it takes the full
    // 819.
    for (const Case& test : {Case{1000, 520}, Case{900, 468}, Case{820, 426}, Case{819, 819}}) {
        EXPECT_EQ(SideBySide::leadWidthAt(test.width, planColumnsLook()), test.left) << test.width;
    }
}

TEST_F(LiveFieldPanelTest, TheSourceSaysWhatWasReadAndWhen) {
    LiveFieldPanel::Inputs live = inputs(QStringLiteral("habit"));
    EXPECT_EQ(LiveFieldPanel::sourceLine(live, m_clock.now()),
              QStringLiteral("en-US · version 2.4 · read 3 hours ago"));
    // A fallback adds the sentence on the missing localization, which takes its country from the
    // storefront, br, and its listing from the locale, en-US.
    live.isFallback = true;
    live.version.clear();
    EXPECT_EQ(LiveFieldPanel::sourceInfo(live, m_clock.now()),
              QStringLiteral("Read from App Store Connect: the en-US listing, 3 hours ago. There is "
                             "no Brazil localization, so this storefront shows your en-US listing. "
                             "Apple indexes the title, subtitle and this field together, so a word "
                             "repeated here adds nothing."));
}

TEST_F(LiveFieldPanelTest, TheStatusSaysWhatTheFieldCostsOrThatItMatches) {
    // 96 characters with nothing wasted, added or dropped match the plan; a word to drop in a
    // 95-character field leaves the unused room to tell, and a wasted word brings the comparison.
    const QString full = QString(95, u'a') + u'b';
    LiveFieldPanel::Inputs matching = inputs(full);
    LiveFieldPanel matches(matching);
    EXPECT_TRUE(liveFieldPanelTexts(matches).contains(QStringLiteral("Your live field already matches the plan.")));
    EXPECT_FALSE(LiveFieldPanel::hasComparison(matching));

    LiveFieldPanel::Inputs dropping = inputs(QString(95, u'a'));
    // Set by hand like the rest of the review, so the word need not be an entry of the field. The
    // unused room reported below is 100 - 95 = 5.
    dropping.review.toDrop = {QStringLiteral("aaaa")};
    LiveFieldPanel drops(dropping);
    const QStringList texts = liveFieldPanelTexts(drops);
    EXPECT_TRUE(texts.contains(QStringLiteral("5 characters are unused.")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Your live field already matches the plan.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Pasting the plan adds 0 words and drops 1.")));
}

TEST_F(LiveFieldPanelTest, ShowsAWastefulFieldBesideWhatPastingChanges) {
    LiveFieldPanel::Inputs live = inputs(QStringLiteral("habit,tracker, habits,daily,the,goals"));
    live.title = QStringLiteral("Streakly: Habit Tracker");
    // Written out again because inputs() would keep the space in front of habits as part of that
    // word.
    live.review.words = {"habit", "tracker", "habits", "daily", "the", "goals"};
    live.review.inTitle = {"habit", "tracker"};
    live.review.repeated = {"habits"};
    live.review.filler = {"the"};
    live.review.spaceChars = 1;
    live.review.wastedChars = 24;
    live.review.kept = {"daily", "goals"};
    live.review.toAdd = {"routine", "streak", "mood"};
    live.losses = {{QStringLiteral("habit tracker"), 4, {QStringLiteral("tracker")}}};
    LiveFieldPanel panel(live);
    panel.resize(1100, 600);
    panel.show();
    QCoreApplication::processEvents();
    // From 820 wide the comparison stands beside the field, the field's column 520 wide.
    const auto* columns = panel.findChild<SideBySide*>();
    ASSERT_NE(columns, nullptr);
    EXPECT_TRUE(columns->isSideBySide());
    // The height hint is read after the layout at this width has run, and the panel then gets the
    // height it asks for.
    panel.resize(1100, panel.sizeHint().height());
    QCoreApplication::processEvents();
    const QStringList texts = liveFieldPanelTexts(panel);
    // The 24 is the number given in the review; the 37 is the length of the field, commas and the
    // space included.
    EXPECT_TRUE(texts.contains(QStringLiteral("24 of 37 characters add nothing Apple does not already index.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Pasting the plan adds 3 words and drops 0.")));
    test::saveShots(panel, QStringLiteral("plan-live-field-panel"));
}

} // namespace
} // namespace vantora
