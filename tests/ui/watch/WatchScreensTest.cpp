#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QVariantAnimation>
#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QAccessible>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "analysis/AnalysisSession.h"
#include "model/AnalysisRun.h"
#include "model/TrackedApp.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "tracking/RankTracker.h"
#include "appstore/CompetitorStore.h"
#include "support/FakeAnswer.h"
#include "support/FakeHttpServer.h"
#include "support/ui/Child.h"
#include "support/ui/ContrastRatio.h"
#include "support/ui/PaintRegions.h"
#include "support/ui/PopUpPicks.h"
#include "support/ui/RefreshCount.h"
#include "support/RunTask.h"
#include "support/ui/ServicesOverFake.h"
#include "support/WaitUntil.h"
#include "support/ui/ShownText.h"
#include "support/ui/WidgetShots.h"
#include "tracking/WatchStore.h"
#include "ui/competitors/ReviewBrowser.h"
#include "ui/competitors/ScreenshotViewerModel.h"
#include "ui/competitors/ScreenshotsWindow.h"
#include "ui/domain/ArtworkView.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/LineLimitedLabel.h"
#include "ui/kit/TableGroupHeader.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/MetricCard.h"
#include "ui/kit/RollingFigure.h"
#include "ui/kit/Motion.h"
#include "platform/MotionPreference.h"
#include "ui/kit/Page.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/PopUpButton.h"
#include "ui/kit/SymbolDisc.h"
#include "ui/domain/RankPosition.h"
#include "ui/rankings/SearchGlanceView.h"
#include "ui/watch/ScreenshotStrip.h"
#include "ui/watch/WatchCard.h"
#include "ui/watch/WatchDetailPage.h"
#include "ui/watch/WatchLinks.h"
#include "ui/watch/WatchOverview.h"
#include "ui/watch/WatchSwitcher.h"
#include "ui/watch/WatchSwitcherList.h"
#include "ui/watch/WatchTexts.h"
#include "ui/watch/WatchTile.h"
#include "ui/domain/AppWatchToggle.h"
#include "ui/watch/WatchView.h"

namespace vantora {
namespace {

// Turns the event loop until the condition holds; the waits end on the event itself.
void watchScreensSpinUntil(const std::function<bool()>& done) {
    EXPECT_TRUE(test::waitUntil(done));
}

WatchedApp watchScreensApp(const QString& id, const QString& name, const QString& storefront = QStringLiteral("us")) {
    WatchedApp app;
    app.appId = id;
    app.storefront = storefront;
    app.name = name;
    app.seller = QStringLiteral("Acme Games Ltd");
    app.addedAt = QDateTime::currentDateTime().addDays(-20);
    return app;
}

// The toggle's button on show: "Watch" or "Watching".
PillButton* shownButton(const WatchToggle& toggle) {
    auto* watching = toggle.findChild<PillButton*>(QStringLiteral("watchingButton"));
    return watching == nullptr || watching->isHidden()
               ? toggle.findChild<PillButton*>(QStringLiteral("watchButton"))
               : watching;
}

QList<WatchSnapshot> watchScreensHistory(int days, bool endsToday) {
    QList<WatchSnapshot> history;
    const QDate last = endsToday ? QDate::currentDate() : QDate::currentDate().addDays(-1);
    for (int day = days - 1; day >= 0; --day) {
        WatchSnapshot snapshot;
        snapshot.date = last.addDays(-day).toString(QStringLiteral("yyyy-MM-dd"));
        snapshot.name = QStringLiteral("Tally");
        snapshot.version = day > 3 ? QStringLiteral("2.3") : QStringLiteral("2.4");
        snapshot.rating = 4.6;
        snapshot.ratingCount = 12000 + (days - day) * 14;
        snapshot.grossingRank = day > 6 ? 15 : 12;
        snapshot.freeRank = 40 - (days - day);
        snapshot.genre = QStringLiteral("Games");
        snapshot.price = QStringLiteral("Free");
        history << snapshot;
    }
    return history;
}

// The first app's card shown in a window of the palette, after a one-pixel widget the focus can
// rest on.
struct CardWindow {
    QWidget window;
    QWidget* start;
    WatchCard* card;

    CardWindow(WatchStore& watch, ArtworkSource& artwork, const QPalette& palette)
        : start(new QWidget(&window))
        , card(new WatchCard(watch, artwork, watch.apps().first())) {
        window.setPalette(palette);
        auto* layout = new QVBoxLayout(&window);
        start->setFocusPolicy(Qt::TabFocus);
        start->setFixedSize(1, 1);
        layout->addWidget(start);
        card->setFixedSize(320, 170);
        layout->addWidget(card);
        window.show();
    }
};

// The overview of the view shown at a window's size, once drawn.
WatchOverview* shownOverview(WatchView& view) {
    view.resize(1100, 760);
    view.show();
    QApplication::processEvents();
    return qobject_cast<WatchOverview*>(view.content());
}

class WatchScreensTest : public ::testing::Test {
protected:
    WatchStore& watch() { return fake.services->analysis().watch(); }

    void fill(const QList<WatchedApp>& apps, bool today = true) {
        QHash<QString, QList<WatchSnapshot>> snapshots;
        for (const WatchedApp& app : apps) {
            snapshots.insert(app.id(), watchScreensHistory(12, today));
        }
        watch().setLoaded(true);
        watch().setApps(apps);
        watch().setSnapshots(snapshots);
    }

    // Twenty-four apps last checked yesterday, their ids counted from the first, more than a
    // small overview shows above the fold.
    void fillPastTheFold(int firstId) {
        QList<WatchedApp> apps;
        for (int index = 0; index < 24; ++index) {
            apps << watchScreensApp(QString::number(firstId + index),
                                    QStringLiteral("App %1").arg(index, 2, 10, QLatin1Char('0')));
        }
        fill(apps, false);
    }

    // Shows the overview small, with every card made and drawn.
    static void showSmall(WatchOverview& overview) {
        overview.resize(700, 500);
        overview.show();
        watchScreensSpinUntil([&overview] { return overview.allCardsMade(); });
        QApplication::processEvents();
    }

    // Loads a page started run to their end before the services they belong to go away.
    void TearDown() override {
        CompetitorStore& competitors = fake.services->analysis().competitors();
        watchScreensSpinUntil([&] { return watch().running().isEmpty() && competitors.loading().isEmpty(); });
    }

    test::ServicesOverFake fake;
};

TEST_F(WatchScreensTest, EmptySectionInvitesToWatchAnApp) {
    WatchView view(fake.context());
    view.resize(1000, 700);
    view.show();
    EXPECT_TRUE(test::child<QAbstractButton>(view, QStringLiteral("allAppsButton"))->isHidden());
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Watch"));
    test::saveShots(view, QStringLiteral("watch-empty"));

    test::child<QAbstractButton>(view, QStringLiteral("watchAnAppButton"))->click();
    EXPECT_TRUE(fake.window.addAppToWatch());
    EXPECT_TRUE(fake.window.showAddApp());
    EXPECT_EQ(fake.window.addAppSource(), AddAppSource::Link);
}

TEST_F(WatchScreensTest, OverviewListsCardsByNameAndOpensPages) {
    fill({watchScreensApp("1", "beta"), watchScreensApp("2", "Alpha – Habit Tracker"),
          watchScreensApp("3", "zed", "gb")});
    WatchView view(fake.context());
    view.resize(1100, 760);
    view.show();
    QApplication::processEvents();
    auto* overview = qobject_cast<WatchOverview*>(view.content());
    ASSERT_TRUE(overview);
    QStringList names;
    for (WatchCard* card : overview->cards()) {
        names << card->app().name;
    }
    EXPECT_EQ(names, QStringList({"Alpha – Habit Tracker", "beta", "zed"}));
    EXPECT_EQ(overview->cards().first()->texts().mid(2, 6),
              QStringList({"★ 4.6", "12,168 ratings", "+98", "new ratings a week", "#12", "Top Grossing"}));
    test::saveShots(view, QStringLiteral("watch-overview"));
    EXPECT_EQ(view.checksStarted(), 1);

    overview->cards().first()->pressed();
    QApplication::processEvents();
    EXPECT_EQ(fake.window.watchID(), QStringLiteral("2|us"));
    EXPECT_TRUE(qobject_cast<WatchDetailPage*>(view.content()));
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Alpha"));
    EXPECT_FALSE(test::child<QAbstractButton>(view, QStringLiteral("allAppsButton"))->isHidden());

    test::child<QAbstractButton>(view, QStringLiteral("allAppsButton"))->click();
    QApplication::processEvents();
    EXPECT_EQ(fake.window.watchID(), std::nullopt);
    EXPECT_TRUE(qobject_cast<WatchOverview*>(view.content()));
    EXPECT_EQ(view.checksStarted(), 1);
}

// A check tells the store's change app by app: the overview follows them at the next turn. A
// new name in place is redrawn by its own card, a new order moves the same cards to their new
// places (and Tab with them), and only other apps build the cards again.
TEST_F(WatchScreensTest, TheOverviewMovesItsCardsForANewOrderOnceATurn) {
    fill({watchScreensApp("1", "beta"), watchScreensApp("2", "Alpha"), watchScreensApp("3", "zed")});
    WatchView view(fake.context());
    view.resize(1100, 760);
    view.show();
    QApplication::processEvents();
    QPointer<WatchOverview> first = qobject_cast<WatchOverview*>(view.content());
    ASSERT_TRUE(first);
    const QList<WatchCard*> made = first->cards();

    watch().setApps({watchScreensApp("1", "beta two"), watchScreensApp("2", "Alpha"),
                     watchScreensApp("3", "zed")});
    QApplication::processEvents();
    ASSERT_EQ(view.content(), first.data());
    EXPECT_EQ(first->cards()[1]->app().name, QStringLiteral("beta two"));

    watch().setApps({watchScreensApp("1", "aardvark"), watchScreensApp("2", "Alpha"),
                     watchScreensApp("3", "zed")});
    watch().setApps({watchScreensApp("1", "aardvark"), watchScreensApp("2", "Alpha"),
                     watchScreensApp("3", "Zed")});
    EXPECT_EQ(first->cards(), made) << "moved within the turn of the change";
    QApplication::processEvents();
    ASSERT_EQ(view.content(), first.data());
    const QList<WatchCard*> cards = first->cards();
    EXPECT_EQ(cards, QList<WatchCard*>({made[1], made[0], made[2]}));
    QStringList names;
    for (WatchCard* card : cards) {
        names << card->app().name;
    }
    EXPECT_EQ(names, QStringList({"aardvark", "Alpha", "Zed"}));
    // Drawn in that order, left to right, and reached by Tab in it.
    first->layout()->activate();
    QApplication::processEvents();
    EXPECT_LT(cards[0]->mapTo(first, QPoint()).x(), cards[1]->mapTo(first, QPoint()).x());
    EXPECT_LT(cards[1]->mapTo(first, QPoint()).x(), cards[2]->mapTo(first, QPoint()).x());
    // The next card Tab reaches from a card, past whatever the card holds.
    const auto nextCard = [&cards](QWidget* from) -> QWidget* {
        for (QWidget* next = from->nextInFocusChain(); next != from; next = next->nextInFocusChain()) {
            if (cards.contains(qobject_cast<WatchCard*>(next))) {
                return next;
            }
        }
        return nullptr;
    };
    EXPECT_EQ(nextCard(cards[0]), cards[1]);
    EXPECT_EQ(nextCard(cards[1]), cards[2]);

    watch().setApps({watchScreensApp("1", "aardvark"), watchScreensApp("2", "Alpha"),
                     watchScreensApp("4", "Yonder")});
    QApplication::processEvents();
    auto* second = qobject_cast<WatchOverview*>(view.content());
    ASSERT_TRUE(second);
    EXPECT_NE(second, first.data());
    names.clear();
    for (WatchCard* card : second->cards()) {
        names << card->app().name;
    }
    EXPECT_EQ(names, QStringList({"aardvark", "Alpha", "Yonder"}));
}

// Apps renamed while a check runs keep their cards' places until it ends, and then move.
TEST_F(WatchScreensTest, ACheckKeepsTheCardsInPlaceUntilItEnds) {
    const QList<WatchedApp> apps{watchScreensApp("1", "beta"), watchScreensApp("2", "Alpha"),
                                 watchScreensApp("3", "zed")};
    fill(apps);
    WatchView view(fake.context());
    WatchOverview* overview = shownOverview(view);
    ASSERT_TRUE(overview);
    const QList<WatchCard*> made = overview->cards();

    watch().setRunning({apps[0].id(), apps[1].id(), apps[2].id()});
    watch().setApps({watchScreensApp("1", "beta"), watchScreensApp("2", "Alpha"),
                     watchScreensApp("3", "aardvark")});
    QApplication::processEvents();
    ASSERT_EQ(view.content(), overview);
    EXPECT_EQ(overview->cards(), made);
    EXPECT_EQ(made[2]->app().name, QStringLiteral("aardvark"));

    watch().setRunning({});
    QApplication::processEvents();
    ASSERT_EQ(view.content(), overview);
    EXPECT_EQ(overview->cards(), QList<WatchCard*>({made[2], made[0], made[1]}));
}

// A long list opens with its first screenful of cards and makes the others in the turns after:
// every app gets its card, in name order, with the figures a card made at once shows, and Tab
// reaches them in that order; a new order while cards are still coming moves every cell.
TEST_F(WatchScreensTest, ALongListMakesEveryCardInTheTurnsAfterItOpens) {
    const int count = WatchOverview::firstCards + 4 * WatchOverview::cardsPerTurn + 2;
    QList<WatchedApp> apps;
    for (int index = 0; index < count; ++index) {
        // Added in reverse, so that name order is not the list's.
        apps << watchScreensApp(QString::number(100 + index),
                                QStringLiteral("App %1").arg(count - index, 2, 10, QLatin1Char('0')));
    }
    fill(apps);
    WatchView view(fake.context());
    view.resize(1100, 760);
    view.show();
    auto* overview = qobject_cast<WatchOverview*>(view.content());
    ASSERT_TRUE(overview);
    EXPECT_EQ(overview->cards().size(), WatchOverview::firstCards);
    EXPECT_FALSE(overview->allCardsMade());
    // Renamed while its card is still to come: the others keep their cells and it moves last.
    watch().setApps([&] {
        QList<WatchedApp> renamed = apps;
        renamed[count - 1].name = QStringLiteral("Zulu");
        return renamed;
    }());
    watchScreensSpinUntil([overview] { return overview->allCardsMade(); });
    QApplication::processEvents();
    ASSERT_EQ(view.content(), overview);
    const QList<WatchCard*> cards = overview->cards();
    ASSERT_EQ(cards.size(), count);
    QStringList names;
    for (const WatchCard* card : cards) {
        SCOPED_TRACE(card->app().name.toStdString());
        names << card->app().name;
        WatchCard fresh(watch(), fake.services->artwork(), card->app());
        EXPECT_EQ(card->texts(), fresh.texts());
    }
    QStringList expected;
    for (int index = 2; index <= count; ++index) {
        expected << QStringLiteral("App %1").arg(index, 2, 10, QLatin1Char('0'));
    }
    expected << QStringLiteral("Zulu");
    EXPECT_EQ(names, expected);
    overview->layout()->activate();
    for (qsizetype index = 1; index < cards.size(); ++index) {
        const QPoint before = cards[index - 1]->mapTo(overview, QPoint());
        const QPoint after = cards[index]->mapTo(overview, QPoint());
        EXPECT_TRUE(before.y() < after.y() || (before.y() == after.y() && before.x() < after.x()))
            << index;
        QWidget* next = cards[index - 1]->nextInFocusChain();
        while (next != cards[index - 1] && !cards.contains(qobject_cast<WatchCard*>(next))) {
            next = next->nextInFocusChain();
        }
        EXPECT_EQ(next, cards[index]) << "Tab from card " << index - 1;
    }
}

// The cards below the first screenful wait for the page's first picture: none is made while
// the page is not shown, and the first paint finds only the first screenful made.
TEST_F(WatchScreensTest, TheCardsBelowTheFirstScreenfulAreMadeAfterThePageIsDrawn) {
    QList<WatchedApp> apps;
    for (int index = 0; index < WatchOverview::firstCards + 2 * WatchOverview::cardsPerTurn; ++index) {
        apps << watchScreensApp(QString::number(300 + index), QStringLiteral("App %1").arg(index));
    }
    fill(apps);
    WatchView view(fake.context());
    view.resize(1100, 760);
    auto* overview = qobject_cast<WatchOverview*>(view.content());
    ASSERT_TRUE(overview);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(overview->cards().size(), WatchOverview::firstCards);

    // The cards made when the page first paints: the first of its parts to paint.
    struct FirstPaint : QObject {
        WatchOverview* page;
        qsizetype made = -1;
        explicit FirstPaint(WatchOverview* shown) : page(shown) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (made < 0 && event->type() == QEvent::Paint && widget &&
                (widget == page || page->isAncestorOf(widget))) {
                made = page->cards().size();
            }
            return false;
        }
    } firstPaint(overview);
    qApp->installEventFilter(&firstPaint);
    view.show();
    watchScreensSpinUntil([overview] { return overview->allCardsMade(); });
    qApp->removeEventFilter(&firstPaint);
    EXPECT_EQ(firstPaint.made, WatchOverview::firstCards);
    EXPECT_EQ(overview->cards().size(), apps.size());
}

// A name too long for the header shows on two lines, the second cut short; it is still the
// page's heading, read whole, and its text can be selected to copy.
TEST_F(WatchScreensTest, ALongNameTakesTwoLinesAndStaysASelectableHeading) {
    const QString longName = QStringLiteral(
        "Tally – Counter, Tracker and Habit Builder for Every Day of the Week, Month and Year "
        "with Widgets, Reminders, Streaks and Statistics for Families and Teams");
    fill({watchScreensApp("2", longName)});
    fake.window.setWatchID(QStringLiteral("2|us"));
    WatchView view(fake.context());
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    auto* page = qobject_cast<WatchDetailPage*>(view.content());
    ASSERT_TRUE(page);
    // The header is built again as the page's stores answer, so the name on show is looked up
    // again on every question: the one found before may be gone.
    const auto shownName = [&page]() -> LineLimitedLabel* {
        LineLimitedLabel* name = nullptr;
        for (LineLimitedLabel* built :
             page->findChildren<LineLimitedLabel*>(QStringLiteral("watchedName"))) {
            name = built->isVisibleTo(page) ? built : name;
        }
        return name;
    };
    ASSERT_NE(shownName(), nullptr);
    const int line = QFontMetrics(shownName()->font()).lineSpacing();
    // The header takes the height of the fitted lines at a later layout pass: two lines, the
    // second cut short.
    EXPECT_TRUE(test::waitUntil([&] {
        const LineLimitedLabel* name = shownName();
        return name != nullptr && name->height() > line + 2 && name->height() <= 2 * line + 2 &&
               name->text().endsWith(QStringLiteral("…"));
    }));
    LineLimitedLabel* name = shownName();
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->text().endsWith(QStringLiteral("…"))) << name->text().toStdString();
    EXPECT_LE(name->height(), 2 * line + 2);
    EXPECT_EQ(name->font().pixelSize(), 28);
    EXPECT_TRUE(name->font().bold());
    EXPECT_TRUE(name->textInteractionFlags() & Qt::TextSelectableByMouse);
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(name);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->role(), QAccessible::Heading);
    EXPECT_EQ(told->text(QAccessible::Name), longName);
    test::saveShots(view, QStringLiteral("watch-page-long-name"));
}

TEST_F(WatchScreensTest, PageShowsTrendsChangesAndItsMenu) {
    fill({watchScreensApp("2", "Tally – Counter")});
    fake.window.setWatchID(QStringLiteral("2|US").toLower());
    bool checked = false;
    QObject::connect(&watch(), &WatchStore::changed, &watch(),
                     [this, &checked] { checked = checked || watch().running().contains(QStringLiteral("2|us")); });
    WatchView view(fake.context());
    view.resize(1100, 900);
    view.show();
    QApplication::processEvents();
    auto* page = qobject_cast<WatchDetailPage*>(view.content());
    ASSERT_TRUE(page);
    test::saveShots(view, QStringLiteral("watch-page"));
    // Checked today already: opening the page asks the store for nothing.
    EXPECT_FALSE(checked);
    // The app's name is read as a heading; each change is led by its symbol in a 26-point disc.
    auto* name = page->findChild<LineLimitedLabel*>(QStringLiteral("watchedName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Tally – Counter"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(name)->role(), QAccessible::Heading);
    const QList<SymbolDisc*> discs = page->findChildren<SymbolDisc*>(QStringLiteral("changeSymbol"));
    ASSERT_FALSE(discs.isEmpty());
    for (const SymbolDisc* disc : discs) {
        EXPECT_EQ(disc->size(), QSize(26, 26));
    }

    const auto titles = [](QMenu* menu) {
        QStringList list;
        for (QAction* action : menu->actions()) {
            list << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return list;
    };
    // The header's More button pops the menu up as it stands at the click.
    const auto openMore = [page] {
        test::child<QAbstractButton>(page, QStringLiteral("moreButton"))->click();
        QMenu* shown = nullptr;
        for (QMenu* menu : page->findChildren<QMenu*>(QStringLiteral("moreMenu"))) {
            shown = menu->isVisible() ? menu : shown;
        }
        return shown;
    };
    // Assistive technology hears the More button as one that opens a menu.
    QAccessibleInterface* moreTold =
        QAccessible::queryAccessibleInterface(test::child<QAbstractButton>(page, QStringLiteral("moreButton")));
    ASSERT_NE(moreTold, nullptr);
    EXPECT_EQ(moreTold->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(moreTold->text(QAccessible::Name), QStringLiteral("More"));
    QMenu* menu = openMore();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(titles(menu),
              QStringList({"Revenue and Download Estimates on Sensor Tower", "Copy App Store Link",
                           "Check Again Now", "-", "Stop Watching…"}));
    EXPECT_TRUE(menu->actions()[2]->isEnabled());
    menu->actions()[4]->trigger();
    EXPECT_EQ(fake.window.pendingUnwatch()->id(), QStringLiteral("2|us"));
    menu->close();

    watch().setRunning({QStringLiteral("2|us")});
    QMenu* busy = openMore();
    ASSERT_NE(busy, nullptr);
    EXPECT_FALSE(busy->actions()[2]->isEnabled());
    busy->close();
    watch().setRunning({});
    // Redrawn twice over, the header keeps one icon on screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    const QList<ArtworkView*> icons = page->findChildren<ArtworkView*>();
    EXPECT_EQ(std::count_if(icons.begin(), icons.end(), [](ArtworkView* icon) { return icon->isVisible(); }), 1);
}

TEST_F(WatchScreensTest, AResultRedrawsOnlyItsOwnCardAndKeepsEveryInsight) {
    QList<WatchedApp> apps;
    for (int index = 1; index <= 5; ++index) {
        apps << watchScreensApp(QString::number(index), QStringLiteral("App %1").arg(index));
    }
    fill(apps, false);
    const QByteArray record = "{\"resultCount\":1,\"results\":[{\"trackId\":2,\"trackName\":"
                              "\"App 2\",\"version\":\"2.5\",\"averageUserRating\":4.7,"
                              "\"userRatingCount\":13000,\"formattedPrice\":\"Free\"}]}";
    fake.server.answer("GET", QStringLiteral("/lookup"), test::FakeAnswer::json(200, record));
    WatchOverview overview(fake.context());
    const QString checked = QStringLiteral("2|us");
    QHash<QString, QStringList> before;
    for (const WatchCard* card : overview.cards()) {
        before.insert(card->app().id(), card->texts());
    }

    test::RefreshCount refreshes;
    test::runTask(watch().check(QStringList{checked}, false));
    QApplication::processEvents();
    const QStringList redrawn = refreshes.views().filter(QStringLiteral("WatchCard"));
    EXPECT_FALSE(redrawn.isEmpty());
    EXPECT_EQ(redrawn.filter(checked).size(), redrawn.size()) << redrawn.join(u' ').toStdString();
    ASSERT_EQ(watch().history(checked).last().date, WatchTexts::day(QDate::currentDate()));

    // Each card shows what a card drawn afresh from the store shows, and only the checked one
    // changed.
    for (const WatchCard* card : overview.cards()) {
        SCOPED_TRACE(card->app().id().toStdString());
        WatchCard fresh(watch(), fake.services->artwork(), card->app());
        EXPECT_EQ(card->texts(), fresh.texts());
        EXPECT_EQ(card->texts() != before.value(card->app().id()), card->app().id() == checked);
    }
}

// A check's start and end, told for every app at once, only turn each card's spinner: no card
// works out its texts again, and the spinner keeps its place, so no name is cut afresh. A new
// day in an app's history still redraws its card.
TEST_F(WatchScreensTest, ACheckStartingAndEndingOnlyTurnsEachCardsSpinner) {
    QList<WatchedApp> apps;
    QSet<QString> keys;
    for (int index = 1; index <= 4; ++index) {
        apps << watchScreensApp(QString::number(index),
                                QStringLiteral("An app with a name long enough to be cut %1").arg(index));
        keys << apps.last().id();
    }
    fill(apps, false);
    WatchOverview overview(fake.context());
    overview.resize(700, 600);
    overview.show();
    // Every layout the widths come from settled: the grid's, each card's and their rows'.
    const auto settle = [] {
        QApplication::processEvents();
        for (int pass = 0; pass < 4; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
    };
    settle();
    const QList<WatchCard*> cards = overview.cards();
    ASSERT_EQ(cards.size(), apps.size());
    QList<QStringList> before;
    QList<int> nameWidths;
    for (const WatchCard* card : cards) {
        before << card->texts();
        nameWidths << test::child<ElidedLabel>(*card)->width();
    }

    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "started" : "ended");
        test::RefreshCount refreshes;
        watch().setRunning(running ? keys : QSet<QString>());
        settle();
        EXPECT_EQ(refreshes.views().filter(QStringLiteral("WatchCard")), QStringList());
        for (qsizetype index = 0; index < cards.size(); ++index) {
            EXPECT_EQ(cards[index]->spinning(), running);
            EXPECT_EQ(cards[index]->texts(), before[index]);
            EXPECT_EQ(test::child<ElidedLabel>(*cards[index])->width(),
                      nameWidths[index]);
        }
    }

    test::RefreshCount refreshes;
    watch().record(watchScreensHistory(1, true).first(), apps[1].id());
    QApplication::processEvents();
    const QStringList redrawn = refreshes.views().filter(QStringLiteral("WatchCard"));
    ASSERT_EQ(redrawn.size(), 1) << redrawn.join(u' ').toStdString();
    EXPECT_TRUE(redrawn.first().endsWith(QLatin1Char(' ') + apps[1].id())) << redrawn.first().toStdString();
    EXPECT_NE(cards[1]->texts(), before[1]);
}

// A result for a card below the fold waits while the page is shown: the card shows it when it
// is first drawn in sight, whether scrolled there or left where it is until the store is quiet.
TEST_F(WatchScreensTest, ACardOutOfSightShowsItsAppsChangeWhenNextDrawnInSight) {
    fillPastTheFold(500);
    WatchOverview overview(fake.context());
    showSmall(overview);
    auto* page = test::child<QScrollArea>(overview);
    ASSERT_TRUE(page);
    const QList<WatchCard*> cards = overview.cards();

    // The texts of the card the first time it is drawn after the change.
    struct FirstPaint : QObject {
        const WatchCard* card;
        QStringList texts;
        explicit FirstPaint(const WatchCard* watched) : card(watched) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (texts.isEmpty() && watched == card && event->type() == QEvent::Paint) {
                texts = card->texts();
            }
            return false;
        }
    };
    struct Case {
        const char* name;
        bool scrolled;
    };
    for (const Case& each : {Case{"scrolled into sight", true}, Case{"left below the fold", false}}) {
        SCOPED_TRACE(each.name);
        page->verticalScrollBar()->setValue(0);
        QApplication::processEvents();
        WatchCard* card = cards[each.scrolled ? cards.size() - 1 : cards.size() - 2];
        ASSERT_FALSE(card->inSight());
        const QStringList before = card->texts();
        watch().record(watchScreensHistory(1, true).first(), card->app().id());
        EXPECT_EQ(card->texts(), before) << "worked out while out of sight";
        FirstPaint painted(card);
        card->installEventFilter(&painted);
        if (each.scrolled) {
            page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
            watchScreensSpinUntil([&] { return !painted.texts.isEmpty(); });
        } else {
            watchScreensSpinUntil([&] { return !card->behind(); });
            page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
            watchScreensSpinUntil([&] { return !painted.texts.isEmpty(); });
        }
        card->removeEventFilter(&painted);
        WatchCard fresh(watch(), fake.services->artwork(), card->app());
        EXPECT_EQ(painted.texts, fresh.texts());
        EXPECT_NE(painted.texts, before);
    }
}

// A card a notch or two from sight that missed a change catches up in the turns after it, so a
// scroll onto it does not work the change out; a card far from sight waits for the store to be
// quiet, and then catches up too.
TEST_F(WatchScreensTest, ACardNearSightCatchesUpBeforeTheStoreIsQuietAndOneFarFromItAfter) {
    fillPastTheFold(700);
    WatchOverview overview(fake.context());
    showSmall(overview);
    QScrollBar* bar = test::child<QScrollArea>(overview)->verticalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    const QList<WatchCard*> cards = overview.cards();
    // The far card comes first in the grid, so catching up in the grid's order would reach it
    // before the near one.
    WatchCard* far = cards.first();
    WatchCard* near = nullptr;
    for (auto card = cards.crbegin(); card != cards.crend() && !near; ++card) {
        near = (*card)->inSight() ? nullptr : *card;
    }
    ASSERT_TRUE(near);
    ASSERT_TRUE(near->nearSight());
    ASSERT_FALSE(far->nearSight());
    const QStringList nearBefore = near->texts();
    for (WatchCard* card : {near, far}) {
        watch().record(watchScreensHistory(1, true).first(), card->app().id());
        ASSERT_TRUE(card->behind());
    }
    watchScreensSpinUntil([&] { return !near->behind(); });
    EXPECT_TRUE(far->behind());
    EXPECT_NE(near->texts(), nearBefore);
    watchScreensSpinUntil([&] { return !far->behind(); });
    for (WatchCard* card : {near, far}) {
        WatchCard fresh(watch(), fake.services->artwork(), card->app());
        EXPECT_EQ(card->texts(), fresh.texts());
    }
}

// A new order waits for the cards it brings into sight that missed a change: they catch up in
// parts first, so none is caught up in the turn that moves every card, and then the cards move.
TEST_F(WatchScreensTest, ANewOrderMovesTheCardsOnceThoseItBringsIntoSightCaughtUp) {
    fillPastTheFold(600);
    WatchOverview overview(fake.context());
    showSmall(overview);
    const QList<WatchCard*> cards = overview.cards();
    WatchCard* last = cards.last();
    ASSERT_FALSE(last->inSight());
    watch().record(watchScreensHistory(1, true).first(), last->app().id());
    ASSERT_TRUE(last->behind());

    // Whether the card was still behind when it was moved.
    struct FirstMove : QObject {
        const WatchCard* card;
        std::optional<bool> behind;
        explicit FirstMove(const WatchCard* watched) : card(watched) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (!behind && watched == card && event->type() == QEvent::Move) {
                behind = card->behind();
            }
            return false;
        }
    } moved(last);
    last->installEventFilter(&moved);
    QStringList reversed;
    for (const WatchCard* card : cards) {
        reversed.prepend(card->app().id());
    }
    ASSERT_TRUE(overview.reorder(reversed));
    watchScreensSpinUntil([&] { return overview.cards().first() == last; });
    last->removeEventFilter(&moved);
    QList<WatchCard*> expected = cards;
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(overview.cards(), expected);
    ASSERT_TRUE(moved.behind.has_value());
    EXPECT_FALSE(*moved.behind);
    WatchCard fresh(watch(), fake.services->artwork(), last->app());
    EXPECT_EQ(last->texts(), fresh.texts());
}

// The pointer tints a card's edge in the light accent of borders; the keys draw a ring that
// stands out 3:1 from the card without it, in both schemes.
TEST_F(WatchScreensTest, ACardsEdgeFollowsThePointerAndItsRingStandsOutForTheKeys) {
    fill({watchScreensApp("1", "Tally")});
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        CardWindow shown(watch(), fake.services->artwork(),
                         dark ? test::darkPalette() : test::lightPalette());
        QWidget& window = shown.window;
        QWidget* start = shown.start;
        WatchCard* card = shown.card;
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        const int middle = card->height() / 2;
        const QImage resting = card->grab().toImage();

        QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
        QApplication::sendEvent(card, &enter);
        const QImage hovered = card->grab().toImage();
        const QColor expected = Palette::accentSelection().resolve(dark);
        if (expected.alpha() == 255) {
            EXPECT_EQ(hovered.pixelColor(1, middle), expected);
        } else {
            EXPECT_NE(hovered.pixelColor(1, middle), resting.pixelColor(1, middle));
        }
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(card, &leave);
        EXPECT_EQ(card->grab().toImage(), resting);

        start->setFocus(Qt::ActiveWindowFocusReason);
        QTest::keyClick(start, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), card);
        const QImage focused = card->grab().toImage();
        double ring = 1;
        for (int x = 0; x < 5; ++x) {
            ring = std::max(ring, test::contrastRatio(focused.pixelColor(x, middle),
                                                      resting.pixelColor(x, middle)));
        }
        EXPECT_GE(ring, 3.0);
    }
}

// The pointer's tint repaints the band along a card's sides and none of the lines inside it,
// and the window then shows what painting it whole shows: a wheel brings card after card under
// a still pointer.
TEST_F(WatchScreensTest, ThePointerRepaintsOnlyACardsEdge) {
    fill({watchScreensApp("1", "Tally")});
    CardWindow shown(watch(), fake.services->artwork(), test::lightPalette());
    QWidget& window = shown.window;
    WatchCard* card = shown.card;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The keys' ring would hide the pointer's: the focus rests elsewhere.
    shown.start->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(card->hasFocus());
    // What the window's buffer holds, painted by parts or whole.
    const auto buffer = [&window] {
        return window.screen()->grabWindow(window.winId()).toImage();
    };
    struct Move {
        const char* name;
        QPoint to;
        bool hovering;
    };
    // The pointer moves onto the card, then off it onto the window's margin.
    for (const Move& move : {Move{"onto the card", card->geometry().center(), true},
                             Move{"off the card", QPoint(1, 1), false}}) {
        SCOPED_TRACE(move.name);
        test::PaintRegions cardPaints(*card);
        std::vector<std::unique_ptr<test::PaintRegions>> linePaints;
        for (QWidget* line : card->findChildren<QWidget*>()) {
            linePaints.push_back(std::make_unique<test::PaintRegions>(*line));
        }
        QTest::mouseMove(&window, move.to);
        QApplication::processEvents();
        ASSERT_EQ(card->hovering(), move.hovering);
        EXPECT_FALSE(cardPaints.painted.isEmpty());
        for (const auto& paints : linePaints) {
            EXPECT_TRUE(paints->painted.isEmpty());
        }
        const QImage byParts = buffer();
        window.repaint();
        EXPECT_EQ(byParts, buffer());
    }
}

TEST_F(WatchScreensTest, PageChecksItsAppWhenTodayIsMissing) {
    fill({watchScreensApp("2", "Tally"), watchScreensApp("4", "Other")}, false);
    QSet<QString> checked;
    QObject::connect(&watch(), &WatchStore::changed, &watch(), [this, &checked] { checked.unite(watch().running()); });
    WatchDetailPage page(fake.context(), watch().apps().first());
    CompetitorStore& competitors = fake.services->analysis().competitors();
    // Both of the page's loads end (the fake answers nothing useful) before the services go.
    watchScreensSpinUntil([&] {
        return !checked.isEmpty() && watch().running().isEmpty() && competitors.loading().isEmpty();
    });
    EXPECT_EQ(checked, QSet<QString>({QStringLiteral("2|us")}));
    EXPECT_TRUE(watch().errors().contains(QStringLiteral("2|us")));
}

TEST_F(WatchScreensTest, PageShowsTheStoreRecordsTextsAndScreenshots) {
    fill({watchScreensApp("2", "Tally")});
    // A screenshot whose address refuses every connection.
    const QString unreachableShot = test::FakeHttpServer::refusingUrl().toString() + "/2.png";
    const QByteArray record =
        "{\"resultCount\":1,\"results\":[{\"trackId\":2,\"trackName\":\"Tally\","
        "\"releaseNotes\":\"  Faster counting.\\n\\nFixes.  \","
        "\"description\":\"Counts things.\",\"screenshotUrls\":[],"
        "\"ipadScreenshotUrls\":[\"" + fake.server.url("/shot1.png").toString().toUtf8() + "\","
        "\"" + unreachableShot.toUtf8() + "\"]}]}";
    fake.server.answer("GET", QStringLiteral("/lookup"), test::FakeAnswer::json(200, record));
    WatchDetailPage page(fake.context(), watch().apps().first());
    page.resize(1000, 2100);
    page.show();
    CompetitorStore& competitors = fake.services->analysis().competitors();
    watchScreensSpinUntil([&] { return competitors.detail("2", "us").has_value(); });
    QApplication::processEvents();
    QStringList titles;
    for (KitLabel* label : page.findChildren<KitLabel*>()) {
        if (label->isVisible()) {
            titles << label->text();
        }
    }
    EXPECT_TRUE(titles.contains(QStringLiteral("Screenshots")));
    EXPECT_TRUE(titles.contains(QStringLiteral("What's new in its latest version")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Faster counting.\n\nFixes.")));
    EXPECT_EQ(page.findChildren<StripScreenshot*>().size(), 2);
    EXPECT_TRUE(titles.contains(QStringLiteral("What its users say")));
    EXPECT_EQ(page.findChildren<ReviewBrowser*>().size(), 1);
    // The screenshots cast a soft shadow below themselves into the strip's padding.
    auto* strip = page.findChild<QWidget*>(QStringLiteral("screenshotStrip"));
    ASSERT_NE(strip, nullptr);
    const QImage stripPicture = strip->grab().toImage();
    const QRect first = page.findChildren<StripScreenshot*>().first()->geometry();
    const QPoint under(first.center().x(), first.bottom() + 2);
    const QPoint clear(stripPicture.width() - 2, under.y());
    EXPECT_LT(QColor(stripPicture.pixel(under)).lightness(), QColor(stripPicture.pixel(clear)).lightness());
    test::saveShots(page, QStringLiteral("watch-page-record"));

    // Only iPad screenshots: a pressed one opens the viewer there, "View All" at the first.
    ScreenshotViewerModel& viewer = ScreenshotsWindow::sharedModel(*fake.services);
    const QList<StripScreenshot*> shots = page.findChildren<StripScreenshot*>();
    EXPECT_EQ(shots[1]->accessibleName(), QStringLiteral("Screenshot 2, view at full size"));
    shots[1]->click();
    ASSERT_TRUE(viewer.gallery() && viewer.target());
    EXPECT_EQ(viewer.gallery()->appName, QStringLiteral("Tally"));
    EXPECT_EQ(viewer.gallery()->storeURL, WatchLinks::storePage(watch().apps().first()));
    EXPECT_EQ(viewer.device(), ScreenshotDevice::iPad);
    EXPECT_EQ(viewer.target()->url, unreachableShot);
    std::unique_ptr<ScreenshotsWindow> window(ScreenshotsWindow::open(*fake.services));
    for (LinkButton* link : page.findChildren<LinkButton*>()) {
        if (link->text() == QStringLiteral("View All")) {
            link->click();
        }
    }
    EXPECT_EQ(viewer.target()->url, fake.server.url("/shot1.png").toString());
}

// At the width a 980-pixel window leaves it beside the sidebar, a watched app's page with every
// section filled fits: nothing reaches past its right edge and the page does not scroll sideways.
TEST_F(WatchScreensTest, APageWithEverySectionFitsANarrowWindow) {
    fill({watchScreensApp("2", "Tally: Counter, Tracker and Tally Marks for Every Day of the Year")});
    const QByteArray record =
        "{\"resultCount\":1,\"results\":[{\"trackId\":2,\"trackName\":\"Tally\","
        "\"primaryGenreName\":\"Health & Fitness\",\"sellerName\":\"Acme Games Limited Liability Company\","
        "\"version\":\"2.4.10\",\"releaseNotes\":\"Faster counting across every device and widget you own.\","
        "\"description\":\"Counts things.\",\"screenshotUrls\":[\"" +
        fake.server.url("/shot1.png").toString().toUtf8() + "\",\"" + fake.server.url("/shot2.png").toString().toUtf8() +
        "\",\"" + fake.server.url("/shot3.png").toString().toUtf8() + "\",\"" +
        fake.server.url("/shot4.png").toString().toUtf8() + "\"]}]}";
    fake.server.answer("GET", QStringLiteral("/lookup"), test::FakeAnswer::json(200, record));
    WatchDetailPage page(fake.context(), watch().apps().first());
    page.resize(980 - 236 - 1, 620 - 52);
    page.show();
    CompetitorStore& competitors = fake.services->analysis().competitors();
    watchScreensSpinUntil([&] { return competitors.detail("2", "us").has_value(); });
    for (int turn = 0; turn < 3; ++turn) {
        QApplication::processEvents();
    }
    QStringList cut;
    const Page* scroller = page.findChild<Page*>();
    ASSERT_NE(scroller, nullptr);
    // The page never scrolls sideways, so what is wider than its view could not be reached.
    if (scroller->widget()->width() > scroller->viewport()->width()) {
        cut << QStringLiteral("the page is ") + QString::number(scroller->widget()->width()) +
                   QStringLiteral(" px wide in a view of ") + QString::number(scroller->viewport()->width());
    }
    const int viewRight = scroller->viewport()->mapTo(&page, QPoint(scroller->viewport()->width(), 0)).x();
    for (QWidget* widget : page.findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->visibleRegion().isEmpty() ||
            (qobject_cast<QLabel*>(widget) == nullptr && qobject_cast<QAbstractButton*>(widget) == nullptr)) {
            continue;
        }
        const int right = widget->mapTo(&page, QPoint(widget->width() - 1, 0)).x();
        if (right >= viewRight) {
            const auto* label = qobject_cast<QLabel*>(widget);
            const auto* button = qobject_cast<QAbstractButton*>(widget);
            cut << QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(" ") +
                       (label ? label->text().left(40) : button->text()) + QStringLiteral(" ends at ") +
                       QString::number(right);
        }
    }
    EXPECT_EQ(cut.join(u'\n').toStdString(), "");
    test::saveShots(page, QStringLiteral("watch-page-narrow"));
}

// A check that brings new figures rolls them in on the trend cards shown, the very cards, over
// the standard motion; under reduced motion the new figure simply takes the old one's place.
TEST_F(WatchScreensTest, ANewCheckRollsTheTrendFiguresInPlace) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        fake.services->motion().setReduced(reduced);
        fill({watchScreensApp("2", "Tally")});
        WatchDetailPage page(fake.context(), watch().apps().first());
        page.resize(1000, 900);
        page.show();
        QApplication::processEvents();
        const auto weekly = [&]() -> MetricCard* {
            for (MetricCard* card : page.findChildren<MetricCard*>()) {
                if (card->isVisible() && card->content().label == QStringLiteral("New ratings a week")) {
                    return card;
                }
            }
            return nullptr;
        };
        const QPointer<MetricCard> before = weekly();
        ASSERT_FALSE(before.isNull());
        const QString was = before->valueTexts().join(u' ');
        QHash<QString, QList<WatchSnapshot>> snapshots = watch().snapshots();
        QList<WatchSnapshot>& history = snapshots[QStringLiteral("2|us")];
        history.last().ratingCount = *history.last().ratingCount + 700;
        watch().setSnapshots(snapshots);
        ASSERT_TRUE(test::waitUntil([&] { return !before.isNull() && before->valueTexts().join(u' ') != was; }));
        EXPECT_EQ(weekly(), before.data());
        EXPECT_EQ(before->figure()->rolling(), !reduced);
        if (!reduced) {
            EXPECT_EQ(before->figure()->animation()->duration(), Motion::standard().durationMs());
        }
    }
    fake.services->motion().setReduced(false);
}

TEST_F(WatchScreensTest, StandingRowsShowBothAppsRanks) {
    fill({watchScreensApp("2", "Tally")});
    auto own = std::make_shared<TrackedApp>(QStringLiteral("900"), QStringLiteral("Cue Cards"),
                                            QStringLiteral("Me"), QStringLiteral("us"), QString(),
                                            QString(), QString(), std::nullopt);
    fake.services->store().mainContext().insert(own);
    auto run = std::make_shared<AnalysisRun>();
    run->setId(QUuid::createUuid());
    run->setStorefront(QStringLiteral("us"));
    run->setMetaJSON(R"({"seeds":["tally counter","click counter"]})");
    fake.services->store().mainContext().insert(run);
    run->setApp(own);
    AnalysisSession& analysis = fake.services->analysis();
    const QStringList followed = analysis.followedSearches(*own, *run);
    ASSERT_FALSE(followed.isEmpty());
    RankTracker& ranks = analysis.ranks();
    RankTracker::TopsByKey tops;
    QList<RankPoint> points;
    // The watched app is second for the search; the own app rose from 9 to first.
    const QString search = followed.first().toLower();
    tops.insert(QStringLiteral("us|") + search, {QStringLiteral("1"), QStringLiteral("2")});
    for (int day = 0; day < 2; ++day) {
        points << RankPoint{QDate::currentDate().addDays(day - 1).toString(QStringLiteral("yyyy-MM-dd")),
                            QStringLiteral("us"), search, day == 0 ? 9 : 1};
    }
    ranks.setPoints({{QStringLiteral("900"), points}});
    ranks.setTops({{QStringLiteral("900"), tops}});

    WatchDetailPage page(fake.context(), watch().apps().first());
    page.resize(1000, 1100);
    page.show();
    QApplication::processEvents();
    QStringList cells;
    for (RankPosition* cell : page.findChildren<RankPosition*>()) {
        if (cell->isVisible()) {
            cells << cell->numberText();
        }
    }
    cells.sort();
    EXPECT_EQ(cells, QStringList({"1", "2"}));
    // A row is one element that reads the search and both places; the heads are grid headers
    // naming the two apps.
    QStringList rows;
    for (QWidget* row : page.findChildren<QWidget*>(QStringLiteral("standingRow"))) {
        if (row->isVisible()) {
            rows << row->accessibleName();
            EXPECT_EQ(row->height(), 30);
        }
    }
    EXPECT_EQ(rows, QStringList{search + QStringLiteral(", Tally #2, Cue Cards #1")});
    QStringList heads;
    for (GridHeader* head : page.findChildren<GridHeader*>()) {
        heads << head->findChild<KitLabel*>()->text();
    }
    EXPECT_EQ(heads, (QStringList{"Search", "Tally", "Cue Cards"}));
    test::saveShots(page, QStringLiteral("watch-page-standing"));
}

TEST_F(WatchScreensTest, TheCompareMenuKeepsTheUsersChoiceAndFocusThroughAStoreChange) {
    fill({watchScreensApp("2", "Tally")});
    AnalysisSession& analysis = fake.services->analysis();
    QHash<QString, QList<RankPoint>> points;
    QHash<QString, RankTracker::TopsByKey> tops;
    // Names with "&" show it in the menu as written.
    const QHash<QString, QString> names{{QStringLiteral("900"), QStringLiteral("Tom & Jerry")},
                                        {QStringLiteral("901"), QStringLiteral("R&D Tools")}};
    for (const QString& id : {QStringLiteral("900"), QStringLiteral("901")}) {
        auto own = std::make_shared<TrackedApp>(id, names[id], QStringLiteral("Me"),
                                                QStringLiteral("us"), QString(), QString(), QString(),
                                                std::nullopt);
        fake.services->store().mainContext().insert(own);
        auto run = std::make_shared<AnalysisRun>();
        run->setId(QUuid::createUuid());
        run->setStorefront(QStringLiteral("us"));
        run->setMetaJSON(R"({"seeds":["tally counter"]})");
        fake.services->store().mainContext().insert(run);
        run->setApp(own);
        const QStringList followed = analysis.followedSearches(*own, *run);
        ASSERT_FALSE(followed.isEmpty());
        const QString search = followed.first().toLower();
        tops[id].insert(QStringLiteral("us|") + search, {QStringLiteral("1"), QStringLiteral("2")});
        points[id] << RankPoint{QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                                QStringLiteral("us"), search, 3};
    }
    analysis.ranks().setPoints(points);
    analysis.ranks().setTops(tops);

    WatchDetailPage page(fake.context(), watch().apps().first());
    page.resize(1000, 1100);
    page.show();
    QApplication::setActiveWindow(&page);
    // The kit's pop-up button, reached by Tab and opened from the keyboard.
    const auto compareMenu = [&page] {
        QPointer<PopUpButton> found;
        for (auto* button : page.findChildren<PopUpButton*>()) {
            if (button->accessibleName() == QStringLiteral("Compare with")) {
                found = button;
            }
        }
        return found;
    };
    QPointer<PopUpButton> menu = compareMenu();
    ASSERT_FALSE(menu.isNull());
    ASSERT_EQ(menu->count(), 2);
    EXPECT_EQ(menu->currentIndex(), 0);
    EXPECT_TRUE(menu->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(QSet<QString>({menu->itemText(0), menu->itemText(1)}),
              QSet<QString>({names.value("900"), names.value("901")}));
    menu->openMenu();
    ASSERT_NE(menu->menu(), nullptr);
    QStringList shown;
    for (QAction* action : menu->menu()->actions()) {
        shown.append(test::shownTitle(action->text()));
    }
    EXPECT_EQ(shown, QStringList({menu->itemText(0), menu->itemText(1)}));
    menu->menu()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test::saveShots(*menu, QStringLiteral("watch-compare-menu"));
    const QString other = menu->itemText(1);
    ASSERT_TRUE(test::pickByKeyboard(*menu, Qt::Key_Down, 1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Picking redraws the card for the other app; the new menu shows the pick and keeps the focus.
    menu = compareMenu();
    ASSERT_FALSE(menu.isNull());
    ASSERT_EQ(menu->currentText(), other);
    EXPECT_TRUE(menu->hasFocus());
    test::saveShots(page, QStringLiteral("watch-page-compare"));

    // A new snapshot elsewhere in the watch store leaves the menu as the user has it.
    QHash<QString, QList<WatchSnapshot>> snapshots;
    snapshots.insert(watch().apps().first().id(), watchScreensHistory(13, true));
    watch().setSnapshots(snapshots);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(menu.isNull());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->hasFocus());
    EXPECT_EQ(menu->currentText(), other);
}

TEST_F(WatchScreensTest, GlanceRowsOfOtherAppsCarryAWatchControl) {
    fill({watchScreensApp("7", "Other")});
    fake.server.answer("GET", QStringLiteral("/search"),
                       test::FakeAnswer::json(200, R"({"resultCount":3,"results":[)"
                                                   R"({"trackId":123,"trackName":"Habit Pro"},)"
                                                   R"({"trackId":7,"trackName":"Other","sellerName":"Acme"},)"
                                                   R"({"trackId":8,"trackName":"Third","artistName":"Solo"}]})"));
    SearchGlanceView glance(fake.services->analysis(), nullptr, QStringLiteral("habit"),
                            QStringLiteral("us"), QStringLiteral("123"));
    glance.setWindow(&fake.window);
    glance.resize(420, 600);
    glance.show();
    glance.start();
    watchScreensSpinUntil([&] { return glance.apps().has_value() || glance.failure().has_value(); });
    QApplication::processEvents();
    const QList<WatchToggle*> toggles = glance.findChildren<WatchToggle*>();
    ASSERT_EQ(toggles.size(), 2);
    QStringList shown;
    for (WatchToggle* toggle : toggles) {
        shown << toggle->key() + QLatin1Char('=') + shownButton(*toggle)->text();
    }
    shown.sort();
    EXPECT_EQ(shown, QStringList({"7|us=Watching", "8|us=Watch"}));
    test::saveShots(glance, QStringLiteral("watch-glance"));
}

TEST_F(WatchScreensTest, ToggleFollowsTheStoreWhateverTheStorefrontCase) {
    fill({watchScreensApp("5", "Tally", "US")});
    AppWatchToggle toggle(watch(), &fake.window, watchScreensApp("5", "Tally", "us"),
                       WatchToggle::Style::row);
    EXPECT_EQ(shownButton(toggle)->text(), QStringLiteral("Watching"));
    shownButton(toggle)->click();
    EXPECT_EQ(fake.window.watchID(), QStringLiteral("5|us"));

    AppWatchToggle other(watch(), nullptr, watchScreensApp("6", "Other", "GB"),
                      WatchToggle::Style::inspector);
    EXPECT_EQ(shownButton(other)->text(), QStringLiteral("Watch"));
    test::saveShots(other, QStringLiteral("watch-toggle"));

    // In a row "Watching" opens the page at once; in an inspector it opens a menu, and
    // assistive technology hears a menu button there.
    const struct {
        WatchToggle::Style style;
        QAccessible::Role role;
        bool popup;
    } styles[] = {{WatchToggle::Style::row, QAccessible::Button, false},
                  {WatchToggle::Style::inspector, QAccessible::ButtonMenu, true}};
    for (const auto& c : styles) {
        AppWatchToggle watched(watch(), &fake.window, watchScreensApp("5", "Tally", "us"), c.style);
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(shownButton(watched));
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->role(), c.role);
        EXPECT_EQ(bool(told->state().hasPopup), c.popup);
        EXPECT_EQ(told->text(QAccessible::Name), QStringLiteral("Watching"));
    }
}

TEST_F(WatchScreensTest, ToggleDestroyedWhileAddingLeavesTheAddToFinish) {
    fill({});
    auto* toggle = new AppWatchToggle(watch(), &fake.window, watchScreensApp("7", "Gone"),
                                   WatchToggle::Style::row);
    shownButton(*toggle)->click();
    EXPECT_TRUE(toggle->isAdding());
    delete toggle;
    watchScreensSpinUntil([this] { return !watch().apps().isEmpty() && watch().running().isEmpty(); });
    EXPECT_EQ(watch().apps().size(), 1);
    EXPECT_TRUE(watch().running().isEmpty());
}

TEST_F(WatchScreensTest, SwitcherReadsThroughTheStoreAndNeverWritesOverAnUnreadableFile) {
    QFile file(watch().path());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    file.close();

    WatchSwitcher switcher(fake.context());
    switcher.show();
    QApplication::processEvents();
    EXPECT_TRUE(watch().isLoaded());
    EXPECT_EQ(switcher.labelText(), QStringLiteral("Watch a competitor"));
    EXPECT_TRUE(switcher.isPlaceholder());
    // The Watch tile stands in for an icon and adds nothing for assistive technology.
    auto* tile = switcher.findChild<WatchTile*>();
    ASSERT_NE(tile, nullptr);
    QAccessibleInterface* tileTold = QAccessible::queryAccessibleInterface(tile);
    ASSERT_NE(tileTold, nullptr);
    EXPECT_EQ(tileTold->role(), QAccessible::NoRole);
    EXPECT_TRUE(tileTold->state().invisible);
    EXPECT_TRUE(tileTold->text(QAccessible::Name).isEmpty());
    test::saveShots(switcher, QStringLiteral("watch-switcher-placeholder"));
    switcher.openList();
    ASSERT_NE(switcher.popover(), nullptr);
    QTest::keyClick(switcher.popover(), Qt::Key_Escape);
    QApplication::processEvents();
    // The bad file is moved aside, whole, and nothing empty was saved in its place.
    EXPECT_FALSE(QFileInfo::exists(watch().path()));
    const QDir folder = QFileInfo(watch().path()).absoluteDir();
    QByteArrayList kept;
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile aside(folder.filePath(name));
        if (aside.open(QIODevice::ReadOnly)) {
            kept.append(aside.readAll());
        }
    }
    EXPECT_TRUE(kept.contains(QByteArray("{ not json"))) << kept.join('|').toStdString();
}

// A name longer than the sidebar is wide ends in "…" inside the switcher, never cut through a
// letter at its edge.
TEST_F(WatchScreensTest, SwitcherElidesALongName) {
    const QString name = QStringLiteral("Extraordinarily Long Habit Tracker Name For Everyone");
    fill({watchScreensApp("7", name)});
    fake.window.setWatchID(QStringLiteral("7|us"));
    WatchSwitcher switcher(fake.context());
    switcher.resize(200, switcher.sizeHint().height());
    switcher.show();
    QApplication::processEvents();
    EXPECT_EQ(switcher.labelText(), name);
    // The card draws the name cut with "…" inside its slot; the slot stays inside the card.
    for (const QWidget* part : switcher.findChildren<QWidget*>()) {
        if (part->isVisible()) {
            EXPECT_LE(part->geometry().right(), switcher.width()) << part->metaObject()->className();
        }
    }
    test::saveShots(switcher, QStringLiteral("watch-switcher-long-name"));
}

TEST_F(WatchScreensTest, SwitcherListMarksTheShownAppAndMoves) {
    fill({watchScreensApp("1", "beta"), watchScreensApp("2", "Tally – Counter"), watchScreensApp("2", "Tally – Counter", "gb")});
    fake.window.setWatchID(QStringLiteral("2|gb"));
    WatchSwitcher switcher(fake.context());
    switcher.show();
    EXPECT_EQ(switcher.labelText(), QStringLiteral("Tally"));
    EXPECT_EQ(switcher.toolTip(), QStringLiteral("Tally – Counter, United Kingdom. Switch to another watched app."));
    watch().setRunning({QStringLiteral("2|us")});
    EXPECT_FALSE(switcher.spinning());
    watch().setRunning({QStringLiteral("2|gb")});
    EXPECT_TRUE(switcher.spinning());
    watch().setRunning({});
    // Return and keypad Enter open the list as Space does.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::NoModifier},
                                         std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
        ASSERT_TRUE(switcher.popover() == nullptr || !switcher.popover()->isVisible());
        QTest::keyClick(&switcher, key, modifiers);
        ASSERT_TRUE(switcher.popover() != nullptr && switcher.popover()->isVisible());
        QTest::keyClick(switcher.popover(), Qt::Key_Escape);
        QApplication::processEvents();
    }

    WatchSwitcherList list(fake.context());
    QSignalSpy dismissed(&list, &WatchSwitcherList::dismissRequested);
    QStringList marked;
    QStringList spoken;
    for (WatchSwitcherRow* row : list.rows()) {
        const auto* mark = row->findChild<QWidget*>(QStringLiteral("selectedMark"));
        marked << row->accessibleName() +
                      (mark && mark->isVisibleTo(row) ? QStringLiteral("*") : QString());
        // Assistive technology hears which row is chosen; the add row is no choice.
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(row);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->role(), QAccessible::Button);
        spoken << told->text(QAccessible::Name) +
                      (told->state().selectable ? QStringLiteral("?") : QString()) +
                      (told->state().selected ? QStringLiteral("*") : QString());
    }
    EXPECT_EQ(marked, QStringList({"All Watched Apps", "beta", "Tally", "Tally*", "Watch an App…"}));
    EXPECT_EQ(spoken.join(QLatin1Char('|')).toStdString(),
              "All Watched Apps?|beta?|Tally?|Tally?*|Watch an App…");
    test::saveShots(list, QStringLiteral("watch-switcher-list"));
    // The row the keyboard is on stands out 3:1 from itself unfocused, along its edge.
    list.show();
    QApplication::setActiveWindow(&list);
    WatchSwitcherRow* focusedRow = list.rows().at(1);
    const QImage before = focusedRow->grab().toImage();
    focusedRow->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(focusedRow->hasFocus());
    const QImage after = focusedRow->grab().toImage();
    int ringed = 0;
    for (int x = 0; x < after.width(); ++x) {
        ringed += test::contrastRatio(after.pixelColor(x, 1), before.pixelColor(x, 1)) >= 3 ? 1 : 0;
    }
    EXPECT_GE(ringed, after.width() / 2);
    list.rows().first()->click();
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_EQ(fake.window.watchID(), std::nullopt);
    EXPECT_TRUE(fake.window.watching());
}

// Names come from the App Store: one that looks like markup, or holds an ampersand or quotes,
// is shown as written wherever it appears.
TEST_F(WatchScreensTest, AnAppNameIsShownAsWrittenEverywhere) {
    for (const QString& name : {QStringLiteral("<b>Zorbly</b> & \"Co\""),
                                QStringLiteral("Zorbly & \"Co\"")}) {
        SCOPED_TRACE(name.toStdString());
        fill({watchScreensApp("2", name), watchScreensApp("3", "Other")});
        fake.window.setWatchID(QStringLiteral("2|us"));
        WatchSwitcher switcher(fake.context());
        switcher.show();
        EXPECT_TRUE(test::shownToolTip(switcher.toolTip()).startsWith(name + QStringLiteral(", ")))
            << switcher.toolTip().toStdString();
        EXPECT_EQ(test::markupNotShownAsWritten(switcher, name, "Zorbly"), "");
        WatchSwitcherList list(fake.context());
        EXPECT_EQ(test::markupNotShownAsWritten(list, name, "Zorbly"), "");

        WatchView view(fake.context());
        view.resize(1100, 900);
        view.show();
        QApplication::processEvents();
        ASSERT_TRUE(qobject_cast<WatchDetailPage*>(view.content()));
        EXPECT_EQ(test::markupNotShownAsWritten(view, name, "Zorbly"), "");
        test::child<QAbstractButton>(view, QStringLiteral("allAppsButton"))->click();
        QApplication::processEvents();
        ASSERT_TRUE(qobject_cast<WatchOverview*>(view.content()));
        EXPECT_EQ(test::markupNotShownAsWritten(view, name, "Zorbly"), "");
        watchScreensSpinUntil([&] { return watch().running().isEmpty(); });
    }
}

} // namespace
} // namespace vantora
