/*
 * Tests for the parts a page is built from: the centred column and its blocks, the looks of
 * statuses and badges, the character counter, labels, trends, and parts replaced while they are on
 * screen. The small rules are plain calls checked against tables. The widget tests show a window,
 * let events run and then compare geometry, text or focus, because layouts and handed-back focus
 * settle only at a later turn of the loop. The label test takes its expected heights from a plain
 * QLabel. The last test puts the parts on one sheet and saves its picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <functional>

#include <QApplication>
#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

#include "support/WaitUntil.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/CharacterCounter.h"
#include "ui/kit/ContentSlot.h"
#include "ui/kit/ContentSwap.h"
#include "ui/kit/FieldWell.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/LayoutClearing.h"
#include "ui/kit/Lede.h"
#include "ui/kit/Page.h"
#include "ui/kit/PageHeader.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SectionHeader.h"
#include "ui/kit/StatusLine.h"
#include "ui/kit/TrendLabel.h"

namespace vantora {
namespace {

TEST(PagePartsTest, PageColumnIsCappedAndCentred) {
    struct Case {
        int viewport, maxWidth, x, width;
    };
    // The column takes the viewport less 32 on each side, up to the cap, and is centred. For 1400
    // the cap of 1160 holds and x is 240 / 2 = 120; 1224 is the width at which cap and margins
    // meet; 800 leaves 800 - 64 = 736. For 40 the margins alone are wider than the viewport, so
    // the width stops at 0 instead of going negative and x is the middle, 20.
    for (const Case& c : {Case{1400, 1160, 120, 1160}, Case{1224, 1160, 32, 1160},
                          Case{800, 1160, 32, 736}, Case{40, 1000, 20, 0}}) {
        const PageColumn column = pageColumn(c.viewport, c.maxWidth);
        EXPECT_EQ(column.x, c.x) << c.viewport;
        EXPECT_EQ(column.width, c.width) << c.viewport;
    }
}

TEST(PagePartsTest, PageStacksBlocksAndEndsWellAboveTheBottom) {
    Page page(600);
    page.resize(900, 700);
    QWidget* blocks[3];
    for (QWidget*& block : blocks) {
        block = new QWidget;
        block->setFixedHeight(40);
        page.addBlock(block);
    }
    page.show();
    QApplication::processEvents();
    // The cap decides here: a page 900 wide would leave 836 between its margins.
    EXPECT_EQ(page.column()->width(), 600);
    // The bottom of a QRect is its last row, not the one after it, hence the extra 1: a block 40
    // high at y 0 has its bottom at 39, and the next one at y 72 is 72 - 39 - 1 = 32 away.
    EXPECT_EQ(blocks[1]->y() - blocks[0]->geometry().bottom() - 1, 32);
    // The end of the page is marked by a widget found by its object name. It stands one more gap
    // of 32 under the last block, so scrolling to it leaves that room free.
    const QWidget* anchor = page.findChild<QWidget*>(QStringLiteral("page-bottom"));
    ASSERT_TRUE(anchor);
    EXPECT_EQ(anchor->y() - blocks[2]->geometry().bottom() - 1, 32);
}

TEST(PagePartsTest, StatusTonesPickSymbolAndTint) {
    struct Case {
        Hue tone;
        const char* symbol;
        const DynamicColor& tint;
    };
    // Accent, success, warning and danger each have a look of their own; teal, indigo and neutral
    // share the hourglass and the secondary text colour.
    const Case cases[] = {
        {Hue::accent, "info.circle", Palette::accent()},
        {Hue::success, "checkmark.circle", Palette::success()},
        {Hue::warning, "exclamationmark.triangle", Palette::warning()},
        {Hue::danger, "xmark.circle", Palette::danger()},
        {Hue::teal, "hourglass", Palette::textSecondary()},
        {Hue::indigo, "hourglass", Palette::textSecondary()},
        {Hue::neutral, "hourglass", Palette::textSecondary()},
    };
    for (const Case& c : cases) {
        const StatusTone tone = statusTone(c.tone);
        EXPECT_EQ(tone.symbol, QString::fromLatin1(c.symbol));
        EXPECT_EQ(tone.tint, c.tint);
    }
}

TEST(PagePartsTest, FieldBadgesSayWhereAValueComesFrom) {
    // The version goes into both the badge's text and its help sentence. The kinds below that name
    // no version are given an empty one.
    const FieldBadgeLook version = fieldBadgeLook({FieldBadge::Kind::inVersion, "2.4"});
    EXPECT_EQ(version.text, QStringLiteral("In 2.4"));
    EXPECT_EQ(version.symbol, QStringLiteral("clock"));
    EXPECT_EQ(version.help, QStringLiteral("Written to version 2.4 in App Store Connect. It goes "
                                           "live when Apple releases the version"));
    const FieldBadgeLook live = fieldBadgeLook({FieldBadge::Kind::live, {}});
    EXPECT_EQ(live.text, QStringLiteral("Live"));
    // A live badge has no symbol: its word and the success wash have to tell it apart.
    EXPECT_TRUE(live.symbol.isEmpty());
    EXPECT_EQ(live.fill, hueWash(Hue::success));
    EXPECT_EQ(fieldBadgeLook({FieldBadge::Kind::typedByYou, {}}).fill, Palette::neutralWash());
    EXPECT_EQ(fieldBadgeLook({FieldBadge::Kind::applied, {}}).symbol, QStringLiteral("checkmark"));
}

TEST(PagePartsTest, CounterColourAndSpokenText) {
    struct Case {
        qint64 count, limit;
        const char* text;
        DynamicColor colour;
        const char* spoken;
    };
    // The colour turns near the limit: 26 of 30, about 87%, is still secondary, while 27, which is
    // 90%, is success. The limit itself is still success and one more is danger. A limit of 0 with
    // nothing typed counts as reached, not as an error. Numbers are written without a thousands
    // separator, and only the spoken text says by how much the limit is passed.
    const Case cases[] = {
        {26, 30, "26/30", Palette::textSecondary(), "26 of 30 characters"},
        {27, 30, "27/30", hueColor(Hue::success), "27 of 30 characters"},
        {30, 30, "30/30", hueColor(Hue::success), "30 of 30 characters"},
        {31, 30, "31/30", hueColor(Hue::danger), "31 of 30 characters, 1 over the limit"},
        {34, 30, "34/30", hueColor(Hue::danger), "34 of 30 characters, 4 over the limit"},
        {0, 0, "0/0", hueColor(Hue::success), "0 of 0 characters"},
        {1234, 4000, "1234/4000", Palette::textSecondary(), "1234 of 4000 characters"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(characterCounterText(c.count, c.limit), QString::fromUtf8(c.text));
        EXPECT_EQ(characterCounterColour(c.count, c.limit), c.colour) << c.text;
        EXPECT_EQ(characterCounterAccessibleText(c.count, c.limit), QString::fromUtf8(c.spoken));
    }
    // The greatest count less the least limit does not fit in 64 bits. The excess has to stop at
    // the greatest value; a plain subtraction would overflow, which is undefined for signed
    // numbers.
    const qint64 most = std::numeric_limits<qint64>::max();
    const qint64 least = std::numeric_limits<qint64>::min();
    EXPECT_TRUE(characterCounterAccessibleText(most, least).endsWith(
        QStringLiteral(", 9223372036854775807 over the limit")));
}

TEST(PagePartsTest, CounterRollsOnlyWithMotion) {
    CharacterCounter counter(10, 30);
    // A counter not told to reduce motion starts rolling within this call, before any event is
    // run.
    counter.setCount(11);
    EXPECT_TRUE(counter.rolling());
    CharacterCounter still(10, 30);
    // Set before the count changes, since the change is what starts a roll. The new text and
    // accessible name are then there at once.
    still.setReduceMotion(true);
    still.setCount(11);
    EXPECT_FALSE(still.rolling());
    EXPECT_EQ(still.text(), QStringLiteral("11/30"));
    EXPECT_EQ(still.accessibleName(), QStringLiteral("11 of 30 characters"));
}

// A counter that grows a digit takes the room it needs in its row; one that keeps its width
// leaves the row as it was.
TEST(PagePartsTest, CounterTakesTheWidthOfEachNewCount) {
    QWidget row;
    auto* line = new QHBoxLayout(&row);
    auto* counter = new CharacterCounter(8, 100);
    // With no roll the counter has its final text straight away, so its hint can be compared at
    // each step. The stretch after it takes the row's spare width, which would otherwise widen the
    // counter past its hint.
    counter->setReduceMotion(true);
    line->addWidget(counter);
    line->addStretch(1);
    row.resize(300, 40);
    row.show();
    // Starting from 8, the counts 10, 100 and 1000 each add a digit while 9 and 11 add none, and 7
    // goes back to a single digit, so the width has to shrink as well as grow. 1000 is also past
    // the limit of 100.
    for (const qint64 count : {9, 10, 11, 100, 1000, 7}) {
        counter->setCount(count);
        // The row gives its children new widths only when the posted layout request is handled;
        // asked before that, the counter would still have its previous width.
        QApplication::processEvents();
        EXPECT_EQ(counter->width(), counter->sizeHint().width()) << count;
    }
}

// A kit label measures as a plain label of the same text, font, margins and wrapping would,
// at any width, however often it is asked and whatever changed since.
TEST(PagePartsTest, KitLabelHeightFollowsItsTextFontMarginsAndWidth) {
    struct Step {
        QString text;
        int pixelSize;
        int width;
        int margin;
        bool wrap;
    };
    const QString longText = QStringLiteral("Tide charts for every harbor along the coast, "
                                             "with the moon's pull and the sea's swell");
    // Each step moves something the height depends on, or deliberately nothing: the second repeats
    // the first, the fourth returns to an earlier width. Then come a short text, a larger font,
    // margins, wrapping turned off, a doubled text and an empty one.
    const Step steps[] = {
        {longText, 13, 120, 0, true},      {longText, 13, 120, 0, true},
        {longText, 13, 300, 0, true},      {longText, 13, 120, 0, true},
        {QStringLiteral("Tide"), 13, 120, 0, true},
        {longText, 20, 120, 0, true},      {longText, 20, 120, 6, true},
        {longText, 20, 120, 6, false},     {longText + longText, 13, 90, 0, true},
        {QString(), 13, 90, 0, true},
    };
    // One label goes through all the steps, so heights measured in an earlier step are there to be
    // wrongly reused.
    KitLabel label(QString(), TextStyle::body, Palette::textPrimary());
    for (const Step& step : steps) {
        label.setText(step.text);
        label.setFont(pixelFont(label.font(), step.pixelSize, QFont::Normal));
        label.setContentsMargins(step.margin, step.margin, step.margin, step.margin);
        label.setWordWrap(step.wrap);
        // Made afresh for each step, so the expected height cannot come from an earlier one.
        QLabel plain;
        // A QLabel otherwise guesses from the text whether it is rich text, which could change how
        // it is measured.
        plain.setTextFormat(Qt::PlainText);
        // Shown some text first, as the kit label was, so an empty one is still a text label.
        plain.setText(QStringLiteral("-"));
        plain.setText(step.text);
        plain.setFont(label.font());
        plain.setContentsMargins(label.contentsMargins());
        plain.setWordWrap(step.wrap);
        // Asked at more widths than it keeps, the last asked first, as a layout pass does.
        for (const int width : {step.width, 50, 2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007,
                                step.width, 50}) {
            EXPECT_EQ(label.heightForWidth(width), plain.heightForWidth(width))
                << step.text.size() << " characters, " << step.pixelSize << " px at " << width;
        }
    }
}

TEST(PagePartsTest, TrendTextsDropThePlusAndKeepTheMinus) {
    struct Case {
        double value;
        const char* text;
        const char* spoken;
        bool rise;
    };
    // Shares become whole percents, so 0.004 is 0%. The direction comes from the value before
    // rounding: -0.004 shows "0%" without a minus but is still spoken as down, and exactly 0
    // counts as a rise. The spoken text says down in place of the minus. Infinity and 1e300 have
    // no usable percent and show a dash, though they keep their direction.
    for (const Case& c : {Case{0.12, "12%", "up 12%", true}, Case{-0.05, "-5%", "down 5%", false},
                          Case{0, "0%", "up 0%", true}, Case{0.004, "0%", "up 0%", true},
                          Case{-0.004, "0%", "down 0%", false},
                          Case{INFINITY, "–", "up –", true},
                          Case{1e300, "–", "up –", true}}) {
        EXPECT_EQ(trendPercentText(c.value), QString::fromUtf8(c.text)) << c.value;
        EXPECT_EQ(trendAccessibleText(c.value), QString::fromUtf8(c.spoken)) << c.value;
        EXPECT_EQ(trendIsRise(c.value), c.rise) << c.value;
    }
}

// A part of a page rebuilt while one of its controls has focus keeps the focus in the page: on
// the control built in its place, or, when none matches, on the part's place. Focus never
// goes on to the window's first control, as hiding the old part would send it.
TEST(PagePartsTest, APartRebuiltKeepsTheFocusInThePage) {
    // Three ways to replace a part, each a pair of functions. The rebuilding one comes first in
    // the struct and in each entry, although the building one runs first. Both have the same
    // signature, so a pair written the other way round would still compile.
    const struct {
        const char* name;
        // Rebuilds the part in `place`, which holds it in a layout of its own, with a button
        // of the given title.
        std::function<void(QWidget& place, const QString& title)> rebuild;
        // Fills a bare place for the first time and leaves behind what the matching rebuild looks
        // for: a layout, a part of a known name or a slot.
        std::function<void(QWidget& place, const QString& title)> build;
    } ways[] = {
        {"layout cleared",
         [](QWidget& place, const QString& title) {
             // The layout outlives its clearing and takes the new button right after.
             clearLayout(place.layout());
             place.layout()->addWidget(new PillButton(title, PillButton::Kind::secondary));
         },
         [](QWidget& place, const QString& title) {
             place.setLayout(new QVBoxLayout);
             place.layout()->addWidget(new PillButton(title, PillButton::Kind::secondary));
         }},
        {"content swapped",
         [](QWidget& place, const QString& title) {
             auto* current = place.findChild<QWidget*>(QStringLiteral("part"));
             auto* next = new QWidget;
             next->setObjectName(QStringLiteral("part"));
             (new QVBoxLayout(next))->addWidget(new PillButton(title, PillButton::Kind::secondary));
             // The old part gives up its name before the swap, so the name finds only the new one
             // even while both are in the place.
             current->setObjectName(QString());
             swapContent(*place.layout(), current, next);
         },
         [](QWidget& place, const QString& title) {
             auto* layout = new QVBoxLayout(&place);
             auto* part = new QWidget;
             part->setObjectName(QStringLiteral("part"));
             (new QVBoxLayout(part))->addWidget(new PillButton(title, PillButton::Kind::secondary));
             layout->addWidget(part);
         }},
        {"slot filled again",
         [](QWidget& place, const QString& title) {
             // The slot stays where it is and only its content is replaced, by the same call that
             // filled it the first time.
             place.findChild<ContentSlot*>()->setContent(
                 new PillButton(title, PillButton::Kind::secondary));
         },
         [](QWidget& place, const QString& title) {
             auto* slot = new ContentSlot;
             (new QVBoxLayout(&place))->addWidget(slot);
             slot->setContent(new PillButton(title, PillButton::Kind::secondary));
         }},
    };
    for (const auto& way : ways) {
        // With the same title the new button matches the one that had the focus; with another
        // title nothing in the new part does.
        for (const bool same : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (same ? ", same control" : ", another control"));
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            // Comes ahead of the place in the window, so this is where the focus would land if it
            // left the part.
            auto* first = new PillButton(QStringLiteral("Switch App"), PillButton::Kind::secondary);
            column->addWidget(first);
            auto* place = new QWidget;
            column->addWidget(place);
            way.build(*place, QStringLiteral("4 stars"));
            window.show();
            // The application reports a focus widget only while one of its windows is active;
            // without this the checks below would find none.
            QApplication::setActiveWindow(&window);
            window.activateWindow();
            QApplication::processEvents();
            // Kept for its address only: after the rebuild it is compared with the focused widget
            // and not used again.
            auto* control = place->findChild<PillButton*>();
            ASSERT_NE(control, nullptr);
            control->setFocus(Qt::TabFocusReason);
            way.rebuild(*place, same ? QStringLiteral("4 stars") : QStringLiteral("Show all"));
            // The focus is handed back once the new part shows, at a later turn of the loop.
            if (same) {
                // Waits for a button other than the old one. The outcome is not checked here: if
                // the focus does not arrive, the assertions below fail and say so.
                test::waitUntil([&] {
                    auto* now = qobject_cast<PillButton*>(QApplication::focusWidget());
                    return now != nullptr && now != control;
                });
            } else {
                // No particular control is expected to take the focus, so there is no condition to
                // wait for, only pending events to run.
                QApplication::processEvents();
            }
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            EXPECT_NE(focused, first);
            if (same) {
                // The cast gives null when the focus stopped at the place itself, which is right
                // only when no control matches.
                auto* rebuilt = qobject_cast<PillButton*>(focused);
                ASSERT_NE(rebuilt, nullptr);
                EXPECT_NE(rebuilt, control);
                EXPECT_EQ(rebuilt->text(), QStringLiteral("4 stars"));
                EXPECT_TRUE(place->isAncestorOf(rebuilt));
            } else {
                EXPECT_TRUE(focused == place || place->isAncestorOf(focused))
                    << focused->metaObject()->className();
            }
        }
    }
}

TEST(PagePartsTest, GalleryOfPageParts) {
    QWidget sheet;
    sheet.resize(640, 640);
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(new PageHeader(QStringLiteral("Performance"),
                                     QStringLiteral("How often the app was seen in search and "
                                                    "how many people downloaded it from there."),
                                     QStringLiteral("Figures come from App Store Connect."),
                                     new KitLabel(QStringLiteral("Last 30 days"),
                                                  TextStyle::caption, Palette::textTertiary())));
    column->addWidget(new Lede(QStringLiteral("A lede wraps to as many lines as it needs and "
                                              "can be selected and copied by the reader.")));
    column->addWidget(new SectionHeader(QStringLiteral("Searches"), QStringLiteral("Why"),
                                        new TrendLabel(0.12)));
    // Teal and indigo are left out, as they look the same as neutral.
    for (Hue tone : {Hue::accent, Hue::success, Hue::warning, Hue::danger, Hue::neutral}) {
        column->addWidget(new StatusLine(
            QStringLiteral("A status message that is long enough to wrap onto a second line "
                           "under its own first line, with <b>markup</b> shown as typed."),
            tone));
    }
    column->addWidget(new FieldWell(QStringLiteral("Vantora – Keyword Planner"),
                                    FieldBadge{FieldBadge::Kind::inVersion, "2.4"}));
    column->addWidget(new FieldWell(QStringLiteral("Plan keywords"),
                                    FieldBadge{FieldBadge::Kind::live, {}}));
    auto* counters = new QHBoxLayout;
    // One count for each colour the counter has against 30: secondary at 26, success at 27 and
    // danger at 31.
    for (qint64 count : {26, 27, 31}) {
        counters->addWidget(new CharacterCounter(count, 30));
    }
    counters->addWidget(new TrendLabel(-0.05));
    counters->addStretch(1);
    column->addLayout(counters);
    column->addStretch(1);
    test::saveShots(sheet, QStringLiteral("page-parts"));
    // The gallery's only expectation, so a sheet that comes out almost blank fails.
    EXPECT_GT(test::inkShare(test::renderWidget(sheet, true, 2)), 0.05);
}

} // namespace
} // namespace vantora
