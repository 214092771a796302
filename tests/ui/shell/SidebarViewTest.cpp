/*
 * Drives a real sidebar with clicks, keys, pointer and drag events and store changes, then reads
 * the outcome from its child widgets and from the WindowModel. ShellFixture supplies the services
 * and the store in memory; the model holds the chosen app, section and mode, so a click on a row
 * goes to the model and comes back as that row's selection. Rows are looked up by their title each
 * time a helper is called. Two tests build lone rows without any services, to time the hover fill
 * and the shortcut hint. Animations are waited for before their final levels are compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QAccessible>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QDragEnterEvent>
#include <QEventLoop>
#include <QMimeData>
#include <QKeyEvent>
#include <QVariantAnimation>

#include "app/WindowModel.h"
#include "platform/MotionPreference.h"
#include "support/WaitUntil.h"
#include "ui/kit/Hue.h"
#include "ui/kit/Motion.h"
#include "ui/settings/FeedbackLink.h"
#include "ui/settings/LinkDropHighlight.h"
#include "ui/shell/AppSwitcher.h"
#include "ui/shell/ExploreSwitcher.h"
#include "ui/domain/ExploreTile.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/SidebarSectionRow.h"
#include "ui/shell/SidebarView.h"
#include "ui/kit/SwitcherButton.h"
#include "support/ui/Child.h"
#include "support/ui/DropOffer.h"
#include "support/ui/WidgetShots.h"
#include "ShellFixture.h"

namespace vantora {
namespace {

using test::ShellFixture;

// The sidebar's row with the title, as a reader of the sidebar finds it; null without one.
SidebarSectionRow* rowNamed(const SidebarView& sidebar, const QString& title) {
    // The search goes through all descendants, so a row is found however deeply it is nested. With
    // two rows of the same title the first found wins.
    for (SidebarSectionRow* row : sidebar.findChildren<SidebarSectionRow*>()) {
        if (row->text() == title) {
            return row;
        }
    }
    return nullptr;
}

// Goes by the tab's title, so a tab without a row gives null. Callers that expect a row use the
// pointer unchecked.
SidebarSectionRow* sectionRow(const SidebarView& sidebar, RunTab tab) {
    return rowNamed(sidebar, runTabTitle(tab));
}

// Keeps the order of listedRunTabs(). A listed tab without a row would put a null in the list,
// which the loops over it would dereference.
QList<SidebarSectionRow*> sectionRows(const SidebarView& sidebar) {
    QList<SidebarSectionRow*> rows;
    for (const RunTab tab : listedRunTabs()) {
        rows.append(sectionRow(sidebar, tab));
    }
    return rows;
}

// Found by object name, which the sidebar must keep for these tests; the callers do not check for
// null.
QWidget* emptyState(const SidebarView& sidebar) {
    return sidebar.findChild<QWidget*>(QStringLiteral("sidebarEmptyState"));
}

// The section rows exist even without an app and are merely hidden, which is why the loop can ask
// each one for its visibility.
TEST(SidebarViewTest, WithoutAppsItOffersTheEmptyStateAndTheTwoModes) {
    // Locals go in reverse order, so the sidebar is destroyed before the model and the services it
    // was built from. The other tests with a fixture keep this order too.
    ShellFixture fixture;
    WindowModel model;
    SidebarView sidebar({*fixture.services, model, ScreenFactory::parts()});
    sidebar.resize(236, 640);
    sidebar.show();
    EXPECT_TRUE(emptyState(sidebar)->isVisible());
    EXPECT_FALSE(test::child<AppSwitcher>(sidebar)->isVisible());
    for (SidebarSectionRow* row : sectionRows(sidebar)) {
        EXPECT_FALSE(row->isVisible());
    }
    EXPECT_TRUE(rowNamed(sidebar, QStringLiteral("Explore"))->isVisible());
    EXPECT_TRUE(rowNamed(sidebar, QStringLiteral("Watch"))->isVisible());
    // Null rather than hidden: no row carries the title of the Revenue tab at all.
    EXPECT_EQ(sectionRow(sidebar, RunTab::Revenue), nullptr);
    test::saveShots(sidebar, QStringLiteral("shell-sidebar-empty"));

    // Adding the first app brings the switcher and the sections at the store's next turn.
    fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen"));
    // Calling reload() directly applies the new app at once, so the checks below need no wait. The
    // test of the store's changes leaves this call out and waits instead.
    sidebar.reload();
    EXPECT_FALSE(emptyState(sidebar)->isVisible());
    EXPECT_TRUE(test::child<AppSwitcher>(sidebar)->isVisible());
}

TEST(SidebarViewTest, RowsFollowTheWindowsAppSectionAndMode) {
    ShellFixture fixture;
    const auto app = fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen"));
    WindowModel model;
    SidebarView sidebar({*fixture.services, model, ScreenFactory::parts()});
    sidebar.show();
    // No app chosen: every section is shown disabled and none selected.
    for (SidebarSectionRow* row : sectionRows(sidebar)) {
        EXPECT_TRUE(row->isVisible());
        EXPECT_FALSE(row->isEnabled());
        EXPECT_FALSE(row->isSelected());
    }
    EXPECT_EQ(test::child<AppSwitcher>(sidebar)->button()->name(), QStringLiteral("Choose an app"));
    EXPECT_TRUE(test::child<AppSwitcher>(sidebar)->button()->isPlaceholder());

    // The rows were disabled until now, and a disabled Qt button ignores click(), so an app has to
    // be open before a section can be chosen.
    model.open(app);
    sectionRow(sidebar, RunTab::Rankings)->click();
    EXPECT_EQ(model.section(), RunTab::Rankings);
    EXPECT_TRUE(sectionRow(sidebar, RunTab::Rankings)->isSelected());
    // Watch is a mode beside the sections: turning it on takes the selection from the section's
    // row, and choosing a section further down turns it off again.
    rowNamed(sidebar, QStringLiteral("Watch"))->click();
    EXPECT_TRUE(model.watching());
    EXPECT_FALSE(sectionRow(sidebar, RunTab::Rankings)->isSelected());
    EXPECT_TRUE(rowNamed(sidebar, QStringLiteral("Watch"))->isSelected());
    EXPECT_FALSE(rowNamed(sidebar, QStringLiteral("Explore"))->isSelected());
    sectionRow(sidebar, RunTab::Plan)->click();
    EXPECT_FALSE(model.watching());
    EXPECT_TRUE(sectionRow(sidebar, RunTab::Plan)->isSelected());
    EXPECT_EQ(sectionRow(sidebar, RunTab::Plan)->accessibleDescription(),
              QStringLiteral("Shortcut Ctrl+1"));

    // The pill slides from Plan to Explore, drawn by the sidebar until it arrives.
    auto* motion = sidebar.findChild<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly);
    // Only direct children were searched, because the rows below the sidebar own animations of the
    // same type and a deeper search could return one of those.
    ASSERT_TRUE(motion);
    QEventLoop arrival;
    // Connected before the click that starts the slide, so its end cannot be missed.
    QObject::connect(motion, &QVariantAnimation::finished, &arrival, &QEventLoop::quit);
    rowNamed(sidebar, QStringLiteral("Explore"))->click();
    // This has to stop the test on failure: if the slide were not running, nothing would quit the
    // loop and exec() would never return.
    ASSERT_EQ(motion->state(), QAbstractAnimation::Running);
    arrival.exec();
    EXPECT_TRUE(rowNamed(sidebar, QStringLiteral("Explore"))->isSelected());
    EXPECT_FALSE(sectionRow(sidebar, RunTab::Plan)->isSelected());
}

// Apps and explorations joining the store or renamed reach the switchers at the next turn.
TEST(SidebarViewTest, TheSwitchersFollowTheAppsAndExplorationsOfTheStore) {
    ShellFixture fixture;
    WindowModel model;
    SidebarView sidebar({*fixture.services, model, ScreenFactory::parts()});
    sidebar.show();
    // The sidebar was built over an empty store and reload() is not called here, so the switcher
    // can appear only if the sidebar notices the insertion itself.
    const auto app = fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen"));
    ASSERT_TRUE(test::waitUntil([&] { return test::child<AppSwitcher>(sidebar)->isVisible(); }));
    EXPECT_FALSE(emptyState(sidebar)->isVisible());
    model.open(app);
    // The name changes on the object alone, with no save after it, and the switcher still has to
    // follow.
    app->setName(QStringLiteral("Tally"));
    ASSERT_TRUE(test::waitUntil(
        [&] { return test::child<AppSwitcher>(sidebar)->button()->name() == QStringLiteral("Tally"); }));

    const auto exploration = fixture.addExploration(QStringLiteral("Sleep"), QStringLiteral("us"));
    // The exploration is opened by its id, yet the switcher must show a later change of its name.
    model.openExploration(exploration->id());
    exploration->setName(QStringLiteral("Rain"));
    ASSERT_TRUE(test::waitUntil(
        [&] { return test::child<ExploreSwitcher>(sidebar)->button()->name() == QStringLiteral("Rain"); }));

    // Removing the only app brings the empty state back even though that app was opened in the
    // model. The pointer held here keeps the object alive after it has left the store.
    fixture.context().remove(app);
    ASSERT_TRUE(test::waitUntil([&] { return emptyState(sidebar)->isVisible(); }));
}

// From the keyboard a row opens with Return or Enter as well as Space.
TEST(SidebarViewTest, ReturnOpensTheFocusedRow) {
    ShellFixture fixture;
    const auto app = fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen"));
    WindowModel model;
    model.open(app);
    SidebarView sidebar({*fixture.services, model, ScreenFactory::parts()});
    sidebar.show();
    // The order matters: Watch stands between two sections, so the last case also shows that a
    // section opened by key ends the mode. The row pointers are taken once, so the rows must
    // outlive the changes of selection.
    const struct {
        SidebarSectionRow* row;
        Qt::Key key;
    } cases[] = {{sectionRow(sidebar, RunTab::Rankings), Qt::Key_Return},
                 {rowNamed(sidebar, QStringLiteral("Watch")), Qt::Key_Enter},
                 {sectionRow(sidebar, RunTab::Plan), Qt::Key_Return}};
    for (const auto& c : cases) {
        c.row->setFocus(Qt::TabFocusReason);
        // Sent straight to the row, so the press arrives whether or not the test's window is the
        // active one.
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QCoreApplication::sendEvent(c.row, &press);
        // A Qt widget that has no use for a key ignores the event, which would clear this flag and
        // pass the press on to the parent.
        EXPECT_TRUE(press.isAccepted());
        EXPECT_TRUE(c.row->isSelected()) << c.row->text().toStdString();
    }
    EXPECT_EQ(model.section(), RunTab::Plan);
    EXPECT_FALSE(model.watching());
}

// Takes a lone row through one enter and one leave, with full and with reduced motion. The level
// runs 0 to 1 and back to 0 either way; the expected duration comes from Motion::forHover().
TEST(SidebarViewTest, TheHoverFillFadesWithThePointerUnderEitherMotion) {
    for (const bool reduced : {false, true}) {
        // Declared before the row, which is given its address, so that it outlives the row.
        MotionPreference preference(reduced);
        SidebarSectionRow row(QStringLiteral("Plan"), QStringLiteral("list.bullet"),
                              QStringLiteral("Ctrl+1"));
        row.setMotionPreference(&preference);
        row.resize(220, 30);
        row.show();
        // Without a name the search returns the first animation it meets, so the one for the fill
        // must be found before the row's "hintFade".
        auto* fill = row.findChild<QVariantAnimation*>();
        ASSERT_TRUE(fill);
        // One loop serves both waits, since exec() may be entered again after quit(). It is
        // connected before the pointer enters, and each wait relies on the fill still running when
        // exec() starts.
        QEventLoop settled;
        QObject::connect(fill, &QVariantAnimation::finished, &settled, &QEventLoop::quit);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&row, &enter);
        EXPECT_LT(row.hoverLevel(), 1.0) << "the fill grows in";
        EXPECT_EQ(fill->duration(), Motion::forHover(reduced).durationMs());
        settled.exec();
        EXPECT_EQ(row.hoverLevel(), 1.0);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&row, &leave);
        settled.exec();
        EXPECT_EQ(row.hoverLevel(), 0.0);
    }
}

// The shortcut shows only after the pointer rests, fades in and out, and never on a row that is
// selected, busy or without a shortcut; a disabled row still tells it.
TEST(SidebarViewTest, TheShortcutHintWaitsForTheRestingPointerAndFades) {
    // The first five fields after the name set up a row and its pointer; hint is whether the
    // shortcut must be showing once the delay has passed.
    struct Case {
        const char* name;
        QString shortcut;
        bool selected;
        bool busy;
        bool disabled;
        bool leavesAtOnce;
        bool hint;
    };
    // Each case after the first changes one thing from the first, so a wrong result points to its
    // cause.
    const Case cases[] = {
        {"resting", QStringLiteral("Ctrl+2"), false, false, false, false, true},
        {"no shortcut", QString(), false, false, false, false, false},
        {"selected", QStringLiteral("Ctrl+2"), true, false, false, false, false},
        {"busy", QStringLiteral("Ctrl+2"), false, true, false, false, false},
        {"disabled", QStringLiteral("Ctrl+2"), false, false, true, false, true},
        {"left before the delay", QStringLiteral("Ctrl+2"), false, false, false, true, false},
    };
    // Held by pointer because widgets cannot be copied or moved. All the rows are kept until the
    // end, so their delays run side by side and one wait covers them.
    std::vector<std::unique_ptr<SidebarSectionRow>> rows;
    for (const Case& c : cases) {
        auto row = std::make_unique<SidebarSectionRow>(QStringLiteral("Keywords"),
                                                       QStringLiteral("key"), c.shortcut);
        row->setSelected(c.selected);
        row->setBusy(c.busy);
        row->setEnabled(!c.disabled);
        // Not shown: the pointer of the test's screen would come and go over rows on screen.
        row->resize(220, 30);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(row.get(), &enter);
        if (c.leavesAtOnce) {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(row.get(), &leave);
        }
        EXPECT_FALSE(row->showsHint()) << c.name << ": not before the pointer has rested";
        rows.push_back(std::move(row));
    }
    // The first row's delay ends first; by then every other's has ended too.
    ASSERT_TRUE(test::waitUntil([&] { return rows.front()->hintLevel() == 1.0; }));
    // Rows were added in the order of the cases, so one index serves both lists.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->showsHint(), cases[i].hint) << cases[i].name;
        // The spoken description depends on the shortcut alone: selected and busy rows still have
        // it, though they never show the hint.
        EXPECT_EQ(rows[i]->accessibleDescription(),
                  cases[i].shortcut.isEmpty() ? QString() : QStringLiteral("Shortcut Ctrl+2"))
            << cases[i].name;
    }
    test::saveShots(*rows.front(), QStringLiteral("shell-sidebar-row-hint"));

    // Leaving hides the hint at once and fades it out over the short ease.
    SidebarSectionRow& row = *rows.front();
    // Looked up by name, as the row also owns the animation of its hover fill.
    auto* fade = row.findChild<QVariantAnimation*>(QStringLiteral("hintFade"));
    ASSERT_NE(fade, nullptr);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&row, &leave);
    EXPECT_FALSE(row.showsHint());
    // The leave event was handled synchronously and no event loop has run since, so the level is
    // read at the very start of the fade.
    EXPECT_GT(row.hintLevel(), 0.0) << "the hint fades rather than vanishing";
    EXPECT_EQ(fade->duration(), Motion::reduced().durationMs());
    ASSERT_TRUE(test::waitUntil([&] { return row.hintLevel() == 0.0; }));
}

// A reader of the screen hears which section row is the current one, and nothing of the tile.
TEST(SidebarViewTest, TheSelectedRowIsSpokenAsSelectedAndTheExploreTileIsSilent) {
    SidebarSectionRow row(QStringLiteral("Plan"), QStringLiteral("list.bullet"),
                          QStringLiteral("Ctrl+1"));
    row.show();
    // Qt owns the interface it returns, so it is not deleted here.
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(&row);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->role(), QAccessible::Button);
    EXPECT_EQ(told->text(QAccessible::Name), QStringLiteral("Plan"));
    EXPECT_EQ(told->text(QAccessible::Description), QStringLiteral("Shortcut Ctrl+1"));
    EXPECT_FALSE(told->state().selected);
    row.setSelected(true);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&row)->state().selected);
    row.setSelected(false);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(&row)->state().selected);

    // The tile is really shown, yet it has to report itself as invisible with no role, which keeps
    // screen readers from announcing it.
    ExploreTile tile(32);
    tile.show();
    QAccessibleInterface* tileTold = QAccessible::queryAccessibleInterface(&tile);
    ASSERT_NE(tileTold, nullptr);
    EXPECT_EQ(tileTold->role(), QAccessible::NoRole);
    EXPECT_TRUE(tileTold->state().invisible);
}

// Calls the sidebar's handling of links without a drag. The result tells whether a link was taken,
// and the model must stay untouched when none was.
TEST(SidebarViewTest, ADroppedAppStoreLinkOpensAddAppWithIt) {
    ShellFixture fixture;
    WindowModel model;
    SidebarView sidebar({*fixture.services, model, ScreenFactory::parts()});
    sidebar.show();
    const auto drop = [&sidebar](const QList<QUrl>& urls) {
        return sidebar.acceptDroppedLinks(urls);
    };
    // The store's host name appears here only in a file path, so a link must be judged by more
    // than the text it contains.
    EXPECT_FALSE(drop({QUrl(QStringLiteral("file:///home/me/apps.apple.com"))}));
    EXPECT_FALSE(model.showAddApp());
    // The first link does not fit and the second does: the list is searched beyond the first
    // entry, and the one that fits becomes the pending link.
    EXPECT_TRUE(drop({QUrl(QStringLiteral("https://example.com/")),
                      QUrl(QStringLiteral("https://apps.apple.com/us/app/lumen/id55"))}));
    EXPECT_TRUE(model.showAddApp());
    EXPECT_EQ(model.addAppSource(), AddAppSource::Link);
    EXPECT_EQ(model.pendingLink(), QStringLiteral("https://apps.apple.com/us/app/lumen/id55"));
}

// A link dropped on the sidebar is taken as a copy, never as the move a source may propose; a
// source that allows only a move is refused and opens nothing.
TEST(SidebarViewTest, ADroppedLinkIsTakenAsACopyAndNeverAsAMove) {
    ShellFixture fixture;
    const QList<QUrl> link{QUrl(QStringLiteral("https://apps.apple.com/us/app/lumen/id55"))};
    for (const bool copyAllowed : {true, false}) {
        SCOPED_TRACE(copyAllowed);
        // A new model and sidebar for each pass, so an Add App opened by the first pass cannot
        // show up in the second.
        WindowModel model;
        SidebarView sidebar({*fixture.services, model, ScreenFactory::parts()});
        sidebar.resize(236, 640);
        const test::DropTaken drop = test::offerDrop(
            sidebar, link, copyAllowed ? Qt::CopyAction | Qt::MoveAction : Qt::MoveAction);
        // The premise of the test: only when the source proposes a move does taking a copy show
        // that the sidebar chose the action itself.
        ASSERT_EQ(drop.proposed, Qt::MoveAction);
        EXPECT_EQ(drop.enterAccepted, copyAllowed);
        EXPECT_EQ(drop.dropAccepted, copyAllowed);
        EXPECT_EQ(model.showAddApp(), copyAllowed);
        // A refused drop has no action worth comparing, so the actions are checked only where a
        // copy was allowed.
        if (copyAllowed) {
            EXPECT_EQ(drop.enterAction, Qt::CopyAction);
            EXPECT_EQ(drop.dropAction, Qt::CopyAction);
        }
    }
}

TEST(SidebarViewTest, DraggedLinksLightTheSidebarWithTheDropBadge) {
    ShellFixture fixture;
    WindowModel model;
    SidebarView sidebar({*fixture.services, model, ScreenFactory::parts()});
    sidebar.resize(236, 640);
    sidebar.show();
    LinkDropHighlight* highlight = sidebar.dropHighlight();
    ASSERT_NE(highlight, nullptr);
    EXPECT_FALSE(highlight->isVisible());

    // The drag event keeps only a pointer to this data, so it must live as long as the event.
    QMimeData links;
    links.setUrls({QUrl(QStringLiteral("https://apps.apple.com/us/app/lumen/id55"))});
    QDragEnterEvent enter(QPoint(100, 300), Qt::CopyAction, &links, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(&sidebar, &enter);
    EXPECT_TRUE(enter.isAccepted());
    ASSERT_TRUE(highlight->isVisible());
    // Over everything in the sidebar, 4 pixels in from each edge, letting the drag through.
    EXPECT_EQ(highlight->geometry(), sidebar.rect().adjusted(4, 4, -4, -4));
    EXPECT_TRUE(highlight->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(highlight->badgeText(), "Drop to add this app");
    EXPECT_EQ(highlight->accessibleName(), "Drop to add this app");
    // In the highlight's own coordinates. For a sidebar 640 high the highlight is 632 high, so the
    // badge may end at 632 - 64 + 0.5 = 568.5 at the lowest, which is 572.5 in the sidebar.
    const QRectF badge = highlight->badgeRect();
    // Lifted at least 64 from the bottom, and above the sidebar's foot where that reaches
    // higher: never over "Send Feedback" or the account chip.
    EXPECT_LE(badge.bottom(), highlight->height() - 64 + 0.5);
    EXPECT_NEAR(badge.center().x(), highlight->width() / 2.0, 0.5);
    EXPECT_TRUE(QRectF(highlight->rect()).contains(badge));
    const auto* feedback = sidebar.findChild<FeedbackLink*>();
    ASSERT_NE(feedback, nullptr);
    ASSERT_TRUE(feedback->isVisible());
    // Moves the badge by the highlight's offset of 4 into the sidebar's coordinates, then asks for
    // a gap of 8 above the feedback link, with half a pixel for rounding.
    EXPECT_LE(badge.translated(highlight->pos()).bottom() + 8, feedback->y() + 0.5);

    // Once faded in: a solid accent border, no dashes, and the badge's accent capsule.
    ASSERT_TRUE(test::waitUntil([highlight] { return highlight->level() == 1.0; }));
    // The image is read in pixels, which match the widget's coordinates at a device pixel ratio of
    // 1.
    const QImage shot = sidebar.grab().toImage();
    const QColor accent = hueSolid(Hue::accent).resolve(sidebar.palette());
    // Column 5 lies one pixel inside the highlight, whose left edge is at 4, so it reads the
    // border. Sampling every 7 pixels down the side would land in the gaps of a dashed line.
    for (int y = 100; y < 500; y += 7) {
        const QColor edge = shot.pixelColor(5, y);
        EXPECT_LT(std::abs(edge.red() - accent.red()) + std::abs(edge.blue() - accent.blue()), 40)
            << y;
    }
    const QPoint badgeMiddle = highlight->mapTo(&sidebar, badge.center().toPoint());
    // Four pixels in from the badge's left end at mid-height, where the capsule's fill is expected
    // rather than its text.
    const QColor capsule = shot.pixelColor(badgeMiddle.x() - int(badge.width() / 2) + 4,
                                           badgeMiddle.y());
    EXPECT_LT(std::abs(capsule.blue() - accent.blue()), 30);
    test::saveShots(sidebar, "sidebar-drop-highlight");

    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&sidebar, &leave);
    // isShown() turns false as soon as the drag leaves, while the widget stays visible until it
    // has faded out, so its hiding is waited for.
    EXPECT_FALSE(highlight->isShown());
    ASSERT_TRUE(test::waitUntil([highlight] { return !highlight->isVisible(); }));
}

} // namespace
} // namespace vantora
