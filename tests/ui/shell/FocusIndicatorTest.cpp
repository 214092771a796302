/*
 * Checks that keyboard focus can be seen and that Return, Enter and Space work on focused buttons.
 * The tests build a small window around a freshly made control, put focus on a tiny widget in
 * front of it and press Tab, so the control gets focus as it would from a keyboard. The visual
 * tests then take a settled picture with focus, move or clear the focus, take a second picture of
 * the same window and compare pixels by contrast ratio or expected colour. That order matters:
 * both pictures must come from one window on one ground, so that focus is what differs between
 * them. The last test counts clicks instead of looking at pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "ui/competitors/ReviewCard.h"
#include "ui/kit/GlassSegmented.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/PopUpButton.h"
#include "ui/kit/SearchField.h"
#include "ui/kit/TableTuner.h"
#include "ui/kit/WideButton.h"
#include "ui/domain/StorefrontPicker.h"
#include "ui/plan/StorefrontChip.h"
#include "ui/settings/DestructiveTextPill.h"
#include "ui/shell/SidebarSectionRow.h"
#include "ui/kit/SwitcherButton.h"
#include "ui/shell/UpdateAvailableButton.h"
#include "support/WaitUntil.h"
#include "support/ui/ContrastRatio.h"
#include "support/ui/WidgetShots.h"

namespace vantora {
namespace {

// A window of one ground colour holding one control, as a page or the sidebar holds it.
struct FocusHost {
    QWidget window;
    // Both pointers refer to children of the window, which deletes them with itself, so they must
    // not be used once the host is gone.
    QWidget* start = nullptr;
    QWidget* control = nullptr;

    // Calls make once, inside the constructor, with the window as parent. Callers rely on this: a
    // lambda that stores the new control in a captured variable has done so by the time the
    // constructor returns.
    FocusHost(bool dark, const QColor& ground, const std::function<QWidget*(QWidget*)>& make) {
        QPalette palette = dark ? test::darkPalette() : test::lightPalette();
        // The window paints the very colour that the tests later compare with, so a pixel of bare
        // window can be checked against the ground as it is.
        palette.setColor(QPalette::Window, ground);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(&window);
        // The margin leaves room to sample outside the control: the measurements look up to 3
        // pixels beyond its edge, well within these 12.
        layout->setContentsMargins(12, 12, 12, 12);
        // Where focus rests when the window opens, so the control is reached by Tab.
        start = new QWidget(&window);
        // Qt's tab chain follows the order in which widgets are made. This one is made before the
        // control, so a single Tab from here goes on to the control or to the first part of it
        // that takes Tab.
        start->setFocusPolicy(Qt::TabFocus);
        start->setFixedSize(1, 1);
        layout->addWidget(start);
        control = make(&window);
        layout->addWidget(control);
        layout->addStretch();
        window.show();
        // QApplication::focusWidget() reports a widget of the active window, so the window is made
        // active and the pending events are handled before a test sets focus or asks where it is.
        QApplication::setActiveWindow(&window);
        window.activateWindow();
        QApplication::processEvents();
    }

    // Saves the window light and dark for a person to look at, and gives it its ground again.
    void look(const QString& name, bool dark, const QColor& ground) {
        test::saveShots(window, name);
        // The palette is set anew after the shots because a test takes its second picture later.
        // On another ground, nearly every pixel would differ from the first picture and the focus
        // would no longer be what is measured.
        QPalette palette = dark ? test::darkPalette() : test::lightPalette();
        palette.setColor(QPalette::Window, ground);
        window.setPalette(palette);
    }

    // The window as it is drawn once nothing in it moves any more (a ring may fade in).
    QImage settledPicture() {
        // Grabs again and again until two pictures in a row are equal. The outcome of the wait is
        // not checked: if the window is still moving when the time is up, the last picture grabbed
        // is returned.
        QImage picture = window.grab().toImage();
        test::waitUntil(
            [&] {
                const QImage now = window.grab().toImage();
                const bool settled = now == picture;
                picture = now;
                return settled;
            },
            2000);
        // One fixed format without alpha lets pictures taken at different moments be compared
        // pixel by pixel.
        return picture.convertToFormat(QImage::Format_RGB32);
    }
};

// How far a focus ring stands out, at its weakest side: from what the same pixels show without
// focus, and from the ground round the control.
struct RingFigures {
    // Both figures start at 21, the ratio of black on white and the highest there is, so taking
    // the minimum over the sides replaces it with what was measured.
    double fromUnfocused = 21;
    double fromGround = 21;
};

// Looks across each of the four edges of the box through its middle, from a little outside to a
// little inside, for the pixel the focus changed most; the weakest side counts.
RingFigures measureRing(const QImage& focused, const QImage& unfocused, const QRect& box,
                        const QColor& ground) {
    // The box is in window coordinates and is used directly as picture coordinates, which fits a
    // picture with one pixel for each unit of the window.
    RingFigures figures;
    const QPoint middle = box.center();
    // Nine steps run from 3 pixels outside the edge to 5 inside it. With box.left() at 20 the
    // pixels are x = 17 to 25, and with box.right() at 99 they are x = 102 down to 94; QRect's
    // right and bottom are the last pixels inside.
    const struct {
        QPoint start;
        QPoint step;
    } sides[] = {{QPoint(box.left() - 3, middle.y()), QPoint(1, 0)},
                 {QPoint(box.right() + 3, middle.y()), QPoint(-1, 0)},
                 {QPoint(middle.x(), box.top() - 3), QPoint(0, 1)},
                 {QPoint(middle.x(), box.bottom() + 3), QPoint(0, -1)}};
    for (const auto& side : sides) {
        // 1 is the ratio of a colour with itself. A side on which focus changed nothing keeps it
        // and so pulls the final figure down to 1, which fails a 3:1 check.
        double fromUnfocused = 1;
        double fromGround = 1;
        for (int pixel = 0; pixel < 9; ++pixel) {
            const QPoint at = side.start + side.step * pixel;
            // A control close to the window's edge can have sample points outside the picture,
            // where there is no colour to read.
            if (!focused.rect().contains(at)) {
                continue;
            }
            const QColor now = focused.pixelColor(at);
            const QColor before = unfocused.pixelColor(at);
            // Pixels that focus left alone are passed over. Otherwise a control's own border or
            // fill, which may contrast strongly with the ground, would count as a ring in the
            // second figure.
            if (now == before) {
                continue;
            }
            // The two maxima are kept apart, so on one side they may come from different pixels.
            fromUnfocused = std::max(fromUnfocused, test::contrastRatio(now, before));
            fromGround = std::max(fromGround, test::contrastRatio(now, ground));
        }
        // The weakest side decides. Sides of 4.2, 3.5, 5.0 and 1 give 1, so a ring missing on one
        // side cannot hide behind three good ones.
        figures.fromUnfocused = std::min(figures.fromUnfocused, fromUnfocused);
        figures.fromGround = std::min(figures.fromGround, fromGround);
    }
    return figures;
}

// Serves both sidebar entries of the table below, so that the ring is measured on a plain row and
// on a chosen one of the same width.
QWidget* focusSidebarRow(QWidget* parent, bool selected) {
    auto* row = new SidebarSectionRow(QStringLiteral("Keywords"), QStringLiteral("key"),
                                      QStringLiteral("Ctrl+2"), parent);
    row->setSelected(selected);
    row->setFixedWidth(200);
    return row;
}

// Every kind of control that is not a text field, reached by Tab on each ground a control
// stands on in both schemes, draws a ring that stands out 3:1 from what is under it without
// focus and from the ground round it, on all four sides.
TEST(FocusIndicatorTest, EveryControlsRingStandsOutThreeToOneInBothSchemes) {
    // The entries hold functions rather than widgets because a new control is made for each ground
    // in each scheme. The name identifies a failure, the saved shots and the recorded figures.
    const struct {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
    } controls[] = {
        {"secondary pill",
         [](QWidget* p) { return new PillButton("Sign Out", PillButton::Kind::secondary, p); }},
        {"tinted pill",
         [](QWidget* p) { return new PillButton("Follow", PillButton::Kind::tinted, p); }},
        {"prominent pill",
         [](QWidget* p) { return new PillButton("Connect", PillButton::Kind::prominent, p); }},
        {"destructive pill",
         [](QWidget* p) { return new PillButton("Delete", PillButton::Kind::destructive, p); }},
        {"success pill",
         [](QWidget* p) { return new PillButton("Done", PillButton::Kind::success, p); }},
        {"destructive text pill",
         [](QWidget* p) { return new DestructiveTextPill("Disconnect", p); }},
        {"prominent wide button",
         [](QWidget* p) { return new WideButton("Continue", WideButton::Kind::prominent, p); }},
        {"secondary wide button",
         [](QWidget* p) { return new WideButton("Not Now", WideButton::Kind::secondary, p); }},
        {"outlined wide button",
         [](QWidget* p) { return new WideButton("Use a Key", WideButton::Kind::outlined, p); }},
        {"pop-up button",
         [](QWidget* p) {
             auto* button = new PopUpButton("Sort", p);
             button->addItem("Popularity", 0);
             button->addItem("Difficulty", 1);
             return button;
         }},
        {"segmented control",
         [](QWidget* p) {
             return new GlassSegmented({{0, "All", std::nullopt, {}, {}},
                                        {1, "Ranked", std::nullopt, {}, {}}},
                                       false, p);
         }},
        {"info button", [](QWidget* p) { return new InfoButton("What this means", {}, p); }},
        {"sidebar row", [](QWidget* p) { return focusSidebarRow(p, false); }},
        {"chosen sidebar row", [](QWidget* p) { return focusSidebarRow(p, true); }},
        {"switcher button",
         [](QWidget* p) {
             auto* button = new SwitcherButton(new QWidget, p);
             button->setFixedSize(200, 40);
             return button;
         }},
        {"storefront chip", [](QWidget* p) { return new StorefrontChip("us", p); }},
        {"update notice", [](QWidget* p) { return new UpdateAvailableButton("2.4.0", p); }},
        {"check box", [](QWidget* p) { return new QCheckBox("MCP server", p); }},
        {"review card",
         [](QWidget* p) {
             AppReview review;
             review.rating = 4;
             review.title = QStringLiteral("Does what it says");
             review.body = QStringLiteral("Counts everything I need.");
             auto* card = new ReviewCard(review, 3, p);
             card->setFixedSize(240, 110);
             return card;
         }},
    };
    for (const bool dark : {false, true}) {
        const QList<test::Ground> grounds = test::controlGrounds(dark);
        for (const auto& control : controls) {
            for (const auto& ground : grounds) {
                SCOPED_TRACE(std::string(control.name) + " on " + ground.name +
                             (dark ? " (dark)" : " (light)"));
                FocusHost host(dark, ground.colour, control.make);
                // Focus is set on the start widget and then moved by a Tab key press, so the
                // control receives it with the reason of keyboard travel and not that of a direct
                // setFocus call.
                host.start->setFocus(Qt::ActiveWindowFocusReason);
                QTest::keyClick(host.start, Qt::Key_Tab);
                QWidget* focused = QApplication::focusWidget();
                // An ASSERT leaves the whole test at once, so the controls still to come are not
                // tried. The EXPECT checks further down report a weak ring and let the loop go on.
                ASSERT_NE(focused, nullptr);
                // A control made of several widgets may hand focus to a part inside it. The box is
                // then that of the focused part, not of the whole control.
                ASSERT_TRUE(focused == host.control || host.control->isAncestorOf(focused));
                QRect box(focused->mapTo(&host.window, QPoint(0, 0)), focused->size());
                if (auto* box_ = qobject_cast<QCheckBox*>(focused)) {
                    // The ring goes round the box, not the title beside it.
                    QStyleOptionButton option;
                    option.initFrom(box_);
                    // The style answers in the check box's own coordinates, hence the shift. An
                    // indicator at (0, 2) in a check box at (25, 12) of the window ends up at (25,
                    // 14).
                    box = box_->style()
                              ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box_)
                              .translated(box.topLeft());
                }
                const QImage withFocus = host.settledPicture();
                // One ground in the light scheme is enough for the shots, as look() saves both
                // schemes by itself.
                if (!dark && std::string(ground.name) == "canvas") {
                    host.look(QStringLiteral("focus-ring-") +
                                  QString::fromLatin1(control.name).replace(' ', '-'),
                              dark, ground.colour);
                }
                // Clearing acts on the widget that holds focus. Called on the outer control it
                // would do nothing when a part inside has the focus.
                focused->clearFocus();
                const QImage withoutFocus = host.settledPicture();
                const RingFigures figures =
                    measureRing(withFocus, withoutFocus, box, ground.colour);
                EXPECT_GE(figures.fromUnfocused, 3.0);
                EXPECT_GE(figures.fromGround, 3.0);
                ::testing::Test::RecordProperty(
                    std::string(control.name) + " " + ground.name + (dark ? " dark" : " light"),
                    QStringLiteral("%1 from unfocused, %2 from ground")
                        .arg(figures.fromUnfocused, 0, 'f', 2)
                        .arg(figures.fromGround, 0, 'f', 2)
                        .toStdString());
            }
        }
    }
}

// A link shows focus by an underline rather than a ring round it; the underline stands out 3:1
// from the same pixels without focus, on every ground in both schemes.
TEST(FocusIndicatorTest, ALinksFocusStandsOutThreeToOneInBothSchemes) {
    const struct {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
    } links[] = {
        {"back link",
         [](QWidget* p) {
             auto* link = new LinkButton("Back", hueColor(Hue::accent), p);
             link->setLeadingSymbol("chevron.left");
             return link;
         }},
        {"quiet link", [](QWidget* p) { return new LinkButton("Not Now", Palette::textSecondary(), p); }},
        {"small link", [](QWidget* p) { return new LinkButton("Use Another Key", p, 13, QFont::Medium); }},
    };
    for (const bool dark : {false, true}) {
        for (const auto& link : links) {
            for (const auto& ground : test::controlGrounds(dark)) {
                SCOPED_TRACE(std::string(link.name) + " on " + ground.name +
                             (dark ? " (dark)" : " (light)"));
                FocusHost host(dark, ground.colour, link.make);
                host.start->setFocus(Qt::ActiveWindowFocusReason);
                QTest::keyClick(host.start, Qt::Key_Tab);
                // Stricter than for the ringed controls: the link itself must hold focus, not a
                // part of it.
                ASSERT_EQ(QApplication::focusWidget(), host.control);
                const QImage withFocus = host.settledPicture();
                if (!dark && std::string(ground.name) == "canvas") {
                    host.look(QStringLiteral("focus-") +
                                  QString::fromLatin1(link.name).replace(' ', '-'),
                              dark, ground.colour);
                }
                host.control->clearFocus();
                const QImage withoutFocus = host.settledPicture();
                // The loops below read both pictures at the same x and y, with bounds taken from
                // the first.
                ASSERT_EQ(withFocus.size(), withoutFocus.size());
                // The whole window is searched, since focus is what differs between the pictures,
                // so no position for the underline is needed. The strongest pixel decides: one
                // that reaches 3:1 is enough.
                double strongest = 1;
                for (int y = 0; y < withFocus.height(); ++y) {
                    for (int x = 0; x < withFocus.width(); ++x) {
                        strongest = std::max(strongest,
                                             test::contrastRatio(withFocus.pixelColor(x, y),
                                                                 withoutFocus.pixelColor(x, y)));
                    }
                }
                EXPECT_GE(strongest, 3.0);
            }
        }
    }
}

// A search field shows focus as a focused input box does: a halo in the ring colour, three
// pixels deep, round the whole box, on every ground in both schemes; nothing round it without.
TEST(FocusIndicatorTest, ASearchFieldShowsTheInputHaloRoundItsBox) {
    for (const bool dark : {false, true}) {
        for (const auto& ground : test::controlGrounds(dark)) {
            SCOPED_TRACE(std::string(ground.name) + (dark ? " (dark)" : " (light)"));
            SearchField* field = nullptr;
            FocusHost host(dark, ground.colour, [&](QWidget* parent) {
                field = new SearchField(QStringLiteral("Filter searches"), 200, parent);
                return field;
            });
            host.start->setFocus(Qt::ActiveWindowFocusReason);
            QTest::keyClick(host.start, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), field);
            const QImage withFocus = host.settledPicture();
            if (!dark && std::string(ground.name) == "canvas") {
                host.look(QStringLiteral("focus-search-field"), dark, ground.colour);
            }
            field->clearFocus();
            const QImage withoutFocus = host.settledPicture();
            // The box is the field without its contents margins, moved into window coordinates.
            // The halo is looked for just outside this box.
            const QRect box = field->contentsRect().translated(field->mapTo(&host.window, QPoint(0, 0)));
            const QColor ring = Palette::focusRing().resolve(dark);
            const double alpha = ring.alphaF();
            // Plain alpha blending of one channel over what lies under it. A ring channel of 100
            // at alpha 0.4 over 250 gives 40 + 150 = 190.
            const auto blended = [&](int channel, int under) {
                return int(std::lround(channel * alpha + under * (1 - alpha)));
            };
            const QPoint middle = box.center();
            // Two pixels out is the middle of a halo three deep, away from its inner and outer
            // edges, where smoothing could mix in other colours.
            for (const QPoint& outside :
                 {QPoint(box.left() - 2, middle.y()), QPoint(box.right() + 2, middle.y()),
                  QPoint(middle.x(), box.top() - 2), QPoint(middle.x(), box.bottom() + 2)}) {
                SCOPED_TRACE(QStringLiteral("at %1,%2").arg(outside.x()).arg(outside.y()).toStdString());
                const QColor under = withoutFocus.pixelColor(outside);
                // Without focus the pixel must be exactly the ground, which shows that no trace of
                // the halo stays behind.
                EXPECT_EQ(under.rgb(), ground.colour.rgb());
                const QColor shown = withFocus.pixelColor(outside);
                // A difference of up to 3 per channel is let through, which covers rounding when a
                // translucent colour is painted.
                EXPECT_NEAR(shown.red(), blended(ring.red(), under.red()), 3);
                EXPECT_NEAR(shown.green(), blended(ring.green(), under.green()), 3);
                EXPECT_NEAR(shown.blue(), blended(ring.blue(), under.blue()), 3);
            }
        }
    }
}

// A table reached by Tab outlines its current row, 3:1 from the row without it; the arrows move
// the outline with the current row, and it goes when focus leaves the table.
TEST(FocusIndicatorTest, ATableReachedByTabOutlinesItsCurrentRow) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // Declared before the host so that it is destroyed after it: the table never outlives the
        // model it shows. The model owns the items given to it.
        QStandardItemModel model(6, 3);
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 3; ++column) {
                model.setItem(row, column, new QStandardItem(QStringLiteral("search %1").arg(row)));
            }
        }
        QTableView* table = nullptr;
        PillButton* before = nullptr;
        const QColor ground = Palette::surface().resolve(dark);
        FocusHost host(dark, ground, [&](QWidget* parent) {
            auto* box = new QWidget(parent);
            auto* layout = new QVBoxLayout(box);
            // Made before the table, so Tab reaches it first. It later serves as the place focus
            // goes when it leaves the table.
            before = new PillButton("Judge", PillButton::Kind::secondary, box);
            layout->addWidget(before);
            table = new QTableView(box);
            table->setModel(&model);
            TableTuner{28, false, false}.apply(*table);
            table->setSelectionBehavior(QAbstractItemView::SelectRows);
            table->setMinimumSize(360, 220);
            layout->addWidget(table);
            return box;
        });
        host.start->setFocus(Qt::ActiveWindowFocusReason);
        QTest::keyClick(host.start, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), before);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), table);
        // No current row has been set here; arriving by Tab must give the table one. The Down key
        // press below then has to land on row 1, which means that this one was row 0.
        ASSERT_TRUE(table->currentIndex().isValid());
        // Row positions count from the top of the viewport, below the header, so they are mapped
        // from the viewport and not from the table. The box is as wide as the viewport, whatever
        // the columns add up to.
        const auto rowBox = [&](int row) {
            return QRect(table->viewport()->mapTo(&host.window,
                                                  QPoint(0, table->rowViewportPosition(row))),
                         QSize(table->viewport()->width(), table->rowHeight(row)));
        };
        const QImage first = host.settledPicture();
        if (!dark) {
            host.look(QStringLiteral("focus-table-current-row"), dark, ground);
        }
        QTest::keyClick(table, Qt::Key_Down);
        ASSERT_EQ(table->currentIndex().row(), 1);
        const QImage second = host.settledPicture();
        // The outline left row 0 for row 1.
        const RingFigures onSecond = measureRing(second, first, rowBox(1), ground);
        EXPECT_GE(onSecond.fromUnfocused, 3.0);
        const RingFigures leftFirst = measureRing(first, second, rowBox(0), ground);
        EXPECT_GE(leftFirst.fromUnfocused, 3.0);
        // Focus elsewhere: no outline.
        before->setFocus(Qt::BacktabFocusReason);
        const QImage away = host.settledPicture();
        // Row 1 with focus in the table is compared with the same row after focus went back to the
        // button. A strong change on all four sides means that the outline has gone.
        const RingFigures gone = measureRing(second, away, rowBox(1), ground);
        EXPECT_GE(gone.fromUnfocused, 3.0);
        ::testing::Test::RecordProperty(std::string("table row ") + (dark ? "dark" : "light"),
                                        QString::number(onSecond.fromUnfocused, 'f', 2)
                                            .toStdString());
    }
}

// Return and Enter press the focused button as Space does, once per press; with a modifier
// they are left to the window's shortcuts. The stock buttons a page shows take them too.
TEST(FocusIndicatorTest, ReturnAndSpacePressTheFocusedButton) {
    const struct {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
    } buttons[] = {
        {"pill", [](QWidget* p) { return new PillButton("Sign Out", PillButton::Kind::secondary, p); }},
        {"destructive text pill", [](QWidget* p) { return new DestructiveTextPill("Disconnect", p); }},
        {"wide button",
         [](QWidget* p) { return new WideButton("Continue", WideButton::Kind::prominent, p); }},
        {"link button", [](QWidget* p) { return new LinkButton("Not Now", Palette::accent(), p); }},
        {"update notice", [](QWidget* p) { return new UpdateAvailableButton("2.4.0", p); }},
        {"storefront chip", [](QWidget* p) { return new StorefrontChip("us", p); }},
        {"storefront picker", [](QWidget* p) { return new StorefrontPicker("us", false, p); }},
        {"compact storefront picker",
         [](QWidget* p) { return new StorefrontPicker("us", true, p); }},
        {"segment",
         [](QWidget* p) {
             return new GlassSegmented({{0, "All", std::nullopt, {}, {}},
                                        {1, "Ranked", std::nullopt, {}, {}}},
                                       false, p);
         }},
        {"flat push button",
         [](QWidget* p) {
             auto* button = new QPushButton("Show All 12", p);
             button->setFlat(true);
             return button;
         }},
        {"tool button",
         [](QWidget* p) {
             auto* button = new QToolButton(p);
             button->setText("…");
             button->setAutoRaise(true);
             button->setFocusPolicy(Qt::StrongFocus);
             return button;
         }},
    };
    // One scheme and one ground are enough here, since keys and clicks are tested and not colours.
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.name);
        QWidget* control = nullptr;
        FocusHost host(false, Palette::canvas().light(), [&](QWidget* parent) {
            control = button.make(parent);
            return control;
        });
        host.start->setFocus(Qt::ActiveWindowFocusReason);
        QTest::keyClick(host.start, Qt::Key_Tab);
        // The cast gives null both when nothing has focus and when the focused widget is no
        // button. For a control made of parts, this is the button inside it that Tab reached.
        auto* made = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        ASSERT_NE(made, nullptr);
        ASSERT_TRUE(made == control || control->isAncestorOf(made));
        // The spy counts from here on, so the expected figures add up over the presses: 1, 2, 3
        // and then still 3.
        QSignalSpy clicks(made, &QAbstractButton::clicked);
        QTest::keyClick(made, Qt::Key_Return);
        EXPECT_EQ(clicks.count(), 1);
        // The Enter key of the number pad carries the keypad modifier. It must press the button
        // all the same and not be taken for a shortcut's modifier.
        QTest::keyClick(made, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(clicks.count(), 2);
        // keyClick sends both press and release, which Space needs: a Qt button clicks when Space
        // is let go.
        QTest::keyClick(made, Qt::Key_Space);
        EXPECT_EQ(clicks.count(), 3);
        // With Ctrl held the count must stay at 3, as the button leaves this key press alone.
        QTest::keyClick(made, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(clicks.count(), 3);
    }
}

} // namespace
} // namespace vantora
