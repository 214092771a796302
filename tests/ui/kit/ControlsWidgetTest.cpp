/*
 * Drives the small controls of the UI kit and checks what a user or a screen reader would get from
 * them. Static functions are checked against tables of worked values, live widgets are driven by
 * focus, key presses and setters, and galleries are rendered and searched for picture faults. Most
 * fades of the code field are moved by hand with setCurrentTime, while the error line and the
 * search field's clear button are waited for in real time. Widgets live inside the test that
 * builds them, but focus, the active window and the keyboard input interval belong to the whole
 * application, so the order of show, activate and focus matters.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QGraphicsOpacityEffect>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <QSignalSpy>
#include <QTest>

#include "platform/MotionPreference.h"
#include "support/WaitUntil.h"
#include "support/ui/PictureFaults.h"
#include "support/ui/ShownText.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/CodeField.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/GlassSegmented.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/PopUpButton.h"
#include "ui/kit/SearchField.h"

namespace vantora {
namespace {

using Kind = PillButton::Kind;
using CodeState = CodeField::CodeState;

TEST(PillButtonTest, ColoursFollowKindHoverAndPress) {
    const struct {
        Kind kind;
        const DynamicColor& rest;
        const DynamicColor& hover;
        const DynamicColor& pressed;
        // Expected opacity when the pill is disabled; the enabled opacity is 1.0 for each kind
        // listed. Tinted has 1.0 here as well, so that kind does not dim when disabled.
        double disabledOpacity;
    } cases[] = {
        {Kind::secondary, Palette::controlFill(), Palette::controlFillActive(),
         Palette::controlFillActive(), 0.45},
        {Kind::tinted, Palette::accentSelection(), Palette::accentSelection(),
         Palette::accentSelection(), 1.0},
        {Kind::prominent, Palette::accentFill(), Palette::accentHover(), Palette::accentPressed(),
         0.45},
        {Kind::destructive, Palette::dangerFill(), Palette::dangerFill(), Palette::dangerFill(),
         0.45},
    };
    // The last two fill checks settle precedence: with hover and press both set, the pressed
    // colour wins. For prominent that means accentPressed rather than accentHover.
    for (const auto& c : cases) {
        EXPECT_EQ(PillButton::fill(c.kind, false, false), c.rest);
        EXPECT_EQ(PillButton::fill(c.kind, true, false), c.hover);
        EXPECT_EQ(PillButton::fill(c.kind, false, true), c.pressed);
        EXPECT_EQ(PillButton::fill(c.kind, true, true), c.pressed);
        EXPECT_EQ(PillButton::opacity(c.kind, false), c.disabledOpacity);
        EXPECT_EQ(PillButton::opacity(c.kind, true), 1.0);
    }
    EXPECT_EQ(PillButton::ink(Kind::tinted), DynamicColor::rgb(0, 90, 190, 1, 140, 195, 255, 1));
    // QMargins reads left, top, right, bottom. The first flag lowers the vertical padding from 6
    // to 4 and the horizontal from 12 to 10; the second sets the horizontal to 6 whatever the
    // first one says.
    EXPECT_EQ(PillButton::padding(true, false), QMargins(10, 4, 10, 4));
    EXPECT_EQ(PillButton::padding(false, false), QMargins(12, 6, 12, 6));
    EXPECT_EQ(PillButton::padding(true, true), QMargins(6, 4, 6, 4));
    EXPECT_EQ(PillButton::padding(false, true), QMargins(6, 6, 6, 6));
}

TEST(PillButtonTest, IconOnlyKeepsItsTitleForScreenReaders) {
    PillButton add(QStringLiteral("Add App…"), Kind::secondary);
    // Measured before setSymbol, because the size hint shrinks as soon as the title is no longer
    // drawn.
    const int withTitle = add.sizeHint().width();
    // The second argument leaves only the symbol visible, so the title has to survive as the
    // accessible name and the tooltip.
    add.setSymbol(QStringLiteral("plus"), true);
    EXPECT_LT(add.sizeHint().width(), withTitle);
    EXPECT_EQ(add.accessibleName(), "Add App…");
    EXPECT_EQ(add.toolTip(), "Add App…");
}

// A link retitled ("Not Now" becoming "Skip Setup") is read by its new title; a name the caller
// gave it in place of its title stays.
TEST(LinkButtonTest, ItsSpokenNameFollowsItsTitle) {
    LinkButton link(QStringLiteral("Not Now"));
    // Asks through the accessibility interface, as a screen reader does, rather than reading the
    // accessibleName property, so a name derived from the title counts as well as one set by a
    // caller.
    const auto spoken = [](QWidget& widget) {
        return QAccessible::queryAccessibleInterface(&widget)->text(QAccessible::Name);
    };
    EXPECT_EQ(spoken(link), "Not Now");
    link.setText(QStringLiteral("Skip Setup"));
    EXPECT_EQ(link.text(), "Skip Setup");
    EXPECT_EQ(spoken(link), "Skip Setup");
    // This name differs from both titles, so the retitling that follows would show at once if it
    // overwrote the caller's name.
    link.setAccessibleName(QStringLiteral("Skip the set-up"));
    link.setText(QStringLiteral("Not Now"));
    EXPECT_EQ(link.text(), "Not Now");
    EXPECT_EQ(spoken(link), "Skip the set-up");
}

TEST(PillButtonTest, GalleryOfPills) {
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    for (const bool enabled : {true, false}) {
        // The two loops give four rows: enabled regular, enabled compact, disabled regular and
        // disabled compact.
        for (const bool compact : {false, true}) {
            auto* row = new QHBoxLayout;
            for (const Kind kind : {Kind::secondary, Kind::tinted, Kind::prominent,
                                    Kind::destructive}) {
                auto* pill = new PillButton(QStringLiteral("Export"), kind, &page);
                pill->setCompact(compact);
                pill->setEnabled(enabled);
                row->addWidget(pill);
            }
            auto* icon = new PillButton(QStringLiteral("Add"), Kind::secondary, &page);
            icon->setSymbol(QStringLiteral("plus"), true);
            icon->setCompact(compact);
            row->addWidget(icon);
            auto* both = new PillButton(QStringLiteral("Add App…"), Kind::prominent, &page);
            both->setSymbol(QStringLiteral("plus"));
            row->addWidget(both);
            // The row layout was created without a parent; adding it here hands its ownership to
            // the column.
            column->addLayout(row);
        }
    }
    // Joining the faults into one string makes a failure print each of them, while an empty list
    // joins to the empty string and passes.
    EXPECT_EQ(test::pictureFaults(page).join(QLatin1Char('\n')).toStdString(), "");
    test::saveShots(page, QStringLiteral("pills"));
}

// A button reached by Tab shows it in every kind: on the blue, red and green fills a ring in
// the accent alone would vanish, so the focused look must differ clearly from the resting one.
TEST(PillButtonTest, EveryKindShowsKeyboardFocus) {
    for (const Kind kind : {Kind::secondary, Kind::tinted, Kind::prominent, Kind::destructive,
                            Kind::success}) {
        for (const bool dark : {false, true}) {
            QWidget window;
            auto* layout = new QHBoxLayout(&window);
            // Gives the focus somewhere to start. It is created before the button, so it comes
            // first in the tab order and one Tab press leads on to the button.
            auto* before = new QLineEdit(&window);
            auto* button = new PillButton(QStringLiteral("Continue"), kind, &window);
            layout->addWidget(before);
            layout->addWidget(button);
            window.setPalette(dark ? test::darkPalette() : test::lightPalette());
            window.show();
            window.activateWindow();
            // Focus only takes effect in an active window, so the test stops here if activation
            // fails instead of comparing two unfocused pictures.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            before->setFocus();
            // Taken while the line edit holds the focus, so the only difference meant to separate
            // it from the second picture is the button's own focus.
            const QImage resting = button->grab().toImage();
            QTest::keyClick(before, Qt::Key_Tab);
            ASSERT_TRUE(button->hasFocus()) << int(kind);
            const QImage focused = button->grab().toImage();
            // The loops below read both pictures at the same coordinates, which needs equal sizes.
            ASSERT_EQ(resting.size(), focused.size());
            // Counts clearly changed pixels. The total must exceed the button's width, so at a
            // device pixel ratio of 1 a single changed row of pixels along one edge is not enough.
            int changed = 0;
            for (int y = 0; y < resting.height(); ++y) {
                for (int x = 0; x < resting.width(); ++x) {
                    const QColor a = resting.pixelColor(x, y);
                    const QColor b = focused.pixelColor(x, y);
                    // The sum of the three channel differences, from 0 to 765. A shift of 30 in
                    // each channel gives exactly 90 and does not count; 31 in each gives 93 and
                    // does.
                    const int distance = std::abs(a.red() - b.red()) +
                                         std::abs(a.green() - b.green()) +
                                         std::abs(a.blue() - b.blue());
                    changed += distance > 90 ? 1 : 0;
                }
            }
            // The ring runs round the whole capsule.
            EXPECT_GT(changed, button->width()) << int(kind) << (dark ? " dark" : " light");
        }
    }
}

TEST(InfoButtonTest, NamesItsSubjectAndTogglesItsPopover) {
    EXPECT_EQ(InfoButton::accessibleNameFor(QStringLiteral("Fit")), "About Fit");
    // Without a subject there is nothing to put after "About", so a general name is used.
    EXPECT_EQ(InfoButton::accessibleNameFor(std::nullopt), "More information");
    QWidget page;
    // The explanation carries a tag on purpose: the tooltip must hold it escaped, or Qt would read
    // it as rich text and draw a bold word instead of the characters.
    auto* info = new InfoButton(QStringLiteral("How well <b>this</b> search suits the app."),
                                QStringLiteral("Fit"), &page);
    page.show();
    // Markup-looking explanations are shown as written.
    EXPECT_TRUE(info->toolTip().contains("&lt;b&gt;"));
    EXPECT_FALSE(info->isShown());
    info->toggle();
    ASSERT_TRUE(info->isShown());
    EXPECT_EQ(info->popover()->width(), 340);
    // With this attribute Qt does not replay the mouse press that closes a pop-up to the widget
    // beneath. Otherwise a click on the info button meant to close the popover could reach the
    // button and open it again.
    EXPECT_TRUE(info->popover()->testAttribute(Qt::WA_NoMouseReplay));
    test::saveShots(*info->popover(), QStringLiteral("info-popover"));
    info->toggle();
    // Lets pending events run, so that the closing has been dealt with before the state is read.
    QApplication::processEvents();
    EXPECT_FALSE(info->isShown());
    test::saveShots(*info, QStringLiteral("info-button"));
}

// Assistive technology hears a pop-up button as the combo box it acts as: its title as the name,
// the item it shows as the value, told again when the item changes, and a list it opens.
TEST(PopUpButtonTest, IsAComboBoxToAssistiveTechnology) {
    PopUpButton button(QStringLiteral("Sort by"));
    button.addItem(QStringLiteral("Popularity"), 0);
    button.addItem(QStringLiteral("Difficulty"), 1);
    // The interface is fetched once and asked again after each change, so its answers must come
    // from the button's present state. Qt's accessibility cache owns it, and the test must not
    // delete it.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->role(), QAccessible::ComboBox);
    EXPECT_EQ(spoken->text(QAccessible::Name), "Sort by");
    // No item has been chosen yet: the first one added becomes the current one by itself.
    EXPECT_EQ(spoken->text(QAccessible::Value), "Popularity");
    EXPECT_TRUE(spoken->state().expandable);
    button.setCurrentIndex(1);
    EXPECT_EQ(spoken->text(QAccessible::Value), "Difficulty");
    ASSERT_NE(spoken->actionInterface(), nullptr);
    EXPECT_TRUE(spoken->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::showMenuAction()));
    button.show();
    // This call has to return while the menu is still open, because the next lines look at the
    // menu and at the expanded state. A menu run in a blocking loop would hold the test here.
    spoken->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    ASSERT_NE(button.menu(), nullptr);
    EXPECT_TRUE(spoken->state().expanded);
    button.menu()->close();
}

// Typing while a pop-up button has focus picks the item that starts with what was typed, from
// the one shown on: a letter pressed again steps through the items with that letter, letters
// typed together narrow to one title, a letter no item starts with changes nothing, and leaving
// the button ends the search.
TEST(PopUpButtonTest, TypingPicksTheItemAsAComboBoxDoes) {
    // Letters count as typed together however slowly the test machine runs.
    const int interval = QApplication::keyboardInputInterval();
    // Ten minutes in milliseconds. The setting is shared by the whole application, which is why
    // the old value is kept above and put back at the end.
    QApplication::setKeyboardInputInterval(600000);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* button = new PopUpButton(QStringLiteral("Storefront"), &window);
    for (const char* name : {"Canada", "Denmark", "Germany", "Greece", "Guatemala"}) {
        button->addItem(QString::fromLatin1(name), QString::fromLatin1(name));
    }
    layout->addWidget(button);
    // A second stop in the tab order, which lets the steps below move the focus off the pop-up
    // button and back again.
    auto* next = new PillButton(QStringLiteral("Add"), PillButton::Kind::secondary, &window);
    layout->addWidget(next);
    window.show();
    QApplication::setActiveWindow(&window);
    next->setFocus(Qt::TabFocusReason);
    // Going back from the second button brings the focus to the pop-up button by keyboard, the way
    // a user would reach it before typing.
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), button);
    QSignalSpy picked(button, &PopUpButton::activated);
    const struct {
        const char* typed;
        // True when the focus leaves the button and returns before the letters are typed, which
        // starts a new search; false carries on the search of the step before.
        bool fresh;
        const char* shown;
    } steps[] = {
        {"g", true, "Germany"},   {"g", false, "Greece"},   {"g", false, "Guatemala"},
        {"g", false, "Germany"},  {"d", true, "Denmark"},   {"gu", true, "Guatemala"},
        {"x", true, "Guatemala"}, {"CAN", true, "Canada"},
    };
    // The item shown carries over from step to step. Starting at Canada, four presses of g give
    // Germany, Greece, Guatemala and, wrapping round, Germany again. After Denmark, "gu" goes to
    // Germany on the g and narrows to Guatemala on the u.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        if (step.fresh) {
            // Leaving the button ends a search: the next letters begin a new one.
            QTest::keyClick(button, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), next);
            QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
            ASSERT_EQ(QApplication::focusWidget(), button);
        }
        // Sends the letters as separate key presses. "CAN" must find Canada, so matching ignores
        // case.
        QTest::keyClicks(button, QString::fromLatin1(step.typed));
        EXPECT_EQ(button->currentText(), step.shown);
        // The menu pointer stays null until a menu has been opened, so null here proves that
        // typing opened none.
        EXPECT_EQ(button->menu(), nullptr) << "typing opened the menu";
    }
    // One signal for each change of item, not for each key: five from the first five steps, two
    // from "gu" (Germany, then Guatemala), none from "x", and one from "CAN", whose A and N leave
    // Canada in place. That makes 8.
    EXPECT_EQ(picked.count(), 8);
    EXPECT_EQ(picked.last().first().toInt(), 0);
    QApplication::setKeyboardInputInterval(interval);
}

// Names from data keep their "&" in the menu, as on the button itself.
TEST(PopUpButtonTest, TheMenuShowsAnAmpersandAsWritten) {
    const QStringList names{QStringLiteral("Tom & Jerry"), QStringLiteral("R&D Tools")};
    PopUpButton button(QStringLiteral("Compare with"));
    for (const QString& name : names) {
        button.addItem(name, name);
    }
    EXPECT_EQ(button.currentText(), names.first());
    button.show();
    button.openMenu();
    ASSERT_NE(button.menu(), nullptr);
    QStringList shown;
    for (QAction* action : button.menu()->actions()) {
        // The texts are compared as they would be displayed, because in an action's raw text a
        // single "&" marks a shortcut letter and "&&" is needed to draw one.
        shown.append(test::shownTitle(action->text()));
    }
    EXPECT_EQ(shown, names);
    button.menu()->close();
}

TEST(SearchFieldTest, ReportsEveryEditAndFollowsTheCallersText) {
    SearchField field(QStringLiteral("Filter apps"), 220);
    QStringList reported;
    QObject::connect(&field, &SearchField::edited,
                     [&reported](const QString& text) { reported.append(text); });
    // Inserting one character at a time must give one report for each edit, holding the whole text
    // so far rather than the new letter.
    for (const QChar c : QStringLiteral("sea")) {
        field.insert(QString(c));
    }
    EXPECT_EQ(reported, (QStringList{"s", "se", "sea"}));
    field.setCursorPosition(1);
    // Binding the text the field already holds must leave it alone. QLineEdit's setText would move
    // the cursor to the end, position 3, so a caller echoing each edit back would throw the user's
    // cursor out of the middle of a word.
    field.setBoundText(QStringLiteral("sea"));
    EXPECT_EQ(field.cursorPosition(), 1);
    field.setBoundText(QString());
    EXPECT_TRUE(field.text().isEmpty());
    // Still the three reports from typing: text set by the caller is not reported back to it,
    // which keeps a binding from looping.
    EXPECT_EQ(reported.size(), 3);
    field.setPrompt(QStringLiteral("Filter drafts"));
    EXPECT_EQ(field.placeholderText(), "Filter drafts");
    // Asks for more width than the field was built with; it must stay at its 220.
    field.resize(400, field.sizeHint().height());
    EXPECT_EQ(field.width(), 220);
    test::saveShots(field, QStringLiteral("search-field"));
    // With text the field offers its clear button, drawn in the scheme's colour; the field
    // fades it in, and the picture waits for it to be whole.
    field.show();
    field.setBoundText(QStringLiteral("habit"));
    // QLineEdit makes its clear button as a child of its own, so it is found by type.
    QAbstractButton* clear = field.findChild<QAbstractButton*>();
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(test::waitUntil(
        [clear] { return clear->isVisible() && clear->property("opacity").toReal() >= 1.0; }));
    test::saveShots(field, QStringLiteral("search-field-clear"));
}

// Three segments that differ in their optional parts: Plan has neither count nor tooltip, Words
// has the count 12 and a tooltip, and Gaps has the count 3 and a star. Two tests that rely on the
// order use the indexes 0 to 2.
QList<GlassSegmented::Segment> modes() {
    return {{QStringLiteral("plan"), QStringLiteral("Plan"), std::nullopt, {}, {}},
            {QStringLiteral("words"), QStringLiteral("Words"), 12, {}, QStringLiteral("All words")},
            {QStringLiteral("gaps"), QStringLiteral("Gaps"), 3, QStringLiteral("★"), {}}};
}

TEST(GlassSegmentedTest, PicksSegmentsAndNamesThemWithTheirCounts) {
    GlassSegmented control(modes(), false);
    control.setSelection(QStringLiteral("plan"));
    QVariant picked;
    QObject::connect(&control, &GlassSegmented::picked,
                     [&picked](const QVariant& value) { picked = value; });
    control.resize(control.sizeHint());
    const auto buttons = control.segmentButtons();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[0]->accessibleName(), "Plan");
    // A count is spoken after the title and a comma. Plan, which has none, is spoken by its title
    // alone, with no trailing comma.
    EXPECT_EQ(buttons[1]->accessibleName(), "Words, 12");
    EXPECT_EQ(buttons[2]->accessibleName(), "Gaps, 3");
    EXPECT_TRUE(buttons[1]->toolTip().contains("All words"));
    EXPECT_TRUE(buttons[0]->toolTip().isEmpty());
    EXPECT_TRUE(buttons[0]->isChecked());
    // The click alone moves the checked state from Plan to Gaps; the test does not call
    // setSelection in answer to the signal.
    buttons[2]->click();
    EXPECT_EQ(picked, QVariant(QStringLiteral("gaps")));
    EXPECT_TRUE(buttons[2]->isChecked());
    EXPECT_FALSE(buttons[0]->isChecked());
    // Assistive technology hears buttons, the chosen one selected.
    control.show();
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(buttons[i]);
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->role(), QAccessible::Button) << i;
        EXPECT_EQ(spoken->state().selected, i == 2) << i;
    }
    // A value that matches no segment is accepted and clears the choice, leaving no button
    // checked.
    control.setSelection(QStringLiteral("nothing"));
    for (auto* button : buttons) {
        EXPECT_FALSE(button->isChecked());
    }
    GlassSegmented empty({}, false);
    // With no segments the size hint is still a valid small size.
    EXPECT_EQ(empty.sizeHint(), QSize(4, 4));
    // Two hugging controls with the same segments are the same width.
    EXPECT_EQ(GlassSegmented(modes(), false).sizeHint(), control.sizeHint());
}

TEST(GlassSegmentedTest, GalleryOfSegmentedControls) {
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* hugging = new GlassSegmented(modes(), false, &page);
    hugging->setSelection(QStringLiteral("words"));
    auto* filling = new GlassSegmented(modes(), true, &page);
    filling->setSelection(QStringLiteral("plan"));
    column->addWidget(hugging);
    column->addWidget(filling);
    page.resize(420, page.sizeHint().height());
    EXPECT_EQ(test::pictureFaults(page).join(QLatin1Char('\n')).toStdString(), "");
    test::saveShots(page, QStringLiteral("segmented"));
}

// The selected segment's capsule casts a soft shadow in either scheme: the track just beside it
// is darker than with nothing selected, where a hard one-point drop would leave it alone.
TEST(GlassSegmentedTest, TheHighlightCastsABlurredShadowInBothSchemes) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        GlassSegmented control(modes(), false);
        control.resize(control.sizeHint());
        control.setSelection(QStringLiteral("words"));
        // Rendered at scale 2, so a widget coordinate has to be doubled to find its pixel.
        const QImage picked = test::renderWidget(control, dark, 2);
        // Selecting an unknown value gives the same control without a highlight, so a difference
        // between the two pictures comes from the selection.
        control.setSelection(QStringLiteral("nothing"));
        const QImage none = test::renderWidget(control, dark, 2);
        const QRect highlight = control.segmentButtons().at(1)->geometry();
        // One point to the left of the selected button, at half its height: outside the capsule,
        // where only a blurred shadow can reach. A point at (50, 14) would be read at pixel (100,
        // 28).
        const QPoint beside(highlight.left() - 1, highlight.center().y());
        // Keeps the pixel lookups below inside the pictures.
        ASSERT_TRUE(control.rect().contains(beside));
        EXPECT_LT(qGray(picked.pixel(beside * 2)), qGray(none.pixel(beside * 2)));
    }
}

TEST(CodeFieldTest, ActiveBoxAndSpokenValueFollowTheCode) {
    const struct {
        const char* code;
        bool focused;
        CodeState state;
        int active;
    } cases[] = {
        {"", true, CodeState::Entering, 0},     {"123", true, CodeState::Entering, 3},
        {"123456", true, CodeState::Entering, -1}, {"1234567", true, CodeState::Entering, -1},
        {"123", false, CodeState::Entering, -1}, {"123", true, CodeState::Verifying, -1},
        {"12", true, CodeState::Wrong, -1},      {"12", true, CodeState::Expired, -1},
    };
    // The active box is the next one to fill, so its index equals the code's length: "123" gives
    // 3, the fourth box. It is -1 when the code has six digits or more, when the field lacks
    // focus, or in a state other than Entering.
    for (const auto& c : cases) {
        EXPECT_EQ(CodeField::activeBox(QString::fromUtf8(c.code), c.focused, c.state), c.active)
            << c.code;
    }
    EXPECT_EQ(CodeField::accessibleValue(QString()), "Empty");
    // The spaces make a screen reader say the digits one by one instead of as the number one
    // hundred and twenty-three.
    EXPECT_EQ(CodeField::accessibleValue(QStringLiteral("123")), "1 2 3");
    // A box is 52 wide and the gap between the third and fourth is 28. If the first box starts at
    // 0, six boxes take 312 of the full 372, leaving 60 for five gaps: 28 in the middle and 32
    // over the other four.
    EXPECT_DOUBLE_EQ(CodeField::boxLeft(3) - (CodeField::boxLeft(2) + 52), 28);
    EXPECT_DOUBLE_EQ(CodeField::boxLeft(5) + 52, 372);
}

// An error line that comes or goes with a motion fades in or out over that motion's time,
// keeping its room and its last sentence until it has faded out; set plainly it changes at once.
TEST(ErrorLineTest, ComesAndGoesWithAFadeWhenAskedAndAtOnceOtherwise) {
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* line = new ErrorLine(&page);
    column->addWidget(line);
    page.show();
    // The opacity effect exists only during a fade. Without one this returns -1, outside the range
    // of an opacity, so waiting for a value above 0.2 cannot be met by a line at rest.
    const auto opacity = [line] {
        const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(line->graphicsEffect());
        return effect ? effect->opacity() : -1.0;
    };
    // Waits in real time for the fade to stop, since what is tested next is what the line does
    // when its motion ends by itself.
    const auto rests = [line] {
        return test::waitUntil(
            [line] { return line->fadeMotion()->state() != QAbstractAnimation::Running; });
    };
    // Each pass ends with the line hidden, so the second token also starts from a hidden line.
    for (const MotionToken* token : {&Motion::reduced(), &Motion::standard()}) {
        SCOPED_TRACE(token->durationMs());
        line->setText(QStringLiteral("No connection"), *token);
        EXPECT_TRUE(line->isVisible());
        EXPECT_TRUE(line->isShowing());
        EXPECT_EQ(line->fadeMotion()->state(), QAbstractAnimation::Running);
        EXPECT_EQ(line->fadeMotion()->duration(), token->durationMs());
        EXPECT_EQ(line->fadeMotion()->endValue().toDouble(), 1.0);
        EXPECT_LT(opacity(), 0.5);
        // Told plainly what it is already fading to, it fades on.
        line->setText(QStringLiteral("No connection"));
        EXPECT_EQ(line->fadeMotion()->state(), QAbstractAnimation::Running);
        ASSERT_TRUE(rests());
        // At rest the line draws plainly.
        EXPECT_EQ(line->graphicsEffect(), nullptr);
        EXPECT_TRUE(line->isVisible());

        // Another sentence while shown replaces the words at once.
        line->setText(QStringLiteral("Try again"), *token);
        EXPECT_NE(line->fadeMotion()->state(), QAbstractAnimation::Running);
        EXPECT_EQ(line->text(), "Try again");

        line->setText(std::nullopt, *token);
        // The two answers part during a fade-out: isShowing already tells what was last asked for,
        // while the widget itself stays visible with its old words until the fade ends.
        EXPECT_FALSE(line->isShowing());
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->text(), "Try again");
        EXPECT_EQ(line->fadeMotion()->endValue().toDouble(), 0.0);
        ASSERT_TRUE(rests());
        EXPECT_TRUE(line->isHidden());
        EXPECT_EQ(line->graphicsEffect(), nullptr);
    }

    // Turned round half way, a fade goes back from where it had come to.
    line->setText(QStringLiteral("No connection"), Motion::reduced());
    ASSERT_TRUE(test::waitUntil([&] { return opacity() > 0.2; }));
    line->setText(std::nullopt, Motion::reduced());
    // The fade-out must start from the opacity reached so far. Starting from 1.0 would make a
    // half-shown line flash before it fades.
    EXPECT_GT(line->fadeMotion()->startValue().toDouble(), 0.2);
    // Set plainly during a fade-out, the line stops the motion and stands at full strength. This
    // differs from the plain call in the loop, which asked for what the fade was already heading
    // to and let it run on.
    line->setText(QStringLiteral("No connection"));
    EXPECT_NE(line->fadeMotion()->state(), QAbstractAnimation::Running);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->graphicsEffect(), nullptr);

    // An empty sentence is still a sentence: the symbol shows; none hides it at once.
    line->setText(QString());
    EXPECT_TRUE(line->isVisible());
    line->setText(std::nullopt);
    EXPECT_TRUE(line->isHidden());
}

TEST(CodeFieldTest, CaretFadesOutAndBackOnceASecond) {
    struct Case {
        double seconds;
        double opacity;
    };
    // Eased, not switched: half-way through a fade the caret is half seen.
    for (const Case& c : {Case{0, 1}, Case{0.25, 0.5}, Case{0.5, 0}, Case{0.75, 0.5},
                          Case{1.0, 1}, Case{1.5, 0}}) {
        EXPECT_NEAR(CodeField::caretOpacity(c.seconds), c.opacity, 1e-9) << c.seconds;
    }
    // These two points tell an eased fade from a straight one, which would give 0.8 and 0.2. A
    // cosine gives about 0.905 and 0.095, within both limits.
    EXPECT_GT(CodeField::caretOpacity(0.1), 0.9);
    EXPECT_LT(CodeField::caretOpacity(0.4), 0.1);
    CodeField field([](const QString& text) { return text; });
    // One loop lasts as long as the one-second period of caretOpacity, and a loop count of -1
    // repeats without end, so the caret does not jump where the loops meet.
    EXPECT_EQ(field.caretBlink()->duration(), 1000);
    EXPECT_EQ(field.caretBlink()->loopCount(), -1);
    // Not focused, nothing blinks.
    EXPECT_EQ(field.caretBlink()->state(), QAbstractAnimation::Stopped);
}

TEST(CodeFieldTest, HaloFadesFromBoxToBoxAsTheCodeGrows) {
    CodeField field([](const QString& text) { return text; });
    field.show();
    QApplication::setActiveWindow(&field);
    field.input()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(field.input()->hasFocus());
    // The field hands out its animation as const; the cast lets the test set the time itself, so
    // the result does not depend on the machine's speed.
    auto* fade = const_cast<QVariantAnimation*>(field.glowFade());
    // Taking the keys fades the first box's halo in, over the short ease.
    ASSERT_EQ(fade->state(), QAbstractAnimation::Running);
    EXPECT_EQ(fade->duration(), Motion::reduced().durationMs());
    fade->setCurrentTime(fade->duration());
    EXPECT_DOUBLE_EQ(field.glowOpacity(0), 1);
    struct Step {
        const char* code;
        int from;
        int to;
    };
    // Each new digit hands the halo on; six digits leave it on none.
    for (const Step& step : {Step{"12", 0, 2}, Step{"123", 2, 3}, Step{"123456", 3, -1}}) {
        field.setCode(QString::fromLatin1(step.code));
        ASSERT_EQ(fade->state(), QAbstractAnimation::Running) << step.code;
        // Goes back to the start of the fade, in case time has passed since setCode began it.
        fade->setCurrentTime(0);
        EXPECT_DOUBLE_EQ(field.glowOpacity(step.from), 1) << step.code;
        EXPECT_DOUBLE_EQ(field.glowOpacity(step.to), 0) << step.code;
        fade->setCurrentTime(fade->duration());
        EXPECT_DOUBLE_EQ(field.glowOpacity(step.from), 0) << step.code;
        EXPECT_DOUBLE_EQ(field.glowOpacity(step.to), step.to < 0 ? 0 : 1) << step.code;
    }
}

TEST(CodeFieldTest, AChangeOfStateCrossFadesBordersDigitsAndShimmer) {
    CodeField field([](const QString& text) { return text; });
    field.setCode(QStringLiteral("123456"));
    field.show();
    auto* fade = const_cast<QVariantAnimation*>(field.stateFade());
    // The same palette goes into each expected look, so the comparisons depend on the state and
    // not on the colours of the system.
    const QPalette pal = field.palette();
    const auto same = [](const CodeField::BoxLook& a, const CodeField::BoxLook& b) {
        return a.border == b.border && a.line == b.line && a.digit == b.digit &&
               a.shimmer == b.shimmer;
    };
    // The steps form a chain: each from is the to of the step before, and the first relies on a
    // new field being in the Entering state.
    const struct {
        CodeState from;
        CodeState to;
        bool sweepingAtEnd;
    } steps[] = {{CodeState::Entering, CodeState::Verifying, true},
                 {CodeState::Verifying, CodeState::Wrong, false},
                 {CodeState::Wrong, CodeState::Expired, false}};
    for (const auto& step : steps) {
        field.setState(step.to);
        ASSERT_EQ(fade->state(), QAbstractAnimation::Running) << int(step.to);
        EXPECT_EQ(fade->duration(), Motion::reduced().durationMs());
        fade->setCurrentTime(0);
        EXPECT_TRUE(same(field.currentLook(), CodeField::lookFor(step.from, pal)))
            << int(step.to);
        fade->setCurrentTime(fade->duration() / 2);
        const CodeField::BoxLook half = field.currentLook();
        const CodeField::BoxLook was = CodeField::lookFor(step.from, pal);
        const CodeField::BoxLook now = CodeField::lookFor(step.to, pal);
        // Half-way the look must equal neither end, which catches a change that switches over at
        // once while the animation merely runs.
        EXPECT_TRUE(!same(half, was) && !same(half, now)) << int(step.to);
        // The shimmer leaving with the verifying state sweeps on while it fades.
        EXPECT_EQ(field.isSweeping(), step.from == CodeState::Verifying ||
                                          step.to == CodeState::Verifying)
            << int(step.to);
        fade->setCurrentTime(fade->duration());
        EXPECT_TRUE(same(field.currentLook(), now)) << int(step.to);
        EXPECT_EQ(field.isSweeping(), step.sweepingAtEnd) << int(step.to);
    }
    EXPECT_DOUBLE_EQ(CodeField::lookFor(CodeState::Wrong, pal).line, 1.5);
    EXPECT_DOUBLE_EQ(CodeField::lookFor(CodeState::Verifying, pal).shimmer, 1);
}

TEST(CodeFieldTest, TheShimmerSweepsBoxByBoxAndStandsStillUnderReducedMotion) {
    const struct {
        double seconds;
        int box;
        double phase;
    } cases[] = {{0, 0, -1},    {0.55, 0, 0},     {1.1, 0, -1},    {1.65, 0, 0},
                 {0.07, 1, -1}, {0.08 + 0.55, 1, 0}, {0.39, 5, -1}, {0.4 + 0.825, 5, 0.5}};
    // A sweep takes the phase from -1 towards 1 in 1.1 seconds and starts 0.08 seconds later for
    // each box. Box 5 waits 0.4 seconds; 0.825 seconds after that it is at three quarters, so -1 +
    // 2 × 0.75 = 0.5. Before its turn a box stays at -1, as box 1 does at 0.07.
    for (const auto& c : cases) {
        EXPECT_NEAR(CodeField::shimmerPhase(c.seconds, c.box), c.phase, 1e-9)
            << c.seconds << " box " << c.box;
    }
    // Declared before the field, which is given its address, so it is destroyed after the field.
    MotionPreference reduced(true);
    CodeField field([](const QString& text) { return text; }, &reduced);
    field.show();
    field.setState(CodeState::Verifying);
    auto* fade = const_cast<QVariantAnimation*>(field.stateFade());
    fade->setCurrentTime(fade->duration());
    // The wash still fades in; only the sweep stays still.
    EXPECT_DOUBLE_EQ(field.currentLook().shimmer, 1);
    EXPECT_FALSE(field.isSweeping());
}

TEST(CodeFieldTest, AChangedDigitRollsOverTheShortEase) {
    MotionPreference full(false);
    MotionPreference reduced(true);
    for (const MotionPreference* motion : {&full, &reduced}) {
        CodeField field([](const QString& text) { return text; }, motion);
        field.setCode(QStringLiteral("12"));
        // Off screen nothing rolls.
        EXPECT_FALSE(field.isRolling(1));
        field.show();
        // Going from "12" to "123" changes only the box with index 2, so that box rolls and its
        // neighbours stay still.
        field.setCode(QStringLiteral("123"));
        auto* roll = const_cast<QVariantAnimation*>(field.roll());
        if (motion->reduced()) {
            EXPECT_FALSE(field.isRolling(2));
            // With reduced motion no roll starts, so there is nothing for the remaining checks to
            // look at.
            continue;
        }
        EXPECT_TRUE(field.isRolling(2));
        EXPECT_FALSE(field.isRolling(1));
        EXPECT_EQ(roll->duration(), Motion::reduced().durationMs());
        // A pasted code rolls every box it changes; the one rolling before finishes at once.
        field.setCode(QStringLiteral("143"));
        // "143" differs from "123" only at index 1. One animation serves the whole field, so
        // starting it for box 1 ends the roll of box 2 instead of running beside it.
        EXPECT_TRUE(field.isRolling(1));
        EXPECT_FALSE(field.isRolling(2));
        roll->setCurrentTime(roll->duration());
        EXPECT_FALSE(field.isRolling(1));
    }
}

TEST(CodeFieldTest, APasteIsHandedToTheCallerExactlyOnce) {
    int calls = 0;
    CodeField* fieldPointer = nullptr;
    CodeField field(
        [&calls](const QString& text) {
            // Stands in for a caller that cleans the text: it counts its calls, drops what is not
            // a digit and stops at six, so "123 456" becomes "123456".
            ++calls;
            QString digits;
            for (const QChar c : text) {
                if (c.isDigit() && digits.size() < 6) {
                    digits.append(c);
                }
            }
            return digits;
        });
    fieldPointer = &field;
    // Assistive technology meets the entry itself: named, its value the code spelled out, the
    // value given as a value rather than a description.
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(field.input());
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->role(), QAccessible::EditableText);
    EXPECT_EQ(told->text(QAccessible::Name), "Six-digit code");
    EXPECT_EQ(told->text(QAccessible::Value), "Empty");
    EXPECT_TRUE(told->text(QAccessible::Description).isEmpty());
    EXPECT_TRUE(told->state().editable);
    fieldPointer->input()->insert(QStringLiteral("123 456"));
    // The cleaned text differs from the pasted one and is written back into the entry. That write
    // must not count as another edit, or the caller would be asked twice.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(field.input()->text(), "123456");
    EXPECT_EQ(field.code(), "123456");
    EXPECT_EQ(told->text(QAccessible::Value), "1 2 3 4 5 6");
    // A code the caller clears empties the hidden field without asking the caller again.
    field.setCode(QString());
    EXPECT_TRUE(field.input()->text().isEmpty());
    // The count stays at 1: a code set by the caller goes straight into the entry and does not
    // pass through the callback.
    EXPECT_EQ(calls, 1);
}

TEST(CodeFieldTest, GalleryOfCodeStates) {
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    const struct {
        const char* code;
        CodeState state;
    } states[] = {{"", CodeState::Entering},
                  {"123", CodeState::Entering},
                  {"123456", CodeState::Verifying},
                  {"123456", CodeState::Wrong},
                  {"12", CodeState::Expired}};
    CodeField* first = nullptr;
    for (const auto& s : states) {
        // The motion preference may be null. The page is the parent and deletes the fields when it
        // goes.
        auto* field = new CodeField([](const QString& text) { return text; }, nullptr, &page);
        field->setCode(QString::fromUtf8(s.code));
        field->setState(s.state);
        column->addWidget(field);
        // Keeps the first field, the empty one, because only one widget can hold the focus and an
        // empty Entering field has an active box to show.
        first = first != nullptr ? first : field;
    }
    page.show();
    first->input()->setFocus();
    // Lets the focus and paint events run before the page is examined and pictured.
    QApplication::processEvents();
    EXPECT_EQ(test::pictureFaults(page).join(QLatin1Char('\n')).toStdString(), "");
    test::saveShots(page, QStringLiteral("code-field"));
}

} // namespace
} // namespace vantora
