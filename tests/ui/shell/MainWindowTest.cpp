#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <qcorotimer.h>

#include "account/AccountSession.h"
#include "account/SignInFlow.h"
#include "app/WindowModel.h"
#include "connect/ASCCredentials.h"
#include "reports/ASCSession.h"
#include "tracking/WatchedApp.h"
#include "app/WindowSession.h"
#include "model/AnalysisRun.h"
#include "model/KeychainStore.h"
#include "platform/ManualClock.h"
#include "ui/account/KeyringWaitPage.h"
#include "ui/apppage/AddAppConnectPath.h"
#include "ui/apppage/AddAppSheet.h"
#include "ui/kit/AlertSheet.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "app/SettingsRouter.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/shell/DetailHost.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/SidebarView.h"
#include "ui/shell/WindowPresenters.h"
#include "support/RunTask.h"
#include "analysis/AnalysisSession.h"
#include "appstore/AppInfoStore.h"
#include "appstore/SearchTopStore.h"
#include "scoring/PopularityStore.h"
#include "tracking/RankTracker.h"
#include "support/WaitUntil.h"
#include "support/ui/Child.h"
#include "support/ui/PictureFaults.h"
#include "support/ui/RefreshCount.h"
#include "support/ui/ServicesOverFake.h"
#include "support/ui/WidgetShots.h"
#include "LateKeyring.h"
#include "ShellFixture.h"

namespace vantora {
namespace {

using test::ShellFixture;

DetailHost::Kind pageKind(const MainWindow& window) {
    const auto* host = window.findChild<DetailHost*>();
    return host ? host->kind() : DetailHost::Kind::none;
}

TEST(MainWindowTest, OpensTitledAtItsDefaultAndMinimumSize) {
    ShellFixture fixture(false);
    MainWindow window(*fixture.services);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vantora"));
    EXPECT_EQ(window.size(), QSize(1360, 860));
    EXPECT_EQ(window.minimumSize(), QSize(980, 620));
}

TEST(MainWindowTest, SignedOutShowsTheGateAndSignedInTheSidebarBesideTheWelcomePage) {
    {
        ShellFixture fixture(false);
        MainWindow window(*fixture.services);
        window.show();
        EXPECT_TRUE(window.gate()->isVisible());
        // The working panes are made only once the user is signed in.
        EXPECT_EQ(window.sidebar(), nullptr);
    }
    ShellFixture fixture;
    MainWindow window(*fixture.services);
    window.show();
    EXPECT_EQ(window.gate(), nullptr);
    EXPECT_TRUE(window.sidebar()->isVisible());
    EXPECT_TRUE(window.sidebar()
                    ->findChild<QWidget*>(QStringLiteral("sidebarEmptyState"))
                    ->isVisible());
    EXPECT_EQ(pageKind(window), DetailHost::Kind::welcome);
    // The sidebar column's width and the room beside it make the model's sidebar width.
    EXPECT_EQ(window.session().model().sidebarWidth(), window.sidebar()->width() + 16);
    EXPECT_TRUE(window.session().model().sidebarVisible());
    window.setSidebarShown(false);
    EXPECT_FALSE(window.session().model().sidebarVisible());
}

TEST(MainWindowTest, SigningInLaterMakesTheWorkingPanesOnTheShownApp) {
    const auto up = std::make_shared<bool>(false);
    ShellFixture fixture(false, test::lateKeyring(up));
    const auto app = fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen"));
    MainWindow window(*fixture.services);
    window.show();
    EXPECT_TRUE(window.gate()->isVisible());
    EXPECT_EQ(pageKind(window), DetailHost::Kind::none);

    *up = true;
    test::runTask(fixture.services->account().readStoredSignInAgain());
    ASSERT_TRUE(window.isSignedIn());
    // The gate served its sign-in and goes; a sign-out makes a new one.
    EXPECT_EQ(window.gate(), nullptr);
    ASSERT_NE(window.sidebar(), nullptr);
    EXPECT_TRUE(window.sidebar()->isVisible());
    EXPECT_TRUE(window.session().model().sidebarVisible());
    EXPECT_EQ(window.session().model().selectedApp(), app);
    EXPECT_EQ(pageKind(window), DetailHost::Kind::app);
    EXPECT_TRUE(window.detail()->isVisible());
}

// A keyring that takes its time: every read waits until it is told to answer, then finds the
// kept device secret and App Store Connect key.
QCoro::Task<SecretReadResult> slowKeyringRead(std::shared_ptr<bool> answering, QString name) {
    while (!*answering) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    }
    if (name == AccountSession::deviceSecretKey()) {
        co_return SecretReadResult{SecretReadResult::State::found, QStringLiteral("device-secret")};
    }
    if (name == ASCCredentials::keychainItem()) {
        ASCCredentials key;
        key.issuerID = QStringLiteral("issuer");
        key.keyID = QStringLiteral("KEY1234567");
        key.privateKeyPEM = QStringLiteral("not a key");
        co_return SecretReadResult{SecretReadResult::State::found, QString::fromUtf8(key.toJson())};
    }
    co_return SecretReadResult{SecretReadResult::State::absent, QString()};
}

// The first window never waits for the keyring, nor does it invite a sign-in before the keyring
// has said whether someone is signed in: it shows that it reads the sign-in, says after a while
// that the keyring has not answered and what to do, and follows with what the keyring holds when
// it answers: the sign-in and the App Store Connect key, or the invitation to sign in.
TEST(MainWindowTest, TheFirstWindowWaitsForTheKeyringWithoutInvitingASignIn) {
    // The program's clock for the wait's patience; it stays for the run, since work the window
    // started may still be waiting on it when the test ends.
    static auto* clock = new ManualClock();
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "a sign-in kept" : "none kept");
        Clock::setCurrent(clock);
        const auto answering = std::make_shared<bool>(false);
        ShellFixture fixture(
            false, std::make_shared<KeychainStore>(
                       KeychainStore::unread({AccountSession::deviceSecretKey(),
                                              AccountSession::accountEmailKey(),
                                              AccountSession::deviceIdKey(),
                                              ASCCredentials::keychainItem()}),
                       [answering, kept](QString name) {
                           return slowKeyringRead(answering, kept ? std::move(name) : QString());
                       }));
        MainWindow window(*fixture.services);
        window.show();
        EXPECT_FALSE(window.isSignedIn());
        EXPECT_EQ(window.gate(), nullptr);
        EXPECT_EQ(window.sidebar(), nullptr);
        auto* wait = qobject_cast<KeyringWaitPage*>(window.keyringWait());
        ASSERT_NE(wait, nullptr);
        EXPECT_TRUE(wait->isVisible());
        EXPECT_EQ(wait->title(), KeyringWaitPage::readingTitle());
        for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
            EXPECT_FALSE(button->isVisible() && button->text().contains(QStringLiteral("Continue")))
                << button->text().toStdString();
        }
        if (kept) {
            test::saveShots(window, QStringLiteral("keyring-reading"));
        }

        clock->advance(AccountSession::keyringPatienceSeconds - 0.5);
        EXPECT_EQ(wait->title(), KeyringWaitPage::readingTitle());
        clock->advance(0.5);
        EXPECT_EQ(wait->title(), KeyringWaitPage::notAnsweringTitle());
        EXPECT_EQ(wait->message(), KeyringWaitPage::notAnsweringMessage());
        const auto labels = wait->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
            return label->isVisible() && label->text() == KeyringWaitPage::notAnsweringTitle();
        }));
        EXPECT_EQ(window.gate(), nullptr);
        if (kept) {
            test::saveShots(window, QStringLiteral("keyring-not-answering"));
        }

        // A sign-in begun meanwhile waits for the read under way rather than asking anew.
        fixture.services->account().beginSignIn(SignInFlow::Step::Welcome);

        *answering = true;
        ASSERT_TRUE(test::waitUntil([&] { return window.keyringWait() == nullptr; }));
        EXPECT_EQ(fixture.services->account().keyringWait(), AccountSession::KeyringWait::none);
        if (kept) {
            EXPECT_TRUE(window.isSignedIn());
            EXPECT_EQ(window.gate(), nullptr);
            EXPECT_EQ(fixture.services->account().signInFlow(), nullptr);
            ASSERT_TRUE(test::waitUntil([&] { return fixture.services->asc().isConnected(); }));
            EXPECT_EQ(fixture.services->asc().credentials()->keyID, QStringLiteral("KEY1234567"));
        } else {
            EXPECT_FALSE(window.isSignedIn());
            ASSERT_NE(window.gate(), nullptr);
            EXPECT_TRUE(window.gate()->isVisible());
        }
        // The asks that waited for the read go on at the next turn of the event loop: let them end.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        Clock::setCurrent(nullptr);
    }
}

TEST(MainWindowTest, TheDetailFollowsTheModelWithAPageOfItsOwnPerApp) {
    ShellFixture fixture;
    const auto first = fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen"));
    const auto second = fixture.addApp(QStringLiteral("2"), QStringLiteral("Tally"), 5);
    MainWindow window(*fixture.services);
    window.show();
    WindowModel& model = window.session().model();
    // Nothing stored: the youngest app is shown.
    EXPECT_EQ(model.selectedApp(), first);
    EXPECT_EQ(pageKind(window), DetailHost::Kind::app);
    const QPointer<QWidget> page = window.detail();
    model.open(first);
    EXPECT_EQ(window.detail(), page);
    // A page that shows a run writes it into the model as it is made; one page comes all the same.
    auto run = std::make_shared<AnalysisRun>();
    run->setStorefront(QStringLiteral("us"));
    second->appendRun(run);
    model.open(second);
    // The page left goes off the screen at once and is deleted at the next turn.
    EXPECT_TRUE(page->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(model.currentRun(), run);
    EXPECT_EQ(window.detail()->parentWidget()->findChildren<QWidget*>(
                  QString(), Qt::FindDirectChildrenOnly).size(), 1);

    model.setExploring(true);
    model.setWatching(true);
    EXPECT_EQ(pageKind(window), DetailHost::Kind::watch);
    model.setWatching(false);
    EXPECT_EQ(pageKind(window), DetailHost::Kind::explore);
}

// A resize changes the window's room alone: the page laid out in that room redraws, and no other
// view (the sidebar, its switchers, the menus, the sheets' presenter) does, wherever the window is.
// The count holds every follower the window's model calls, whether or not it logs its redraws.
TEST(MainWindowTest, AResizeReachesOnlyThePagesThatShowTheWindowsRoom) {
    ShellFixture fixture;
    const auto app = fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen"));
    fixture.addRun(app, app->name());
    MainWindow window(*fixture.services);
    window.resize(1360, 860);
    window.show();
    WindowModel& model = window.session().model();
    const QString appPage = QStringLiteral("vantora::AppDetailView");
    const struct {
        const char* name;
        std::function<void()> open;
        // The view that shows the room here; the watch page does not.
        QString page;
    } places[] = {
        {"Plan", [&] { model.show(RunTab::Plan); }, appPage},
        {"Keywords", [&] { model.show(RunTab::Keywords); }, appPage},
        {"Rankings", [&] { model.show(RunTab::Rankings); }, appPage},
        {"Competitors", [&] { model.show(RunTab::Competitors); }, appPage},
        {"Performance", [&] { model.show(RunTab::Performance); }, appPage},
        {"Explore", [&] { model.openExploration(std::nullopt); }, QStringLiteral("vantora::ExploreView")},
        {"Watch", [&] { model.openWatch(std::nullopt); }, QString()},
    };
    const auto resizeTo = [&](int width) {
        const double before = model.windowWidth();
        window.resize(width, 860);
        ASSERT_TRUE(test::waitUntil([&] { return model.windowWidth() != before; }));
        // What a redraw asks for at a later turn is done too.
        for (int turn = 0; turn < 3; ++turn) {
            QApplication::processEvents();
        }
    };
    // A page's own loading may still change the stores it shows; a count during which one of
    // them changed is made again, so that what it holds is the resizes' doing alone.
    bool storesChanged = false;
    AnalysisSession& analysis = fixture.services->analysis();
    for (const Observable* store : std::initializer_list<const Observable*>{
             &analysis, &analysis.ranks(), &analysis.searchTops(), &analysis.popularity(),
             &analysis.appInfo()}) {
        QObject::connect(store, &Observable::changed, &window, [&storesChanged] { storesChanged = true; });
    }
    test::RefreshCount refreshes;
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        place.open();
        QApplication::processEvents();
        test::settleServices(*fixture.services);
        QStringList redrawn;
        int counts = 0;
        do {
            // Cleared before the turn that hands out the redraws earlier changes asked for: a
            // change within that turn asks for one the count would take for the resizes'.
            storesChanged = false;
            QApplication::processEvents();
            refreshes.clear();
            resizeTo(1200);
            resizeTo(1360);
            redrawn = refreshes.views();
        } while (storesChanged && ++counts < 20);
        ASSERT_FALSE(storesChanged) << "the stores never rested";
        QStringList others = redrawn;
        others.removeAll(place.page);
        EXPECT_TRUE(others.isEmpty()) << others.join(u' ').toStdString();
        if (!place.page.isEmpty()) {
            EXPECT_TRUE(redrawn.contains(place.page));
        }
    }
}

TEST(MainWindowTest, AWindowOpensOnWhatItsSlotShowedLast) {
    ShellFixture fixture;
    fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen"));
    const auto second = fixture.addApp(QStringLiteral("2"), QStringLiteral("Tally"), 5);
    {
        MainWindow window(*fixture.services, 3);
        window.show();
        window.session().model().open(second);
        window.session().model().setSection(RunTab::Rankings);
        window.close();
    }
    MainWindow again(*fixture.services, 3);
    again.show();
    EXPECT_EQ(again.session().model().selectedApp(), second);
    EXPECT_EQ(again.session().model().section(), RunTab::Rankings);
}

TEST(MainWindowTest, ConfirmingARemovalDeletesTheAppAndMovesEveryWindowOn) {
    ShellFixture fixture;
    const auto first = fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen: Sleep Better"));
    const auto second = fixture.addApp(QStringLiteral("2"), QStringLiteral("Tally"), 5);
    MainWindow window(*fixture.services);
    MainWindow other(*fixture.services, 1);
    window.show();
    other.show();
    other.session().model().open(first);
    WindowModel& model = window.session().model();

    // Dismissing deletes nothing and clears the request; Return, Cancel's here, neither.
    for (const bool byReturn : {false, true}) {
        model.setPendingRemoval(first);
        AlertSheet* box = window.presenters().confirmation();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->title(), QStringLiteral("Remove Lumen from Vantora?"));
        if (byReturn) {
            QWidget* focused = box->focusWidget();
            QTest::keyClick(focused != nullptr ? focused : box, Qt::Key_Return);
        } else {
            QTest::keyClick(box, Qt::Key_Escape);
        }
        EXPECT_EQ(model.pendingRemoval(), nullptr);
        EXPECT_EQ(fixture.services->trackedApps().size(), 2);
    }

    model.setPendingRemoval(first);
    AlertSheet* box = window.presenters().confirmation();
    ASSERT_TRUE(box);
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == QStringLiteral("Remove")) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    EXPECT_EQ(model.pendingRemoval(), nullptr);
    EXPECT_EQ(fixture.services->trackedApps(), QList{second});
    EXPECT_EQ(model.selectedApp(), second);
    EXPECT_EQ(other.session().model().selectedApp(), second);
}

TEST(MainWindowTest, TheAddAppSheetOpensWithItsLinkAndForgetsItWhenClosed) {
    ShellFixture fixture;
    MainWindow window(*fixture.services);
    window.show();
    WindowModel& model = window.session().model();
    model.addAppWithLink(AddAppSource::Link, QStringLiteral("https://apps.apple.com/us/app/x/id5"));
    QDialog* sheet = window.presenters().addAppSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    sheet->reject();
    EXPECT_FALSE(model.showAddApp());
    EXPECT_EQ(model.pendingLink(), std::nullopt);

    // Feedback likewise clears its kind when its sheet closes.
    model.setFeedback(FeedbackKind::Bug);
    ASSERT_TRUE(window.presenters().feedbackSheet());
    window.presenters().feedbackSheet()->reject();
    EXPECT_EQ(model.feedback(), std::nullopt);
}

// The settings window on screen, if any.
SettingsWindow* shownSettings() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* settings = qobject_cast<SettingsWindow*>(top); settings && settings->isVisible()) {
            return settings;
        }
    }
    return nullptr;
}

TEST(MainWindowTest, SettingsOpenOnTheTabTheButtonIsAbout) {
    ShellFixture fixture;
    MainWindow window(*fixture.services);
    window.show();
    WindowModel& model = window.session().model();

    // Add App's "Connect in Settings": the App Store Connect tab, and the sheet, still open for
    // the list that follows, no longer blocks the window.
    model.addAppWithLink(AddAppSource::Connect, std::nullopt);
    auto* sheet = qobject_cast<AddAppSheet*>(window.presenters().addAppSheet());
    ASSERT_TRUE(sheet);
    PillButton* connect = sheet->findChild<PillButton*>(QStringLiteral("connectButton"));
    ASSERT_TRUE(connect->isVisible());
    EXPECT_EQ(connect->text(), "Connect in Settings");
    QTest::mouseClick(connect, Qt::LeftButton);
    SettingsWindow* settings = shownSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->tabs()->tabText(settings->tabs()->currentIndex()), "App Store Connect");
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    sheet->reject();

    // Performance's "Open Settings" of an app without a connection, with the window on
    // another tab: the App Store Connect tab again.
    settings->tabs()->setCurrentIndex(int(SettingsTab::account));
    auto app = fixture.addApp(QStringLiteral("100"), QStringLiteral("Lumen"));
    std::unique_ptr<QWidget> performance(ScreenFactory::parts().performanceSection(
        ScreenContext{*fixture.services, model, ScreenFactory::parts()}, app, &window));
    performance->show();
    PillButton* open = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        for (auto* button : performance->findChildren<PillButton*>()) {
            if (button->text() == QStringLiteral("Open Settings") && button->isVisible()) {
                open = button;
            }
        }
        return open != nullptr;
    }));
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(shownSettings(), settings);
    EXPECT_EQ(settings->tabs()->tabText(settings->tabs()->currentIndex()), "App Store Connect");
    settings->close();
}

TEST(MainWindowTest, TheSignInSheetBlursTheWindowAndClosingItEndsTheFlow) {
    ShellFixture fixture(false);
    MainWindow window(*fixture.services);
    window.show();
    AccountSession& account = fixture.services->account();
    account.beginSignIn(SignInFlow::Step::Welcome);
    QDialog* sheet = window.presenters().signInSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(window.isBlurred());
    sheet->reject();
    EXPECT_EQ(account.signInFlow(), nullptr);
    EXPECT_FALSE(window.isBlurred());
}

TEST(MainWindowTest, EachConfirmationNamesItsItemAndClearsItsRequest) {
    ShellFixture fixture;
    const auto app = fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen"));
    app->setStorefront(QStringLiteral("gb"));
    const auto exploration = fixture.addExploration(QStringLiteral("Sleep sounds"), QStringLiteral("us"));
    MainWindow window(*fixture.services);
    window.show();
    WindowModel& model = window.session().model();

    model.setConfirmFindKeywords(app);
    AlertSheet* box = window.presenters().confirmation();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title(), QStringLiteral("Find keywords again for the United Kingdom?"));
    // The title and the message are the sheet's own texts, not a window title a window
    // manager may leave out.
    const auto* shownTitle = box->findChild<QLabel*>(QStringLiteral("alertTitle"));
    ASSERT_NE(shownTitle, nullptr);
    EXPECT_TRUE(shownTitle->isVisible());
    EXPECT_EQ(shownTitle->text(), box->title());
    EXPECT_TRUE(test::child<QLabel>(box, QStringLiteral("alertMessage"))->isVisible());
    test::saveShots(*box, QStringLiteral("shell-confirm-find-keywords"));
    // Return chooses to find keywords; the destructive ones default to Cancel.
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Find Keywords"));
    box->reject();
    EXPECT_EQ(model.confirmFindKeywords(), nullptr);

    model.setPendingUnwatch(WatchedApp{QStringLiteral("9"), QStringLiteral("us"),
                                       QStringLiteral("Orbit - Habits"), {}, {}, {}, {}, {}});
    box = window.presenters().confirmation();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title(), QStringLiteral("Stop watching Orbit?"));
    EXPECT_TRUE(box->message().contains(QStringLiteral(" 0 days of history")));
    test::saveShots(*box, QStringLiteral("shell-confirm-unwatch"));
    box->reject();
    EXPECT_EQ(model.pendingUnwatch(), std::nullopt);

    model.openExploration(exploration->id());
    model.setPendingExplorationRemoval(exploration);
    box = window.presenters().confirmation();
    ASSERT_TRUE(box);
    EXPECT_NE(box->defaultButton()->text(), QStringLiteral("Delete"));
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == QStringLiteral("Delete")) {
            button->click();
        }
    }
    EXPECT_EQ(model.explorationID(), std::nullopt);
    EXPECT_TRUE(model.exploring());
    EXPECT_TRUE(fixture.context().fetch<Exploration>().isEmpty());
}

TEST(MainWindowTest, LooksRightWithApps) {
    ShellFixture fixture;
    fixture.addApp(QStringLiteral("1"), QStringLiteral("Lumen: Sleep Better"));
    fixture.addApp(QStringLiteral("2"), QStringLiteral("Tally"), 5);
    fixture.addExploration(QStringLiteral("Sleep sounds"), QStringLiteral("us"));
    MainWindow window(*fixture.services);
    window.resize(1100, 700);
    window.session().model().setSection(RunTab::Keywords);
    window.show();
    // The sidebar, on the well colour, fills the window's leading edge.
    EXPECT_EQ(test::pictureFaults(window, Palette::well()).join(QLatin1Char('\n')).toStdString(), "");
    test::saveShots(window, QStringLiteral("shell-main-window"));
    test::saveShots(*window.sidebar(), QStringLiteral("shell-sidebar"));
}

} // namespace
} // namespace vantora
