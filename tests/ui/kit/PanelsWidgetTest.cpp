/*
 * Checks the Qt widgets that panels are built from: form fields, empty states with their orb and
 * skeletons, and the inspector's tiles, sections and toggle. Tests build the widgets directly,
 * drive them through setters, signals or clicks, then read back sizes, colours, accessibility data
 * or rendered pixels. Where a check depends on layout or focus, the widget is shown and events run
 * before anything is measured. Motion is steered by passing a MotionPreference or by setting an
 * animation's time by hand. Three gallery tests put parts together on one page, expect
 * pictureFaults to list nothing, then save shots. Each test makes its own widgets and shares only
 * the QApplication, which must exist first.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include "support/ui/PictureFaults.h"
#include "support/ui/WidgetShots.h"
#include "support/WaitUntil.h"
#include "platform/MotionPreference.h"
#include "ui/domain/AppInfoRowView.h"
#include "ui/kit/Chip.h"
#include "ui/kit/EmptyStateView.h"
#include "ui/kit/FactRows.h"
#include "ui/kit/FieldLabel.h"
#include "ui/kit/GlassOrb.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/InputField.h"
#include "ui/kit/InspectorEmptyState.h"
#include "ui/kit/InspectorSection.h"
#include "ui/kit/InspectorToggle.h"
#include "ui/kit/Motion.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/ReadOnlyField.h"
#include "ui/kit/SheetFooter.h"
#include "ui/kit/SkeletonBlock.h"
#include "ui/kit/SkeletonChart.h"
#include "ui/kit/SkeletonTile.h"
#include "ui/kit/Tile.h"
#include "ui/kit/FittingLabel.h"

namespace vantora {
namespace {

// A change made in the editor must come out as edited, while a change made through setText must
// not; otherwise an owner that writes text back on each edit would hear its own writes.
TEST(FormsWidgetTest, InputFieldReportsEditsAndSubmits) {
    InputField field(QStringLiteral("App Store link"), InputField::Options{});
    QStringList edits;
    int submits = 0;
    QObject::connect(&field, &InputField::edited, [&edits](const QString& t) { edits.append(t); });
    QObject::connect(&field, &InputField::submitted, [&submits] { ++submits; });
    auto* line = qobject_cast<QLineEdit*>(field.editor());
    ASSERT_NE(line, nullptr);
    // Goes to the inner QLineEdit, past the field's own setText, so it counts as an edit. Both
    // characters arrive in one insertion, hence one entry in edits.
    line->insert(QStringLiteral("ab"));
    EXPECT_EQ(line->placeholderText(), "App Store link");
    // The first call sets the text already there, the second a different one. Neither may reach
    // edits, which is still the single "ab" when checked below.
    field.setText(QStringLiteral("ab"));
    field.setText(QStringLiteral("xyz"));
    EXPECT_EQ(field.text(), "xyz");
    // Raising the editor's signal directly stands in for the Enter key, so the field needs neither
    // focus nor a visible window here.
    emit line->returnPressed();
    EXPECT_EQ(edits, QStringList{"ab"});
    EXPECT_EQ(submits, 1);
    EXPECT_GE(field.sizeHint().height(), 30);
}

// Assistive technology reads the editor, which has the focus: a field under a caption is named
// by it, and the placeholder, an example of what to type, names only a field with no caption.
TEST(FormsWidgetTest, AFieldIsNamedByItsLabelAndOtherwiseByItsPlaceholder) {
    // The one-line and multiline fields use different editors, so the naming rule is run through
    // both.
    for (const bool multiline : {false, true}) {
        SCOPED_TRACE(multiline ? "multiline" : "one line");
        InputField field(QStringLiteral("What the app does"), InputField::Options{{}, multiline});
        EXPECT_EQ(field.editor()->accessibleName(), "What the app does");
        field.setPlaceholder(QStringLiteral("Track keywords"));
        EXPECT_EQ(field.editor()->accessibleName(), "Track keywords");
        // From here the label wins on both the editor and the field itself, and a later
        // placeholder change must not take the name back.
        field.setLabel(QStringLiteral("Short description"));
        EXPECT_EQ(field.editor()->accessibleName(), "Short description");
        EXPECT_EQ(field.accessibleName(), "Short description");
        field.setPlaceholder(QStringLiteral("Another example"));
        EXPECT_EQ(field.editor()->accessibleName(), "Short description");
        // Clearing the label falls back to the newest placeholder, "Another example", which was
        // set while the label hid it. The field therefore has to keep track of placeholder changes
        // even when they do not alter the name.
        field.setLabel(QString());
        EXPECT_EQ(field.editor()->accessibleName(), "Another example");
    }
}

// Heights are read straight after setText, with no show and no event loop turn, so the field has
// to settle its height within that call.
TEST(FormsWidgetTest, MultilineFieldGrowsFromTwoToFourLines) {
    InputField field(QStringLiteral("Notes"), InputField::Options{{}, true, false, false});
    field.resize(300, 100);
    const int empty = field.editor()->height();
    field.setText(QStringLiteral("one\ntwo\nthree"));
    const int three = field.editor()->height();
    // Seven lines go past the cap, so the editor should stop at the height of four.
    field.setText(QStringLiteral("1\n2\n3\n4\n5\n6\n7"));
    const int many = field.editor()->height();
    EXPECT_GT(three, empty);
    EXPECT_GT(many, three);
    // Equal steps pin both limits: from two lines to three is one line, and from three to the cap
    // of four is one more. A cap of five would make the second step twice the first.
    EXPECT_EQ(many - three, three - empty);
}

// A field asked to take focus does so when shown, and its border eases over the reduced motion
// from the 1-point separator to the 2-point accent, and back when the focus moves on.
TEST(FormsWidgetTest, AutofocusTakesFocusWhenShownAndTheBorderEasesToTheAccent) {
    // The page owns both fields through their parent and deletes them when it goes out of scope.
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* other = new InputField(QStringLiteral("Other"), InputField::Options{}, &page);
    auto* focused =
        new InputField(QStringLiteral("Name"), InputField::Options{QStringLiteral("magnifyingglass"),
                                                                   false, true, true},
                       &page);
    // The other field sits first in the column, so focus landing on the second shows that it was
    // asked for and not just given to the first in order.
    column->addWidget(other);
    column->addWidget(focused);
    // Both colours depend on the theme, so they are resolved against the field's own palette, not
    // compared with fixed values.
    const QColor rest = Palette::separator().resolve(focused->palette());
    const QColor accent = hueSolid(Hue::accent).resolve(focused->palette());
    EXPECT_EQ(focused->borderColour(), rest);
    EXPECT_EQ(focused->borderWidth(), 1.0);
    page.show();
    // A widget only gains keyboard focus inside the active window. Activation and focus may arrive
    // through later events, hence the wait that follows.
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(test::waitUntil([focused] { return focused->editorHasFocus(); }));

    // The same animation object serves both directions: its end value is 1 when heading for the
    // accent and 0 when heading back. The pointer is reused after focus leaves, so the field must
    // not replace the animation between changes.
    QVariantAnimation* ease = focused->focusAnimation();
    EXPECT_EQ(ease->duration(), Motion::reduced().durationMs());
    EXPECT_EQ(ease->endValue().toDouble(), 1.0);
    // Setting the time by hand makes the halfway and final states exact, without depending on how
    // fast the test machine runs.
    ease->setCurrentTime(ease->duration() / 2);
    EXPECT_GT(focused->borderWidth(), 1.0);
    EXPECT_LT(focused->borderWidth(), 2.0);
    ease->setCurrentTime(ease->duration());
    EXPECT_EQ(focused->borderColour(), accent);
    EXPECT_EQ(focused->borderWidth(), 2.0);
    EXPECT_EQ(other->borderWidth(), 1.0);

    other->editor()->setFocus();
    // Lets pending focus events be handled before the end value is read.
    QApplication::processEvents();
    EXPECT_EQ(ease->endValue().toDouble(), 0.0);
    ease->setCurrentTime(ease->duration());
    EXPECT_EQ(focused->borderColour(), rest);
    EXPECT_EQ(focused->borderWidth(), 1.0);
    // The field that gained focus starts its own ease toward the accent, independently of the one
    // easing back.
    EXPECT_EQ(other->focusAnimation()->endValue().toDouble(), 1.0);
}

// Hairlines go between rows and not around them, so n rows have n - 1: none for one row, two for
// three. With no rows the widget's height is capped at 0 so that it leaves no gap in a column.
TEST(FormsWidgetTest, FactRowsCollapseWhenEmptyAndSplitRowsWithHairlines) {
    FactRows none({});
    EXPECT_EQ(none.maximumHeight(), 0);
    FactRows one({{QStringLiteral("Seller"), QStringLiteral("Tide Co")}});
    EXPECT_TRUE(one.findChildren<Hairline*>().isEmpty());
    FactRows three({{QStringLiteral("Seller"), QStringLiteral("Tide Co")},
                    {QStringLiteral("Category"), QStringLiteral("Navigation")},
                    {QStringLiteral("A label longer than ninety pixels"), QStringLiteral("4.5")}});
    EXPECT_EQ(three.findChildren<Hairline*>().size(), 2);
    // A label wrapping in its 90-point column keeps the value on its first line's baseline.
    three.resize(320, three.sizeHint().height());
    // Label positions are meaningful only once the layout has run, which showing the widget and
    // processing events brings about.
    three.show();
    QApplication::processEvents();
    // Adds the label's top, its top margin and its font's ascent, which gives the first line's
    // baseline even for a wrapped label. Using the ascent lets labels in different fonts be
    // compared, where their tops could differ. Since y() is relative to the parent, the labels
    // compared must share one.
    const auto baseline = [&three](const QString& text) {
        for (const auto* label : three.findChildren<QLabel*>()) {
            if (label->text() == text) {
                return label->y() + label->contentsMargins().top() +
                       QFontMetrics(label->font()).ascent();
            }
        }
        return -1;
    };
    const QString longLabel = QStringLiteral("A label longer than ninety pixels");
    for (const auto* label : three.findChildren<QLabel*>()) {
        if (label->text() == longLabel) {
            EXPECT_EQ(label->width(), 90);
            // Tells two lines from one with two pixels of slack: at a line height of 15 the label
            // must be taller than 28, which a single line of 15 cannot reach.
            EXPECT_GT(label->height(), 2 * QFontMetrics(label->font()).height() - 2);
        }
    }
    EXPECT_EQ(baseline(longLabel), baseline(QStringLiteral("4.5")));
    EXPECT_EQ(baseline(QStringLiteral("Seller")), baseline(QStringLiteral("Tide Co")));
}

// Lays the form parts out together at one width, including a field with text, a field without, and
// a long value that has to wrap.
TEST(FormsWidgetTest, GalleryOfFormParts) {
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    column->addWidget(new FieldLabel(QStringLiteral("Subtitle"), QStringLiteral("24/30"), &page));
    column->addWidget(new InputField(QStringLiteral("Short and clear"),
                                     InputField::Options{QStringLiteral("magnifyingglass")}, &page));
    auto* filled = new InputField(QStringLiteral("Keywords"), InputField::Options{{}, true, true},
                                  &page);
    filled->setText(QStringLiteral("tide,charts,sailing,weather"));
    column->addWidget(filled);
    column->addWidget(new FieldLabel(QStringLiteral("Bundle"), std::nullopt, &page));
    column->addWidget(new ReadOnlyField(QStringLiteral("com.example.tides — a long value wraps "
                                                       "within the width it is offered"),
                                        &page));
    column->addWidget(new FactRows({{QStringLiteral("Seller"), QStringLiteral("Tide Co")},
                                    {QStringLiteral("Category"), QStringLiteral("Navigation")}},
                                   &page));
    column->addWidget(new SheetFooter(
        new PillButton(QStringLiteral("Cancel"), PillButton::Kind::secondary),
        new PillButton(QStringLiteral("Add App"), PillButton::Kind::prominent), &page));
    // The width is fixed first and the height comes from the page's own hint, so a part that
    // reports too small a hint gets squeezed and can show up as a picture fault.
    page.resize(420, page.sizeHint().height());
    // Joining the faults into one string makes a failure print each of them, where a count would
    // only say how many there are.
    EXPECT_EQ(test::pictureFaults(page).join(QLatin1Char('\n')).toStdString(), "");
    test::saveShots(page, QStringLiteral("forms"));
}

// Squeezed to its least width, a footer keeps its two ends 28 px apart: the row's spacing on both
// sides of a 12-px least gap.
TEST(FormWidgetTest, SheetFooterKeepsItsEndsApartWhenSqueezed) {
    // Fixed sizes keep the two ends from giving way, so squeezing the footer can only act on the
    // space between them.
    auto* leading = new QWidget;
    leading->setFixedSize(60, 20);
    auto* trailing = new QWidget;
    trailing->setFixedSize(80, 20);
    SheetFooter footer(leading, trailing);
    footer.resize(footer.minimumSizeHint().width(), 48);
    footer.show();
    QCoreApplication::processEvents();
    // QRect::right() is the last pixel inside the rectangle, not the edge after it, hence the
    // extra 1. With the leading end at x 0 its right is 59; a trailing end at 88 then gives 88 -
    // 59 - 1 = 28, which is 8 + 12 + 8.
    EXPECT_EQ(trailing->geometry().left() - leading->geometry().right() - 1, 28);
}

// Turning needs both the sweep flag and a preference that allows motion; each of the last two
// cases takes one of them away.
TEST(EmptyStateWidgetTest, OrbTurnsOnlyWhenAskedAndMotionIsAllowed) {
    // The orbs receive the addresses of these preferences, so they are declared first and outlive
    // them.
    MotionPreference full(false);
    MotionPreference reduced(true);
    const struct {
        bool sweeps;
        const MotionPreference* motion;
        bool turns;
    } cases[] = {{true, &full, true}, {true, &reduced, false}, {false, &full, false}};
    for (const auto& c : cases) {
        GlassOrb orb(72, QString(), hueColor(Hue::accent), c.sweeps, c.motion);
        orb.show();
        EXPECT_EQ(orb.isTurning(), c.turns);
    }
    // The orb's parts scale with its diameter: 0.42 of 72 is 30.24, 0.14 is 10.08 and 0.08 is
    // 5.76. The tolerance only absorbs floating-point rounding.
    EXPECT_NEAR(GlassOrb::symbolSize(72), 30.24, 1e-9);
    EXPECT_NEAR(GlassOrb::shadowBlur(72), 10.08, 1e-9);
    EXPECT_NEAR(GlassOrb::shadowOffset(72), 5.76, 1e-9);
}

// An orb left on screen turns its beam once and then stands still where it began, so an idle
// window's pixels stop changing; shown again, it turns once more.
TEST(EmptyStateWidgetTest, OrbTurnsOnceAndComesToRestWhereItBegan) {
    MotionPreference full(false);
    MotionPreference reduced(true);
    GlassOrb turning(72, QString(), hueColor(Hue::accent), true, &full);
    // Built alike but under reduced motion, this orb never leaves its starting position and so
    // supplies the picture the other must come back to.
    GlassOrb still(72, QString(), hueColor(Hue::accent), true, &reduced);
    turning.resize(turning.sizeHint());
    still.resize(still.sizeHint());
    turning.show();
    // Without this check an orb that never started would satisfy the wait below at once.
    ASSERT_TRUE(turning.isTurning());
    ASSERT_TRUE(test::waitUntil([&turning] { return !turning.isTurning(); }));
    for (const bool dark : {false, true}) {
        // Compares whole images, so a beam that stops even slightly away from its start fails, in
        // either theme.
        EXPECT_EQ(test::renderWidget(turning, dark, 2), test::renderWidget(still, dark, 2))
            << (dark ? "dark" : "light");
    }
    turning.hide();
    turning.show();
    EXPECT_TRUE(turning.isTurning());
}

TEST(EmptyStateWidgetTest, StillBeamIsStrongestJustAboveThreeOClock) {
    // The beam is drawn once per step into an image; standing still it must still rise from
    // nothing below 3 o'clock to its strongest just above it, on the disc and not beside it,
    // and its front must come up over a few degrees: a hard edge there reads as a wedge.
    MotionPreference reduced(true);
    GlassOrb orb(72, QString(), hueColor(Hue::accent), true, &reduced);
    orb.resize(orb.sizeHint());
    // QRectF gives the true centre, where QRect::center() works on whole pixels: for a width of 72
    // it is 36 and not 35. The samples near 3 o'clock lie only a pixel either side, so that shift
    // would matter.
    const QPointF centre = QRectF(orb.rect()).center();
    for (const bool dark : {false, true}) {
        for (const double ratio : {1.0, 2.0}) {
            const QImage image = test::renderWidget(orb, dark, ratio);
            // Points 30 from the centre: 30 degrees above 3 o'clock, 6 below, and either side
            // of 3 o'clock.
            const QPointF above(26, -15), below(30, 3), justAbove(30, -1), justBelow(30, 1);
            // Offsets are in widget points with y growing downward, while the image is in device
            // pixels, so the sum is scaled: at ratio 2 the offset (26, -15) lands 52 right of and
            // 30 above the centre.
            const auto blue = [&](QPointF at) {
                return qBlue(image.pixel(((centre + at) * ratio).toPoint()));
            };
            // The tint is the accent blue: laid on, it raises blue in dark and lowers the other
            // channels in light, so compare how far each point is from the unlit side.
            const auto red = [&](QPointF at) {
                return qRed(image.pixel(((centre + at) * ratio).toPoint()));
            };
            if (dark) {
                EXPECT_GT(blue(above), blue(below) + 10) << "dark, ratio " << ratio;
                // The change across the two pixels at 3 o'clock must stay under half of the full
                // rise. If the beam lifts blue by 40, the step there must be below 20; a hard
                // front would take nearly all of it at once.
                EXPECT_LT(std::abs(blue(justAbove) - blue(justBelow)),
                          (blue(above) - blue(below)) / 2)
                    << "dark, ratio " << ratio;
            } else {
                // In light the lit side has less red, so the comparison runs the other way round
                // and the rise is measured as below minus above.
                EXPECT_LT(red(above), red(below) - 20) << "light, ratio " << ratio;
                EXPECT_LT(std::abs(red(justAbove) - red(justBelow)), (red(below) - red(above)) / 2)
                    << "light, ratio " << ratio;
            }
        }
    }
}

TEST(EmptyStateWidgetTest, SkeletonsShineOnlyWithoutReducedMotion) {
    MotionPreference reduced(true);
    SkeletonBlock still(std::nullopt, 12, 6, &reduced);
    // Given no preference, the block uses its default, which is expected to let it shine.
    SkeletonBlock shining(80.0, 12, 6);
    still.show();
    shining.show();
    EXPECT_FALSE(still.isShining());
    EXPECT_TRUE(shining.isShining());
    EXPECT_EQ(shining.width(), 80);
    // A chart of no bars takes no width but keeps its height, so the row it stands in does not
    // jump.
    SkeletonChart empty(0, 100);
    EXPECT_EQ(empty.maximumWidth(), 0);
    EXPECT_EQ(empty.height(), 100);
    SkeletonChart chart(8, 100);
    const auto blocks = chart.findChildren<SkeletonBlock*>();
    ASSERT_EQ(blocks.size(), 8);
    // The bars' heights are shares of the chart's: 0.25 and 0.85 of 100. Indexing relies on
    // findChildren returning the blocks in the order they were added.
    EXPECT_EQ(blocks[0]->height(), 25);
    EXPECT_EQ(blocks[2]->height(), 85);
}

TEST(EmptyStateWidgetTest, OnlyTheWordsAndActionsOfAnEmptyStateSpeak) {
    MotionPreference reduced(true);
    EmptyStateView empty(QStringLiteral("No drafts yet"), QStringLiteral("Drafts appear here."),
                         EmptyStateView::Look{{}, hueColor(Hue::accent), 96, true},
                         {new PillButton(QStringLiteral("New Draft"), PillButton::Kind::prominent)},
                         &reduced);
    // Qt marks the interface of a hidden widget as invisible, so the view is shown first to let
    // its children count as present.
    empty.show();
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&empty);
    ASSERT_NE(view, nullptr);
    QStringList spoken;
    for (int i = 0; i < view->childCount(); ++i) {
        QAccessibleInterface* child = view->child(i);
        // Only a child with both no role and the invisible state is passed over. A decoration that
        // kept a role would land in the list and fail the comparison.
        if (child->role() == QAccessible::NoRole && child->state().invisible) {
            continue;
        }
        spoken << QStringLiteral("%1:%2").arg(child->role()).arg(child->text(QAccessible::Name));
    }
    // Roles are written as numbers on both sides, so their values need not be known. The list also
    // fixes the reading order: title, message, then action.
    EXPECT_EQ(spoken, QStringList({QStringLiteral("%1:No drafts yet").arg(QAccessible::Heading),
                                   QStringLiteral("%1:Drafts appear here.")
                                       .arg(QAccessible::StaticText),
                                   QStringLiteral("%1:New Draft").arg(QAccessible::Button)}));
    // Loading stand-ins say nothing, and neither do the blocks they are made of.
    SkeletonBlock block(80.0, 12, 6, &reduced);
    SkeletonTile tile(&reduced);
    SkeletonChart chart(4, 60, &reduced);
    for (QWidget* stand : std::initializer_list<QWidget*>{&block, &tile, &chart}) {
        stand->show();
        QAccessibleInterface* quiet = QAccessible::queryAccessibleInterface(stand);
        ASSERT_NE(quiet, nullptr);
        EXPECT_EQ(quiet->role(), QAccessible::NoRole) << stand->metaObject()->className();
        EXPECT_TRUE(quiet->state().invisible) << stand->metaObject()->className();
        // The tile and chart are made of blocks, so a count of 0 shows that those are kept out of
        // the accessibility tree as well.
        EXPECT_EQ(quiet->childCount(), 0) << stand->metaObject()->className();
    }
}

TEST(EmptyStateWidgetTest, GalleryOfEmptyStatesAndSkeletons) {
    // Reduced motion keeps the orb and skeletons still, so the saved shots do not depend on when
    // they are taken.
    MotionPreference reduced(true);
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    column->addWidget(new EmptyStateView(
        QStringLiteral("No drafts yet"),
        QStringLiteral("Drafts you write for this app appear here. A long message wraps within "
                       "three hundred and eighty pixels and every line shows."),
        EmptyStateView::Look{{}, hueColor(Hue::accent), 96, true},
        {new PillButton(QStringLiteral("New Draft"), PillButton::Kind::prominent)}, &reduced,
        &page));
    auto* inspector = new InspectorEmptyState(QStringLiteral("Nothing selected"),
                                              QStringLiteral("Pick a search to see its details."),
                                              QStringLiteral("magnifyingglass"), &page);
    inspector->setFixedHeight(260);
    column->addWidget(inspector);
    column->addWidget(new SkeletonTile(&reduced, &page));
    column->addWidget(new SkeletonChart(12, 80, &reduced, &page));
    page.resize(460, page.sizeHint().height());
    EXPECT_EQ(test::pictureFaults(page).join(QLatin1Char('\n')).toStdString(), "");
    test::saveShots(page, QStringLiteral("empty-states"));
}

// Up to 12 characters get the large figure; the thirteenth drops it.
TEST(InspectorWidgetTest, TileChoosesItsFigureSizeByLength) {
    EXPECT_TRUE(Tile::usesLargeValue(QStringLiteral("123456789012")));
    EXPECT_FALSE(Tile::usesLargeValue(QStringLiteral("1234567890123")));
    // Length is counted in characters as a reader sees them. The family emoji is four emoji of two
    // UTF-16 units each plus three joiners, 11 units, so with " 12" the string is 14 units long
    // and would fail a plain size() check, yet it reads as 4 characters.
    EXPECT_TRUE(Tile::usesLargeValue(QStringLiteral("👩‍👩‍👧‍👦 12")));
    Tile tile(QStringLiteral("Ratings"), QStringLiteral("1,234"),
              Tile::Note{QStringLiteral("up 12 this week"), hueColor(Hue::success),
                         QStringLiteral("arrow.up")},
              false);
    // The spoken name joins label, value and note with commas; the note's icon adds nothing to it.
    EXPECT_EQ(tile.accessibleName(), "Ratings, 1,234, up 12 this week");

    // A value too wide for its tile shrinks to 0.7 of its size first, and only then is cut.
    struct Case {
        int width;
        bool shrunk, cut;
    };
    {
        Tile sized(QStringLiteral("Downloads"), QStringLiteral("12,345,678"), std::nullopt, false);
        auto* value = sized.findChild<FittingLabel*>(QStringLiteral("tileValue"));
        ASSERT_NE(value, nullptr);
        // Measures the uncut text at the full 20-pixel size, so the widths below adapt to whatever
        // font the machine has.
        const double full = QFontMetricsF(pixelFont(value->font(), 20, QFont::DemiBold))
                                .horizontalAdvance(value->fullText());
        const int room = 24;
        // For text 100 wide the tiles are 134, 104 and 74, leaving 110, 80 and 50 once the 24 is
        // taken off. The first fits at full size. The second fits after shrinking to about 0.8.
        // The third would need 0.5, below the floor of 0.7, so it shrinks and is cut as well.
        for (const Case& c : {Case{int(full) + 10 + room, false, false},
                              Case{int(full * 0.8) + room, true, false},
                              Case{int(full * 0.5) + room, true, true}}) {
            SCOPED_TRACE(c.width);
            sized.resize(c.width, sized.sizeHint().height());
            sized.show();
            QApplication::processEvents();
            EXPECT_EQ(value->font().pixelSize() < 20, c.shrunk);
            // 14 is 0.7 of 20, the smallest size allowed however narrow the tile.
            EXPECT_GE(value->font().pixelSize(), 14);
            // The label keeps the whole value in fullText() and shows text(), so the two differ
            // only when something was cut.
            EXPECT_EQ(value->text() != value->fullText(), c.cut) << value->text().toStdString();
        }
    }
}

// Assistive technology hears a tile as one element read by its name, and a section's title as
// a heading.
TEST(InspectorWidgetTest, TileSpeaksAsOneAndASectionTitleIsAHeading) {
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* tile = new Tile(QStringLiteral("Ratings"), QStringLiteral("1,234"),
                          Tile::Note{QStringLiteral("up 12"), hueColor(Hue::success),
                                     QStringLiteral("arrow.up")},
                          false, &page);
    auto* section = new InspectorSection(QStringLiteral("Top apps"), std::nullopt, nullptr, tile,
                                         &page);
    column->addWidget(section);
    page.show();
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(tile);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name), "Ratings, 1,234, up 12");
    // The labels inside the tile must be both invisible and nameless, or a screen reader would
    // read the figure a second time after the tile's own name.
    for (int i = 0; i < spoken->childCount(); ++i) {
        QAccessibleInterface* part = spoken->child(i);
        EXPECT_TRUE(part->state().invisible) << part->text(QAccessible::Name).toStdString();
        EXPECT_TRUE(part->text(QAccessible::Name).isEmpty());
    }
    // The loop checks only labels that have the heading role, so this flag is what makes a section
    // without a heading fail.
    bool heading = false;
    for (auto* label : section->findChildren<QLabel*>()) {
        QAccessibleInterface* title = QAccessible::queryAccessibleInterface(label);
        if (title->role() == QAccessible::Heading) {
            EXPECT_EQ(title->text(QAccessible::Name), "Top apps");
            heading = true;
        }
    }
    EXPECT_TRUE(heading);
}

// A missing explanation leaves the button out altogether, and a given one yields a single button
// named after the section's title, so that several on a page can be told apart.
TEST(InspectorWidgetTest, SectionShowsInfoOnlyWhenGiven) {
    InspectorSection plain(QStringLiteral("Top apps"), std::nullopt, nullptr,
                           new QLabel(QStringLiteral("content")));
    EXPECT_TRUE(plain.findChildren<InfoButton*>().isEmpty());
    InspectorSection explained(QStringLiteral("Fit"), QStringLiteral("How well it suits."),
                               nullptr, new QLabel(QStringLiteral("content")));
    const auto buttons = explained.findChildren<InfoButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->accessibleName(), "About Fit");
}

// A title that fits the row stays on one line: a heading measured a pixel short of the width
// its own text layout needs broke "Why it is a competitor" in a row four times its width.
TEST(InspectorWidgetTest, ATitleThatFitsItsRowStaysOnOneLine) {
    for (const QString& title :
         {QStringLiteral("Why it is a competitor"), QStringLiteral("Where it ranks against you"),
          QStringLiteral("What its users say"), QStringLiteral("On the App Store"),
          QStringLiteral("What's new in version 3.2"), QStringLiteral("Its title")}) {
        SCOPED_TRACE(title.toStdString());
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        column->addWidget(new InspectorSection(title, QStringLiteral("About it."), nullptr,
                                               new QLabel(QStringLiteral("content")), &page));
        // The row is far wider than the titles, so a title that breaks here was measured wrongly
        // and did not run out of room.
        page.resize(470, 200);
        page.show();
        QApplication::processEvents();
        QLabel* heading = nullptr;
        for (QLabel* label : page.findChildren<QLabel*>()) {
            const QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(label);
            // The heading is found by its accessible role, which tells it apart from the content
            // label.
            if (spoken != nullptr && spoken->role() == QAccessible::Heading) {
                heading = label;
            }
        }
        ASSERT_NE(heading, nullptr);
        // The heading must keep to its text's width and not stretch over the 470-pixel page;
        // stretched, it would have room to spare and the next check could not catch a short
        // measurement.
        EXPECT_LT(heading->width(), 300);
        // At the largest width Qt allows nothing has to wrap, so this is the height of one line. A
        // title broken in two would be about twice as tall.
        EXPECT_EQ(heading->height(), heading->heightForWidth(QWIDGETSIZE_MAX));
    }
}

TEST(InspectorWidgetTest, ToggleFollowsTheInspectorAndTheWindowWidth) {
    InspectorToggle toggle;
    bool asked = false;
    QObject::connect(&toggle, &InspectorToggle::toggled, [&asked](bool show) { asked = show; });
    // With no inspector width given yet, the toggle is only as wide as its button needs.
    EXPECT_EQ(toggle.width(), 44);
    toggle.setInspectorWidth(300);
    // The toggle stays 8 short of the inspector's width: 300 gives 292.
    EXPECT_EQ(toggle.width(), 292);
    EXPECT_EQ(toggle.button()->x(), 8);
    toggle.setShown(true);
    EXPECT_EQ(toggle.button()->toolTip(), "Hide the inspector (Ctrl+Alt+I)");
    EXPECT_EQ(toggle.button()->accessibleName(), "Hide Inspector");
    // Put back to hidden so that the click asks to show: the signal carries the state wanted, not
    // the present one.
    toggle.setShown(false);
    toggle.button()->click();
    EXPECT_TRUE(asked);
    // When the window is too narrow the button is disabled, and its tooltip gives the reason in
    // place of the action.
    toggle.setFits(false);
    EXPECT_FALSE(toggle.button()->isEnabled());
    EXPECT_EQ(toggle.button()->toolTip(), "Make the window wider to show the inspector");
}

TEST(InspectorWidgetTest, GalleryOfInspectorParts) {
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* tiles = new QWidget(&page);
    auto* tileColumn = new QVBoxLayout(tiles);
    // The inner column adds no margins of its own, so the section alone decides how far its
    // content is inset.
    tileColumn->setContentsMargins(0, 0, 0, 0);
    tileColumn->addWidget(new Tile(QStringLiteral("Ratings"), QStringLiteral("1,234"),
                                   Tile::Note{QStringLiteral("up 12 this week"),
                                              hueColor(Hue::success), QStringLiteral("arrow.up")},
                                   false, tiles));
    tileColumn->addWidget(new Tile(QStringLiteral("Price"), QStringLiteral("Free with in-app purchases"),
                                   std::nullopt, true, tiles));
    column->addWidget(new InspectorSection(QStringLiteral("Fit"),
                                           QStringLiteral("How well this search suits the app."),
                                           new PillButton(QStringLiteral("Edit"),
                                                          PillButton::Kind::secondary),
                                           tiles, &page));
    AppInfoRowContent content;
    content.position = 3;
    content.name = QStringLiteral("Tide Charts");
    content.detail = QStringLiteral("Navigation · ★ 4.5 · 1,234 ratings");
    content.badge = KindBadgeKind::yourKind;
    content.note = QStringLiteral("Follows 12 of your searches");
    content.storeURL = QUrl(QStringLiteral("https://apps.apple.com/us/app/id42"));
    auto* rows = new QWidget(&page);
    auto* rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->addWidget(new AppInfoRowView(content, rows));
    // Clears the optional position, note and link so that the second row is drawn without them,
    // next to one that has them all.
    content.position.reset();
    content.badge = KindBadgeKind::you;
    content.note.reset();
    content.storeURL.reset();
    rowColumn->addWidget(new AppInfoRowView(content, rows));
    column->addWidget(new InspectorSection(QStringLiteral("Apps"), std::nullopt, nullptr, rows,
                                           &page));
    auto* toggle = new InspectorToggle(&page);
    toggle->setInspectorWidth(200);
    toggle->setShown(true);
    column->addWidget(toggle);
    page.resize(340, page.sizeHint().height());
    EXPECT_EQ(test::pictureFaults(page).join(QLatin1Char('\n')).toStdString(), "");
    test::saveShots(page, QStringLiteral("inspector"));
}

} // namespace
} // namespace vantora
