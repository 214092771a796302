/*
 * Drives the exploring screens over a fake server and in-memory test services: the start form, the
 * progress checklist, the page with its table, chart and bars, and the inspector. The fixture
 * saves an exploration, scores three of its five searches and points the fake window at it; most
 * tests then open the section or build one widget on its own, act on it through clicks, keys or
 * signals, and read the outcome back from the widgets, the window and the stores. Runs and fills
 * finish on the event loop, so tests poll for their end, and flush deferred deletes where a
 * replaced widget could still be found. Any run a test starts has to end before the fixture
 * settles the services and goes away.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QVariantAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QLabel>
#include <QTest>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "analysis/AnalysisSession.h"
#include "appstore/SearchTopStore.h"
#include "explore/ExploreSession.h"
#include "model/Exploration.h"
#include "platform/Async.h"
#include "model/TrackedApp.h"
#include "tracking/RankTracker.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "scoring/PopularityStore.h"
#include "support/ui/Child.h"
#include "support/ui/HeadingClick.h"
#include "support/ui/PictureFaults.h"
#include "support/ui/PopUpPicks.h"
#include "support/ui/ServicesOverFake.h"
#include "support/ui/ShownText.h"
#include "support/ui/WidgetShots.h"
#include "app/ArtworkSource.h"
#include "support/FakeAnswer.h"
#include "support/FakeHttpServer.h"
#include "support/Latch.h"
#include "support/WaitUntil.h"
#include "ui/kit/AlertSheet.h"
#include "ui/kit/ContentSlot.h"
#include "ui/kit/CrossFade.h"
#include "ui/kit/GlassSegmented.h"
#include "ui/kit/InputField.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/PopUpButton.h"
#include "ui/kit/ShownWhole.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/ShortDayText.h"
#include "ui/domain/PublishHistoryTexts.h"
#include "ui/kit/TickPop.h"
#include "ui/kit/ProgressChecklist.h"
#include "ui/domain/ExploreTile.h"
#include "ui/domain/StorefrontPicker.h"
#include "ui/explore/ExplorationPage.h"
#include "ui/explore/ExploreChartCard.h"
#include "ui/explore/ExploreChartMath.h"
#include "ui/explore/ExploreDetailPane.h"
#include "ui/explore/ExploreProgressView.h"
#include "ui/explore/ExploreStartView.h"
#include "ui/explore/ExploreTable.h"
#include "ui/explore/ExploreView.h"
#include "ui/explore/KeptBar.h"
#include "ui/explore/RankBar.h"

namespace vantora {
namespace {

// Every search made here has the same score of 1, so that score cannot decide an order; the tests
// tell searches apart by text, rank, and the figures the fixture records. A search without a rank
// argument counts as unranked.
ExploreResults::Search exploreScreensSearch(const QString& text, QStringList origins,
                                            std::optional<qint64> rank = std::nullopt) {
    ExploreResults::Search search;
    search.text = text;
    search.score = 1;
    search.origins = std::move(origins);
    search.rank = rank;
    return search;
}

// Whether a label of the widget showing the text is announced as a heading.
bool exploreReadsAsHeading(const QWidget& root, const QString& text) {
    // The first label with this exact text decides the answer, even if a later label with the same
    // text has another role.
    for (auto* label : root.findChildren<QLabel*>()) {
        if (label->text() == text) {
            QAccessibleInterface* told = QAccessible::queryAccessibleInterface(label);
            return told && told->role() == QAccessible::Heading;
        }
    }
    return false;
}

// The texts of every label under the widget.
QStringList exploreLabelTexts(const QWidget& root) {
    // Hidden labels are included, since the child search does not look at visibility.
    QStringList texts;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts;
}

// Googletest builds a new fixture for each test, so saved explorations, the window's choices and
// the fake server's answers do not leak from one test to the next. The stores are filled directly,
// without a run, which lets a test open a finished exploration at once.
class ExploreScreensTest : public ::testing::Test {
protected:
    // A saved exploration of five searches, three of them scored, and the window on it.
    std::shared_ptr<Exploration> save(bool ranked) {
        // The ranks are 4, 12, 60, none and 9. A tier of 10 therefore lets through two searches,
        // teleprompter and autocue, and the unranked one has to sort last. Tests rely on these
        // numbers and on the order of this list.
        ExploreResults results;
        results.generatedAt = QDateTime::currentDateTime();
        results.searches = {exploreScreensSearch("teleprompter", {"seed"}, 4),
                            exploreScreensSearch("teleprompter app", {"hint:tele"}, 12),
                            exploreScreensSearch("script reader", {"title:Script Pro"}, 60),
                            exploreScreensSearch("video cue cards", {"desc:Cue", "desc:Prompt"}),
                            exploreScreensSearch("autocue", {"tracked"}, 9)};
        for (int index = 0; index < 3; ++index) {
            results.apps << ExploreResults::App{QString::number(100 + index), "App", "Video", 10, 1, 1};
        }
        // A ranked exploration also carries the user's own apps. Only 901 has a place, 7, and only
        // for the first search, so a comparison with 901 has exactly one value to show.
        if (ranked) {
            ExploreResults::RankedFor rankedFor;
            rankedFor.appId = "100";
            rankedFor.name = "Script Pro – Teleprompter";
            rankedFor.checked = 5;
            rankedFor.ownApps = {{"900", "Cue Cards"}, {"901", "Another"}};
            results.rankedFor = rankedFor;
            results.searches[0].ownRanks = QMap<QString, qint64>{{"901", 7}};
        }
        auto exploration = std::make_shared<Exploration>("teleprompter", "teleprompter", "us", results);
        fake.services->store().mainContext().insert(exploration);
        // Only the first three searches get figures. The last two, video cue cards and autocue,
        // stay without popularity and difficulty, which is what the ordering and the "3 of 5"
        // checks depend on.
        score("teleprompter", 70, 3);
        score("teleprompter app", 40, 5);
        score("script reader", 10, 1);
        fake.window.setExplorationID(exploration->id());
        return exploration;
    }

    // Gives one search both of its figures for the us storefront: the top results from which
    // difficulty is judged, and the popularity signal. Both carry today's date, so they count as
    // today's readings.
    void score(const QString& search, qint64 ratings, qint64 nFull) {
        AnalysisSession& analysis = fake.services->analysis();
        SearchTop top;
        top.date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        for (int index = 0; index < 5; ++index) {
            // Ratings grow with the index: 70 gives 70, 140, 210, 280 and 350. The ids 200 to 204
            // overlap neither the exploration's own apps (100 to 102) nor the user's apps (900 and
            // 901).
            top.entries << SearchTop::Entry{QString::number(200 + index), QStringLiteral("Rival %1").arg(index),
                                            ratings * (index + 1), QStringLiteral("Video"), QString()};
            top.names << QStringLiteral("Rival %1").arg(index);
        }
        analysis.searchTops().fillTopResults(top, QStringLiteral("us"), search);
        PopularitySignals signal;
        signal.term = search;
        signal.minPrefix = 3;
        signal.posMin = 0;
        signal.posFull = 0;
        signal.nFull = nFull;
        signal.date = top.date;
        analysis.popularity().record(signal, QStringLiteral("us"), search);
    }

    // Fills a page started end (cancelled with the page) before their stores go away: the
    // stores' cache reads and the turns of the loop they resume on are let run out.
    void TearDown() override { test::settleServices(*fake.services); }

    // The section in a window wide enough for its inspector.
    std::unique_ptr<ExploreView> openSection() {
        // The window's width is set before the view is built because the inspector is shown only
        // when the window has room for it.
        fake.window.setWindowWidth(1500);
        auto view = std::make_unique<ExploreView>(fake.context());
        view->resize(1400, 900);
        view->show();
        QApplication::processEvents();
        return view;
    }

    // Holds the services, the fake server they talk to and the window's state; every widget under
    // test gets its context from here.
    test::ServicesOverFake fake;
};

TEST_F(ExploreScreensTest, StartFormNeedsASeedAndOffersModesForAnApp) {
    ExploreStartView form(fake.context());
    form.resize(1000, 700);
    form.show();
    const auto* startButton = form.findChild<QAbstractButton*>(QStringLiteral("startButton"));
    const auto* modes = form.findChild<ContentSlot*>(QStringLiteral("modes"));
    ASSERT_NE(startButton, nullptr);
    ASSERT_NE(modes, nullptr);
    EXPECT_FALSE(form.canStart());
    EXPECT_FALSE(startButton->isEnabled());
    // Blank text, line breaks included, does not count as a seed.
    form.setSeed(QStringLiteral("  \n "));
    EXPECT_FALSE(form.canStart());
    form.setSeed(QStringLiteral("  teleprompter   app "));
    EXPECT_TRUE(form.canStart());
    // Words leave the slot for the modes empty; only a seed that reads as an app fills it.
    EXPECT_EQ(modes->content(), nullptr);
    form.setSeed(QStringLiteral("https://apps.apple.com/us/app/tally/id1234567890"));
    EXPECT_TRUE(form.seedIsApp());
    EXPECT_NE(modes->content(), nullptr);
    EXPECT_EQ(form.storefront(), QStringLiteral("us"));
    test::saveShots(form, QStringLiteral("explore-start"));
    // The storefront picked is stored and shown.
    auto* picker = form.findChild<StorefrontPicker*>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->selection(), QStringLiteral("us"));
    // Emitting the picker's signal stands for a user's choice, so the test needs no open menu.
    emit picker->chosen(QStringLiteral("gb"));
    EXPECT_EQ(form.storefront(), QStringLiteral("gb"));
    EXPECT_EQ(picker->selection(), QStringLiteral("gb"));
    // A second form built from the same context starts with gb, which shows that the choice was
    // stored and not just held by the first form.
    EXPECT_EQ(ExploreStartView(fake.context()).storefront(), QStringLiteral("gb"));
    EXPECT_EQ(ExploreStartView::storefrontHelp(QStringLiteral("gb")),
              QStringLiteral("United Kingdom. People search differently in each country."));
}

// The mode chosen for an app is passed only while the field reads as an app; words start a
// niche whatever was chosen before.
TEST_F(ExploreScreensTest, StartPassesTheChosenModeOnlyForAnApp) {
    ExploreStartView form(fake.context());
    form.resize(1000, 700);
    form.show();
    QApplication::processEvents();
    QList<std::pair<QString, ExploreMode>> started;
    // The signal's arguments are gathered in order, so each case can check both how many starts
    // there were and what was passed.
    QObject::connect(&form, &ExploreStartView::started,
                     [&started](const QString& seed, ExploreMode mode) { started.append({seed, mode}); });
    const auto* modes = form.findChild<ContentSlot*>(QStringLiteral("modes"));
    ASSERT_NE(modes, nullptr);
    struct Case {
        QString seed;
        bool pickRanked;
        ExploreMode passed;
    };
    // The order of the cases matters, because one form runs through them all. The first case picks
    // the ranked mode; the second picks nothing and still expects it, so the choice is remembered.
    // The last two expect a niche although that choice still stands: one is a store link without
    // an id, the other plain words.
    const QList<Case> cases = {
        {QStringLiteral("1234567890"), true, ExploreMode::rankedFor},
        {QStringLiteral("https://apps.apple.com/gb/app/tally/id1234567890?mt=8"), false, ExploreMode::rankedFor},
        {QStringLiteral("https://apps.apple.com/gb/app/tally"), false, ExploreMode::niche},
        {QStringLiteral("  cue   cards \n"), false, ExploreMode::niche},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.seed.toStdString());
        form.setSeed(test.seed);
        // A rough test that is right for these four seeds: a bare number starts with a digit, and
        // a full app link contains "id". The link that ends in the app's name has neither, so no
        // modes are expected for it.
        const bool app = test.seed.contains(QStringLiteral("id")) || test.seed.front().isDigit();
        EXPECT_EQ(modes->content() != nullptr, app);
        if (test.pickRanked) {
            auto* picker = modes->content()->findChild<GlassSegmented*>();
            ASSERT_NE(picker, nullptr);
            // The mode travels as an int inside the variant, the form in which the segments report
            // their value.
            emit picker->picked(QVariant(int(ExploreMode::rankedFor)));
            // The longer explanation is given the room of all its lines.
            auto* explanation = modes->content()->findChild<QLabel*>();
            ASSERT_NE(explanation, nullptr);
            // The layout has to run again with the longer text before the label's height can be
            // compared with the height its width calls for.
            QApplication::processEvents();
            EXPECT_TRUE(explanation->text().contains(QStringLiteral("Vantora checks up to 80 searches")));
            EXPECT_GE(explanation->height(), explanation->heightForWidth(explanation->width()));
            test::saveShots(form, QStringLiteral("explore-start-ranked"));
        }
        started.clear();
        form.start();
        ASSERT_EQ(started.size(), 1);
        // The seed is passed on exactly as typed, with its outer and doubled spaces; the form does
        // not tidy it up.
        EXPECT_EQ(started.at(0).first, test.seed);
        EXPECT_EQ(started.at(0).second, test.passed);
        // A second press while the run goes on is not a second start.
        form.start();
        EXPECT_EQ(started.size(), 1);
        // The run has to end before the next case, since a start during a run is not a start and
        // the next case would then record nothing.
        ASSERT_TRUE(test::waitUntil([this] { return !fake.services->explore().isRunning(); }));
    }
}

TEST_F(ExploreScreensTest, StartFormTitleIsAHeadingAndTheFieldsChangeDissolves) {
    ExploreStartView form(fake.context());
    form.resize(1000, 700);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(exploreReadsAsHeading(form, QStringLiteral("Explore a niche")));
    auto* fade = form.findChild<CrossFade*>(QStringLiteral("modesFade"));
    ASSERT_NE(fade, nullptr);
    // Going from an empty field to a word leaves the modes as they are, so there is nothing to
    // dissolve and no picture is taken.
    form.setSeed(QStringLiteral("cue"));
    EXPECT_EQ(fade->picture(), nullptr);
    form.setSeed(QStringLiteral("1234567890"));
    ASSERT_NE(fade->picture(), nullptr);
    EXPECT_EQ(fade->animation()->duration(), 150);
    EXPECT_EQ(fade->animation()->easingCurve().type(), QEasingCurve::InOutQuad);
    // The picture of the old look is dropped when the fade ends. Waiting for that makes sure the
    // next picture comes from the next change and is not left over from this one.
    ASSERT_TRUE(test::waitUntil([fade] { return fade->picture() == nullptr; }));
    // A number followed by a word no longer reads as an app, so the modes go away, and that change
    // dissolves too.
    form.setSeed(QStringLiteral("1234567890 cue"));
    EXPECT_NE(fade->picture(), nullptr);
}

// A code with no known country is shown in capitals, so q9 becomes Q9 and the sentence still has a
// subject.
TEST_F(ExploreScreensTest, StorefrontHelpNamesEvenAnUnknownCode) {
    const struct {
        QString code;
        QString help;
    } cases[] = {
        {QStringLiteral("us"), QStringLiteral("United States. People search differently in each country.")},
        {QStringLiteral("de"), QStringLiteral("Germany. People search differently in each country.")},
        {QStringLiteral("q9"), QStringLiteral("Q9. People search differently in each country.")},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(ExploreStartView::storefrontHelp(test.code), test.help) << test.code.toStdString();
    }
}

TEST_F(ExploreScreensTest, DismissingTheFailureAlertClearsTheFailure) {
    // A lookup that succeeds but finds no app is what makes the run for app 99 fail.
    fake.server.answer("GET", QStringLiteral("/lookup"),
                       test::FakeAnswer::json(200, R"({"resultCount":0,"results":[]})"));
    const auto section = openSection();
    ExploreSession& explore = fake.services->explore();
    explore.start(QStringLiteral("99"), QStringLiteral("us"), ExploreMode::rankedFor);
    AlertSheet* alert = nullptr;
    // The sheet appears only once the run has failed on the event loop, so it is searched for
    // again on each turn. Its visibility is checked too, since a sheet can exist before it is
    // shown.
    ASSERT_TRUE(test::waitUntil([&alert, &section] {
        alert = section->findChild<AlertSheet*>();
        return alert != nullptr && alert->isVisible();
    }));
    ASSERT_TRUE(explore.errorMessage().has_value());
    // The failure is said in the sheet itself, not only in a window title.
    const auto* title = alert->findChild<QLabel*>(QStringLiteral("alertTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->text(), QStringLiteral("Exploration failed"));
    EXPECT_EQ(alert->message(), *explore.errorMessage());
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons().first()->text(), QStringLiteral("OK"));
    test::saveShots(*alert, QStringLiteral("explore-failure-alert"));
    // Return, where the sheet puts the focus, dismisses it.
    QWidget* focused = alert->focusWidget();
    // The key goes to the widget in the sheet that holds the focus, as a real key press would; the
    // sheet itself takes it if nothing inside has the focus.
    QTest::keyClick(focused != nullptr ? focused : alert, Qt::Key_Return);
    // Closing the sheet clears the session's message at once, with no turn of the loop in between.
    EXPECT_EQ(explore.errorMessage(), std::nullopt);
}

// After a failure and its OK, the form holds what was typed, so trying again is one click.
TEST_F(ExploreScreensTest, AFailedExplorationKeepsWhatWasTyped) {
    fake.server.answer("GET", QStringLiteral("/lookup"),
                       test::FakeAnswer::json(200, R"({"resultCount":0,"results":[]})"));
    const auto section = openSection();
    const QString typed = QStringLiteral("https://apps.apple.com/us/app/tally/id99");
    auto* form = section->findChild<ExploreStartView*>();
    ASSERT_NE(form, nullptr);
    form->setSeed(typed);
    auto* start = form->findChild<QAbstractButton*>(QStringLiteral("startButton"));
    ASSERT_NE(start, nullptr);
    // Unlike the test before it, this one starts through the form's own button, so that the
    // section has typed text to bring back.
    start->click();
    AlertSheet* alert = nullptr;
    ASSERT_TRUE(test::waitUntil([&alert, &section] {
        alert = section->findChild<AlertSheet*>();
        return alert != nullptr && alert->isVisible();
    }));
    alert->buttons().first()->click();
    ExploreSession& explore = fake.services->explore();
    ASSERT_EQ(explore.errorMessage(), std::nullopt);
    // The form that was replaced by the progress may still be waiting for deletion. Flushing
    // deferred deletes makes sure the search below finds the current form and not the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form = section->findChild<ExploreStartView*>();
    ASSERT_NE(form, nullptr);
    auto* seed = form->findChild<InputField*>();
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->text(), typed);
    EXPECT_TRUE(form->seedIsApp());
    // The button is looked up again as well, because the earlier pointer belonged to the form that
    // started the run.
    start = form->findChild<QAbstractButton*>(QStringLiteral("startButton"));
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->isEnabled());
}

TEST(ExploreTableTopApps, NamesAndIconsComeFromTheInfoStoreWhenItKnowsThem) {
    ExploreLine line;
    // A line whose top results have not been read gives no apps at all.
    EXPECT_TRUE(ExploreTable::topApps(line, {}).isEmpty());
    SearchTop top;
    // Seven entries go in and five are expected back, ids 0 to 4, so the list is cut after the
    // fifth.
    for (int index = 0; index < 7; ++index) {
        top.entries << SearchTop::Entry{QString::number(index), QStringLiteral("Entry %1").arg(index), 1,
                                        QString(), QString()};
    }
    line.top = top;
    AppInfo known;
    known.id = QStringLiteral("1");
    known.name = QStringLiteral("Known");
    known.artworkURL = QStringLiteral("https://example.test/1.png");
    // Only app 1 is in the info map. It takes its name and artwork from there, while app 0 keeps
    // the name of its entry and has no picture.
    const QList<TopAppsStack::App> apps = ExploreTable::topApps(line, {{known.id, known}});
    ASSERT_EQ(apps.size(), 5);
    EXPECT_EQ(apps[0], (TopAppsStack::App{"0", "Entry 0", std::nullopt}));
    EXPECT_EQ(apps[1], (TopAppsStack::App{"1", "Known", QStringLiteral("https://example.test/1.png")}));
    EXPECT_EQ(apps[4].id, QStringLiteral("4"));
}

TEST_F(ExploreScreensTest, ProgressBeforeTheFirstStep) {
    // No run has been started, so the seed in the title is empty, yet the three steps are already
    // listed. With no count known, there is no done value for a bar.
    const ProgressChecklist::Progress progress = ExploreProgressView::progress(fake.services->explore());
    EXPECT_EQ(progress.title, QStringLiteral("Exploring “” in the United States"));
    ASSERT_EQ(progress.steps.size(), 3);
    for (const auto& step : progress.steps) {
        EXPECT_EQ(step.state, ProgressChecklist::Step::State::upcoming);
    }
    EXPECT_EQ(progress.done, std::nullopt);
}

// The checklist as the Explore section shows it: first only upcoming steps, then the first step
// running with its bar and count, which must show whole, not cut by the card's first height.
TEST_F(ExploreScreensTest, TheRunningStepShowsWholeOnceItStarts) {
    ExploreProgressView view(fake.services->explore());
    view.resize(1040, 760);
    view.show();
    QApplication::processEvents();
    auto* checklist = view.findChild<ProgressChecklist*>();
    ASSERT_NE(checklist, nullptr);
    // Motion is reduced so that the card is measured in its final layout and not halfway through a
    // change.
    checklist->setReduceMotion(true);
    // Starting from the real idle progress keeps the other two steps as the program builds them;
    // only the first step, the title, the message and the count are changed.
    ProgressChecklist::Progress running = ExploreProgressView::progress(fake.services->explore());
    running.title = QStringLiteral("Exploring “cue cards” in the United States");
    running.message = QStringLiteral("Searching the store for apps (0 of 3)");
    running.steps[0].state = ProgressChecklist::Step::State::current;
    running.steps[0].text = QStringLiteral("Searching the store for apps");
    running.done = 0;
    running.total = 3;
    checklist->setProgress(running);
    QApplication::processEvents();
    // A second round gives work that was queued during the first, such as a further layout, its
    // turn before anything is measured.
    QApplication::processEvents();

    // Every text and mark of the card has the room it asks for, and none is drawn over another.
    const QStringList cramped = test::crampedFaults(*checklist);
    EXPECT_TRUE(cramped.isEmpty()) << cramped.join(u'\n').toStdString();
    QStringList texts;
    for (const QLabel* label : checklist->findChildren<QLabel*>()) {
        // Visibility is judged relative to the card, so labels hidden inside it are left out of
        // the comparison.
        if (label->isVisibleTo(checklist)) {
            texts.append(label->text());
        }
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Searching the store for apps")));
    EXPECT_TRUE(texts.contains(QStringLiteral("0 of 3")));
    test::saveShots(view, QStringLiteral("explore-progress-running"));
}

TEST_F(ExploreScreensTest, SectionShowsThePageWithItsTableAndInspector) {
    const auto exploration = save(false);
    const auto section = openSection();
    ExploreView& view = *section;
    QApplication::processEvents();
    ASSERT_EQ(view.showing(), ExploreView::Showing::page);
    ExplorationPage* page = view.page();
    ASSERT_TRUE(page);
    // Popularity order, missing values last; the first line is selected once.
    QStringList texts;
    for (const ExploreLine& line : page->shownLines()) {
        texts << line.search.text;
    }
    // The three scored searches fill places 0 to 2. The two without popularity follow in the order
    // in which the exploration found them.
    EXPECT_EQ(texts.mid(3), QStringList({"video cue cards", "autocue"}));
    EXPECT_EQ(fake.window.exploreSelection().size(), 1);
    EXPECT_TRUE(view.inspector());
    // The header is marked with the Explore entry's own tile.
    const auto* tile = page->findChild<ExploreTile*>();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->size(), QSize(64, 64));
    test::saveShots(view, QStringLiteral("explore-page"));

    auto* table = page->findChild<ExploreTable*>();
    ASSERT_NE(table, nullptr);
    auto* rows = table->findChild<QTableView*>();
    ASSERT_NE(rows, nullptr);
    // A niche exploration has six columns; a ranked one has eight.
    EXPECT_EQ(rows->model()->columnCount(), 6);
    // The selection is shared through the window, so setting it there selects rows in the table
    // just as a click would.
    fake.window.setExploreSelection({QStringLiteral("autocue"), QStringLiteral("script reader")});
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(rows, &space);
    // Space acts on the whole selection, not only on the current row: neither of the two searches
    // was kept, so both become kept.
    EXPECT_EQ(exploration->kept(), QSet<QString>({"autocue", "script reader"}));
    QApplication::processEvents();
    ASSERT_TRUE(table->findChild<KeptBar*>());
    // Each box kept pops; one left alone does not.
    EXPECT_NE(table->tickPop()->animation(QStringLiteral("autocue")), nullptr);
    EXPECT_EQ(table->tickPop()->animation(QStringLiteral("teleprompter")), nullptr);
    EXPECT_EQ(rows->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("Keep \u201C%1\u201D").arg(texts.first()));
    // Copy gives the selected searches in the table's order, whatever order they were chosen in.
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    QApplication::sendEvent(rows, &copy);
    QStringList inOrder;
    for (const ExploreLine& line : page->shownLines()) {
        // The two selected searches are the very two just kept, so walking the shown lines and
        // taking the kept ones gives the selection in the table's order.
        if (line.kept) {
            inOrder << line.search.text;
        }
    }
    EXPECT_EQ(QApplication::clipboard()->text(), inOrder.join(QLatin1Char('\n')));
    test::saveShots(view, QStringLiteral("explore-kept"));
    // The caller owns the built menu. Since both searches are already kept, the menu offers to
    // stop keeping them, and the titles count the two. It is built but not opened.
    std::unique_ptr<QMenu> menu(table->buildMenu({QStringLiteral("script reader"), QStringLiteral("autocue")}));
    QStringList titles;
    for (QAction* action : menu->actions()) {
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(titles, QStringList({"Stop Keeping 2 Searches", "-", "Copy 2 Searches"}));
    menu.reset();
    // Space works as a toggle: with every selected search already kept, the same key stops keeping
    // them.
    QApplication::sendEvent(rows, &space);
    EXPECT_TRUE(exploration->kept().isEmpty());

    // The filter ignores case and matches part of the text, so TELE leaves teleprompter and
    // teleprompter app.
    view.setFilter(QStringLiteral("TELE"));
    EXPECT_EQ(page->shownLines().size(), 2);

    fake.window.setExploreSelection({});
    QKeyEvent lonely(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // With nothing selected, Space has no search to act on. The check fails only if the key was
    // accepted and something ended up kept.
    EXPECT_FALSE(QApplication::sendEvent(rows, &lonely) && lonely.isAccepted() &&
                 !exploration->kept().isEmpty());

    // The token is copied out while the page still exists, so that it can be asked about
    // cancellation after the page has been deleted.
    const std::optional<CancellationToken> token = page->fillToken();
    ASSERT_TRUE(token);
    EXPECT_FALSE(token->isCancelled());
    fake.window.newExploration();
    QApplication::processEvents();
    EXPECT_EQ(view.showing(), ExploreView::Showing::start);
    EXPECT_TRUE(view.filter().isEmpty());
    // The page is removed by a deferred delete, which has to be carried out before its effect on
    // the fill can be seen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The page went with the exploration, and its fill with it.
    EXPECT_TRUE(token->isCancelled());
}

// The mouse sorts the searches by a heading and turns the order round at a second click; the top
// apps' heading sorts nothing.
// The figures this computer keeps for an exploration's searches are read from their files when
// the page opens; the page waits for them, so a start is not timed whole on a table still
// without its popularity, and it is whole once they are read, network or not.
TEST_F(ExploreScreensTest, APageWaitsForItsKeptFiguresAndIsWholeOnceTheyAreRead) {
    const auto exploration = save(false);
    fake.window.setWindowWidth(1500);
    ExploreView view(fake.context());
    view.resize(1400, 900);
    // The view is shown here by hand because the fixture's helper also turns the event loop, which
    // could let the kept figures arrive before the first check.
    view.show();
    ASSERT_EQ(view.showing(), ExploreView::Showing::page);
    EXPECT_FALSE(ShownWhole::of(view)) << "whole before the kept figures were read";
    // The view counts as whole only once the files have been read. Polling turns the loop on which
    // those reads resume.
    ASSERT_TRUE(test::waitUntil([&view] { return ShownWhole::of(view); }));
    QStringList texts;
    for (const ExploreLine& line : view.page()->shownLines()) {
        texts << line.search.text;
    }
    // The scored searches lead; those without figures come last.
    EXPECT_EQ(texts.mid(3), QStringList({"video cue cards", "autocue"}));
}

TEST_F(ExploreScreensTest, AClickedHeadingSortsAndASecondTurnsTheOrder) {
    save(false);
    const auto section = openSection();
    ExplorationPage* page = section->page();
    ASSERT_TRUE(page);
    auto* rows = test::child<QTableView>(test::child<ExploreTable>(page));
    const auto* model = qobject_cast<const ExploreTableModel*>(rows->model());
    ASSERT_NE(model, nullptr);
    // The columns depend on the kind of exploration, so the places of the headings are asked of
    // the model and not written as numbers.
    const int search = int(model->columns().indexOf(ExploreTableModel::Column::search));
    const int top = int(model->columns().indexOf(ExploreTableModel::Column::top));
    ASSERT_GE(top, 0);
    const auto firstShown = [page] { return page->shownLines().first().search.text; };
    // The clicks build on each other. The first on the search heading sorts from A, so autocue
    // leads; the second reverses the order, so video cue cards leads; the click on the top apps
    // leaves that order as it was.
    const std::pair<int, QString> clicks[] = {
        {search, QStringLiteral("autocue")},
        {search, QStringLiteral("video cue cards")},
        {top, QStringLiteral("video cue cards")},
    };
    for (const auto& [heading, first] : clicks) {
        test::clickHeading(*rows, heading);
        QApplication::processEvents();
        EXPECT_EQ(firstShown(), first) << heading;
    }
}

// The user's sorting outlives a run shown in place of the page, and gives way when another
// exploration is chosen.
TEST_F(ExploreScreensTest, TheChosenSortLastsUntilAnotherExplorationIsChosen) {
    const auto exploration = save(false);
    const auto section = openSection();
    ExploreView& view = *section;
    ASSERT_TRUE(view.page());
    // The flag means descending. The chosen key comes first, and popularity and the found order
    // stay behind it to settle ties.
    const QList<ExploreLine::Sort> byText{{ExploreLine::Key::text, false}, {ExploreLine::Key::popularity, true},
                                          {ExploreLine::Key::order, false}};
    view.page()->findChild<ExploreTable*>()->sortBy(ExploreLine::Key::text);
    ASSERT_EQ(view.sort(), byText);
    ExploreSession& explore = fake.services->explore();
    // A run takes the page's place with the progress, so the page, its table and its headings are
    // gone for a while; the sorting has to be held by the view to survive this.
    explore.start(QStringLiteral("cue cards"), QStringLiteral("us"), ExploreMode::niche);
    ASSERT_TRUE(explore.isRunning());
    QApplication::processEvents();
    EXPECT_EQ(view.showing(), ExploreView::Showing::progress);
    // Stopping the run brings back the exploration that was open before, since the stopped run
    // leaves no new one to show.
    view.stop();
    ASSERT_TRUE(test::waitUntil([&explore] { return !explore.isRunning(); }));
    QApplication::processEvents();
    ASSERT_EQ(view.showing(), ExploreView::Showing::page);
    EXPECT_EQ(view.sort(), byText);
    EXPECT_EQ(view.page()->shownLines().first().search.text, QStringLiteral("autocue"));

    // Leaving for the start form counts as a change of exploration. Even choosing the very same
    // one afterwards gives the default order, not the one picked earlier.
    fake.window.newExploration();
    QApplication::processEvents();
    fake.window.setExplorationID(exploration->id());
    QApplication::processEvents();
    EXPECT_EQ(view.sort(), ExploreLine::defaultSort(false));
}

TEST_F(ExploreScreensTest, InspectorNeedsRoomAndTheWindowsChoice) {
    save(false);
    const auto section = openSection();
    const double sidebar = fake.window.sidebarWidth();
    const struct {
        double content;
        bool wanted;
        bool shown;
    } cases[] = {
        // The inspector gives way before the table would scroll sideways.
        {ExploreView::inspectorRoom, true, false},
        {369.0 + ExploreTable::narrowest(false), true, false},
        {370.0 + ExploreTable::narrowest(false), true, true},
        {1200, false, false},
    };
    for (const auto& c : cases) {
        // The inspector's room is measured without the sidebar, so the sidebar's width is added to
        // reach the content width each case names. The two middle cases sit on either side of the
        // limit: the table's narrowest width plus 369 is one short, plus 370 is enough. The last
        // case has a width of 1200 but the user has switched the inspector off.
        fake.window.setWindowWidth(c.content + sidebar);
        fake.window.setShowInspector(c.wanted);
        QApplication::processEvents();
        EXPECT_EQ(section->inspectorShown(), c.shown) << c.content;
    }
}

TEST_F(ExploreScreensTest, ChartNamesTheDotUnderThePointerAndPicksIt) {
    save(false);
    const auto section = openSection();
    ExploreView& view = *section;
    ExplorationPage* page = view.page();
    ASSERT_TRUE(page);
    auto* card = page->findChild<ExploreChartCard*>();
    ASSERT_NE(card, nullptr);
    auto* chart = card->findChild<ExploreChart*>();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(exploreReadsAsHeading(*card, QStringLiteral("Where each search sits")));
    // Only searches with both a difficulty and a popularity can be placed, which is why both
    // values can be read below without a check.
    const QList<ExploreLine> lines = ExploreChartMath::plotted(page->allLines());
    ASSERT_FALSE(lines.isEmpty());
    const ExploreLine target = lines.last();
    // The dot's place comes from the same calculation the chart uses, so the test follows any
    // change in the plot's size or margins.
    const QPointF dot =
        ExploreChartMath::dotCentre(chart->plotRect(), target.difficulty->value, *target.popularity);
    // The pointer is 3 pixels to the right of the centre, so this also checks that a dot is found
    // without an exact hit.
    QMouseEvent move(QEvent::MouseMove, dot + QPointF(3, 0), chart->mapToGlobal(dot + QPointF(3, 0)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
    ASSERT_TRUE(chart->hovered());
    test::saveShots(*card, QStringLiteral("explore-chart-hover"));

    // The inspector is hidden first, so that its being shown afterwards can only come from the
    // click on the dot.
    fake.window.setShowInspector(false);
    QMouseEvent press(QEvent::MouseButtonPress, dot, chart->mapToGlobal(dot), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, dot, chart->mapToGlobal(dot), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &press);
    QApplication::sendEvent(chart, &release);
    // The selection is compared with the dot the chart says is under the pointer, so the name
    // shown on hover and the search picked by the click have to agree.
    EXPECT_EQ(fake.window.exploreSelection(), QSet<QString>({*chart->hovered()}));
    EXPECT_TRUE(fake.window.showInspector());

    // A point near the chart's corner lies away from the dots, so the chart has to forget the one
    // it named.
    QMouseEvent away(QEvent::MouseMove, QPointF(2, 2), chart->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &away);
    EXPECT_FALSE(chart->hovered());
}

// The axis's numbers are whole at both ends of the plot: the last one, centred on the plot's
// right edge, was cut by the chart's own edge.
TEST(ExploreChartTest, TheAxisNumbersAreWholeAtEitherEnd) {
    for (const int width : {300, 640, 1300}) {
        for (const bool dark : {false, true}) {
            ExploreChart chart;
            chart.resize(width, chart.height());
            // At a scale of 1 a pixel of the image is one unit of the widget, so the plot's
            // rectangle can be used directly as pixel positions.
            const QImage image = test::renderWidget(chart, dark, 1);
            const QRectF plot = chart.plotRect();
            // The background is sampled near the top right corner and taken as the colour of the
            // band below the plot. Any pixel there that differs is treated as part of a number.
            const QRgb ground = image.pixel(image.width() - 1, 2);
            // The band of the difficulty numbers under the plot.
            int rightmost = -1;
            // The scan covers twelve rows under the plot and starts 20 pixels left of its right
            // edge, which is enough to find the right end of the last number without meeting the
            // others.
            for (int y = int(plot.bottom()) + 3; y < int(plot.bottom()) + 15; ++y) {
                for (int x = int(plot.right()) - 20; x < image.width(); ++x) {
                    if (image.pixel(x, y) != ground) {
                        rightmost = std::max(rightmost, x);
                    }
                }
            }
            // Ink beyond the plot's edge proves that the last number was found and reaches past
            // the edge it is centred on. Without this, a missing number would pass the next check.
            ASSERT_GT(rightmost, int(plot.right())) << width << (dark ? " dark" : " light");
            // At least two background columns have to remain at the right. In an image 300 wide,
            // the last inked column may be 297 at most, which leaves 298 and 299 clear.
            EXPECT_LT(rightmost, image.width() - 2) << width << (dark ? " dark" : " light");
        }
    }
}

TEST_F(ExploreScreensTest, RankingExplorationComparesAnOwnApp) {
    // The choice is made before the section opens, so the page has to take it up from the window
    // while it is being built.
    fake.window.setExploreCompareWith(QStringLiteral("901"));
    save(true);
    const auto section = openSection();
    ExploreView& view = *section;
    ExplorationPage* page = view.page();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->comparedAppId(), QStringLiteral("901"));
    EXPECT_EQ(page->comparedName(), QStringLiteral("Another"));
    auto* table = page->findChild<ExploreTable*>();
    ASSERT_NE(table, nullptr);
    auto* rows = table->findChild<QTableView*>();
    ASSERT_NE(rows, nullptr);
    // A ranked exploration has two more columns than a niche one, and the heading of column 3 is
    // the name of the compared app.
    EXPECT_EQ(rows->model()->columnCount(), 8);
    EXPECT_EQ(rows->model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Another"));
    // Rank order, unranked last.
    EXPECT_EQ(page->shownLines().first().search.text, QStringLiteral("teleprompter"));
    // The 7 is the place of app 901 that the fixture stored for the first search; app 900 has none
    // there.
    EXPECT_EQ(page->shownLines().first().ownRank, 7);
    // The tier is picked on the rank bar's segments.
    auto* rankBar = page->findChild<RankBar*>();
    ASSERT_NE(rankBar, nullptr);
    auto* tiers = rankBar->findChild<GlassSegmented*>();
    ASSERT_NE(tiers, nullptr);
    // The segment's value is the tier's lowest place. Of the ranks 4, 12, 60, none and 9, only 4
    // and 9 are within 10, so two lines remain.
    emit tiers->picked(10);
    QApplication::processEvents();
    EXPECT_EQ(page->shownLines().size(), 2);
    test::saveShots(view, QStringLiteral("explore-ranked"));

    // The compare menu is the kit's pop-up button: the own apps by name, the compared one shown,
    // opened by Return and picked from the keyboard.
    PopUpButton* compare = nullptr;
    for (PopUpButton* button : page->findChildren<PopUpButton*>()) {
        // The page may hold other pop-up buttons, so this one is recognised by its accessible name
        // and not by its position.
        compare = button->accessibleName() == QStringLiteral("Compare with") ? button : compare;
    }
    ASSERT_NE(compare, nullptr);
    ASSERT_EQ(compare->count(), 2);
    // The items are sorted by name: the exploration lists 900 (Cue Cards) first, but Another comes
    // first in the menu.
    EXPECT_EQ(compare->itemText(0), QStringLiteral("Another"));
    EXPECT_EQ(compare->itemText(1), QStringLiteral("Cue Cards"));
    EXPECT_EQ(compare->currentData().toString(), QStringLiteral("901"));
    EXPECT_EQ(compare->toolTip(), QStringLiteral("Which of your apps the column beside Rank shows"));
    EXPECT_TRUE(compare->focusPolicy() & Qt::TabFocus);
    test::saveShots(*compare, QStringLiteral("explore-compare-menu"));
    // Index 1 is Cue Cards, whose id is 900; the choice is written to the window first, and the
    // page then takes it from there.
    ASSERT_TRUE(test::pickByKeyboard(*compare, Qt::Key_Return, 1));
    EXPECT_EQ(fake.window.exploreCompareWith(), QStringLiteral("900"));
    ASSERT_TRUE(test::waitUntil([page] { return page->comparedAppId() == QStringLiteral("900"); }));
}

// An emptied table says why: a filter that matches nothing, or a ranked exploration whose
// searches no tier lets through; a niche exploration with nothing to show says nothing.
TEST_F(ExploreScreensTest, AnEmptyTableSaysWhy) {
    const struct {
        bool ranked;
        QString filter;
        QString title;
        QString symbol;
    } cases[] = {
        {true, QStringLiteral("zzz"), QStringLiteral("No Results for “zzz”"), QStringLiteral("magnifyingglass")},
        {false, QStringLiteral("zzz"), QStringLiteral("No Results for “zzz”"), QStringLiteral("magnifyingglass")},
        {true, QString(), QStringLiteral("No Searches"), QStringLiteral("line.3.horizontal.decrease.circle")},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.title.toStdString());
        // Each case saves an exploration of its own, so nothing typed or kept in one case shows in
        // the next.
        const auto exploration = save(test.ranked);
        ExplorationPage page(fake.context(), exploration, *exploration->results());
        page.resize(1100, 800);
        page.show();
        auto* table = page.findChild<ExploreTable*>();
        ASSERT_NE(table, nullptr);
        // Before a filter is set the table has lines, so there must be no empty state yet;
        // otherwise the later checks would prove nothing.
        EXPECT_EQ(table->emptyState(), nullptr);
        page.setFilter(test.filter);
        if (test.filter.isEmpty()) {
            // No search of the exploration is ranked this high.
            ExploreResults results = *exploration->results();
            // The ranks are taken out of a copy, so the saved exploration keeps its own. With no
            // rank on any search, no tier has anything to let through.
            for (ExploreResults::Search& search : results.searches) {
                search.rank.reset();
            }
            ExplorationPage unranked(fake.context(), exploration, results);
            unranked.resize(1100, 800);
            unranked.show();
            QApplication::processEvents();
            auto* empty = unranked.findChild<ExploreTable*>()->emptyState();
            ASSERT_NE(empty, nullptr);
            EXPECT_TRUE(exploreLabelTexts(*empty).contains(test.title));
            EXPECT_TRUE(exploreLabelTexts(*empty).contains(QStringLiteral("None of its searches pass these filters.")));
            test::saveShots(unranked, QStringLiteral("explore-no-searches"));
            // The rest of the loop is about a filter and the way back from it, which does not
            // apply to this case.
            continue;
        }
        QApplication::processEvents();
        QWidget* empty = table->emptyState();
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(exploreLabelTexts(*empty).contains(test.title));
        EXPECT_TRUE(exploreLabelTexts(*empty).contains(QStringLiteral("Check the spelling or try a new search.")));
        // Clearing the filter has to bring the lines back and take the message away again.
        page.setFilter(QString());
        QApplication::processEvents();
        EXPECT_EQ(table->emptyState(), nullptr);
    }
}

// Searches that could not be followed are told over the exploration's page, the only page the
// window shows while exploring.
TEST_F(ExploreScreensTest, APageTellsSearchesThatCouldNotBeFollowed) {
    const auto exploration = save(true);
    ExplorationPage page(fake.context(), exploration, *exploration->results());
    page.resize(1100, 800);
    page.show();
    EXPECT_EQ(page.findChild<AlertSheet*>(), nullptr);
    // The error is set directly on the session, as a failed add would leave it, and the sheet is
    // expected at once without a turn of the loop.
    fake.services->analysis().setKeywordError(QStringLiteral("Could not add the searches: disk full"));
    auto* alert = page.findChild<AlertSheet*>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("Could not change the searches"));
    EXPECT_EQ(alert->message(), QStringLiteral("Could not add the searches: disk full"));
    // Closing the sheet clears the error in the session, so the same failure is not told a second
    // time.
    alert->done(0);
    EXPECT_FALSE(fake.services->analysis().keywordError().has_value());
}

TEST_F(ExploreScreensTest, KeptSearchesFollowOnTheComparedAppsRankings) {
    // The tracked app starts on the gb storefront while the exploration is from us, so the switch
    // made by the link further down can be seen.
    auto own = std::make_shared<TrackedApp>("901", "Another – Cue Cards", "Me", "gb", "", "", "", std::nullopt);
    fake.services->store().mainContext().insert(own);
    fake.window.setExploreCompareWith(QStringLiteral("901"));
    save(true);
    const auto section = openSection();
    ExplorationPage* page = section->page();
    ASSERT_TRUE(page);
    // The page finds the tracked app by the compared id and hands back the very object in the
    // store, not a copy.
    ASSERT_EQ(page->comparedApp(), own);
    auto* table = page->findChild<ExploreTable*>();
    ASSERT_NE(table, nullptr);
    std::unique_ptr<QMenu> menu(table->buildMenu({QStringLiteral("teleprompter")}));
    EXPECT_EQ(menu->actions().last()->text(), QStringLiteral("Add to Another's Rankings"));
    menu.reset();

    // The menu's add follows the searches on the compared app, in results order and only those
    // the exploration found.
    menu.reset(table->buildMenu(
        {QStringLiteral("autocue"), QStringLiteral("teleprompter"), QStringLiteral("elsewhere")}));
    // Following is the menu's last action. Of the three searches asked for, elsewhere is not one
    // the exploration found, so only two are followed.
    menu->actions().last()->trigger();
    menu.reset();
    const QStringList followed = fake.services->analysis().followedSearches(*own, QStringLiteral("us"));
    // Comparing as sets leaves the order open; what counts here is which searches are followed.
    EXPECT_EQ(QSet<QString>(followed.begin(), followed.end()), QSet<QString>({"teleprompter", "autocue"}));
    // The rank bar then links to that app's Rankings.
    LinkButton* link = nullptr;
    ASSERT_TRUE(test::waitUntil([page, &link] {
        link = page->findChild<LinkButton*>(QStringLiteral("rankingsLink"));
        return link != nullptr;
    }));
    link->click();
    // The link moves the app to the storefront of the exploration, because that is where the
    // searches were followed; on gb its Rankings would not be those just added.
    EXPECT_EQ(own->storefront(), QStringLiteral("us"));
    EXPECT_EQ(fake.window.selectedApp(), own);
    EXPECT_EQ(fake.window.section(), RunTab::Rankings);
    // The rank check the follow started runs out before the services go.
    RankTracker& ranks = fake.services->analysis().ranks();
    // The check runs on the services' own loop. If the test ended while it was still going, it
    // could resume on stores that are already gone.
    EXPECT_TRUE(test::waitUntil([&ranks] { return ranks.checking().isEmpty(); }));
}

// The kept bar's follow button asks for every kept search, and shows only when the page offers it.
TEST_F(ExploreScreensTest, KeptBarAsksToFollowTheKeptSearches) {
    const auto exploration = save(false);
    // The table is built without a page, so the test decides its state by itself, including
    // whether following is offered.
    ExploreTable table(fake.context(), exploration);
    QSignalSpy follows(&table, &ExploreTable::followRequested);
    const auto followButton = [&table]() -> QAbstractButton* {
        for (QAbstractButton* button : table.findChildren<QAbstractButton*>()) {
            if (button->text() == QStringLiteral("Add to Another's Rankings")) {
                return button;
            }
        }
        return nullptr;
    };
    ExploreTable::State state;
    state.keptSearches = {QStringLiteral("autocue"), QStringLiteral("teleprompter")};
    table.setState(state);
    // Two searches are kept, but without a follow title there is nothing to offer, so the bar
    // shows no button.
    EXPECT_EQ(followButton(), nullptr);

    state.followTitle = QStringLiteral("Add to Another's Rankings");
    table.setState(state);
    // Replaced parts of the bar may still await deletion. They are flushed so that the button
    // found next is the one in use.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QAbstractButton* follow = followButton();
    ASSERT_NE(follow, nullptr);
    follow->click();
    ASSERT_EQ(follows.size(), 1);
    // The request carries the kept searches as a set inside a variant, so it is compared without
    // regard to order.
    EXPECT_EQ(follows.first().first().value<QSet<QString>>(),
              QSet<QString>({QStringLiteral("autocue"), QStringLiteral("teleprompter")}));
}

// An own app's name keeps its "&" wherever it becomes a title: the compare menu's items, the
// link to its Rankings and the menu item that follows searches on it.
TEST_F(ExploreScreensTest, AppNamesKeepTheirAmpersandInMenusAndButtons) {
    const QStringList names{QStringLiteral("Tom & Jerry"), QStringLiteral("R&D Tools")};
    const auto exploration = save(false);
    // One table serves both names, and the state set in each round replaces the title from the
    // round before.
    ExploreTable table(fake.context(), exploration);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString rankings = QStringLiteral("Add to ") + name + QStringLiteral("'s Rankings");
        ExploreTable::State state;
        state.followTitle = rankings;
        table.setState(state);
        std::unique_ptr<QMenu> menu(table.buildMenu({QStringLiteral("autocue")}));
        // In a menu title Qt reads a single ampersand as the mark of a shortcut letter and hides
        // it, so a name has to be passed with it doubled. The comparison is made on the title as
        // the user sees it.
        EXPECT_EQ(test::shownTitle(menu->actions().last()->text()), rankings);

        RankBar::State bar;
        bar.addedText = QStringLiteral("2 added · Open ") + name + QStringLiteral("'s Rankings");
        bar.candidates = {{QStringLiteral("1"), name}, {QStringLiteral("2"), QStringLiteral("Other")}};
        RankBar rankBar(bar);
        rankBar.show();
        auto* link = rankBar.findChild<LinkButton*>(QStringLiteral("rankingsLink"));
        ASSERT_NE(link, nullptr);
        // The link is compared by its plain text, with no doubling expected, unlike the menu
        // items.
        EXPECT_EQ(link->text(), *bar.addedText);
        auto* compare = rankBar.findChild<PopUpButton*>();
        ASSERT_NE(compare, nullptr);
        EXPECT_EQ(compare->currentText(), name);
        // The menu is opened first because its items are read from the menu the button then holds.
        // The name under test is the first candidate, so it is also the first item.
        compare->openMenu();
        ASSERT_NE(compare->menu(), nullptr);
        EXPECT_EQ(test::shownTitle(compare->menu()->actions().first()->text()), name);
        compare->menu()->close();
    }
}

// Another screen's queue of searches of the same storefront is being scored, its requests held,
// when the page opens: the chart and the cells waiting for figures count the exploration's own
// searches, those with the figure of all of them.
TEST_F(ExploreScreensTest, ScoringCountsTheExplorationsOwnSearches) {
    const auto exploration = save(false);
    const auto released = std::make_shared<test::Latch>();
    // Both kinds of request wait on the same latch, so neither popularity nor top results can make
    // progress until the test lets them go.
    fake.server.hold("GET", QStringLiteral("/WebObjects/MZSearchHints.woa/wa/hints"), released);
    fake.server.hold("GET", QStringLiteral("/search"), released);
    QStringList queued;
    for (int index = 0; index < 600; ++index) {
        queued << QStringLiteral("queued search %1").arg(index);
    }
    AnalysisSession& analysis = fake.services->analysis();
    // Copies of a token share one cancellation, so a single call at the end stops both fills.
    const CancellationToken queueEnds;
    // The fills are not awaited: their requests are held, so waiting here would not end.
    fireAndForget(analysis.popularity().fill(queued, QStringLiteral("us"), queueEnds));
    fireAndForget(
        analysis.searchTops().startJudgedFill(QStringLiteral("us"), queued, false, queueEnds));
    // The second number of a fill is its total. Both queues have to be counted in full before the
    // page opens, or the page could find no other work under way.
    ASSERT_TRUE(test::waitUntil([&analysis] {
        return analysis.popularity().filling().value(QStringLiteral("us")).second == 600 &&
               analysis.searchTops().filling().value(QStringLiteral("us")).second == 600;
    }));

    ExplorationPage page(fake.context(), exploration, *exploration->results());
    page.resize(1100, 800);
    page.show();
    ASSERT_TRUE(test::waitUntil([&page] { return ShownWhole::of(page); }));
    QApplication::processEvents();

    // The fixture scored three of the exploration's five searches. The 600 queued by the other
    // screen must not show up in either count.
    const QString status = QStringLiteral("Scoring popularity 3 of 5, difficulty 3 of 5");
    EXPECT_EQ(page.scoringStatus(), status);
    EXPECT_TRUE(exploreLabelTexts(page).contains(status))
        << exploreLabelTexts(page).join(u'|').toStdString();
    auto* rows = page.findChild<QTableView*>();
    ASSERT_NE(rows, nullptr);
    QStringList tips;
    for (int row = 0; row < rows->model()->rowCount(); ++row) {
        for (int column = 0; column < rows->model()->columnCount(); ++column) {
            tips << rows->model()->index(row, column).data(Qt::ToolTipRole).toString();
        }
    }
    // Two cells in each of the two columns still wait, those of video cue cards and autocue, and
    // each explains itself with the same count of 3 of 5.
    EXPECT_EQ(tips.count(QStringLiteral("Checking each search on the App Store, 3 of 5")), 2);
    EXPECT_EQ(tips.count(QStringLiteral("Looking up the top results of each search, 3 of 5")), 2);
    test::saveShots(page, QStringLiteral("explore-scoring"));

    // The queues are cancelled before the held requests are released. In the other order the
    // answers would let the queues go on to their remaining searches while the test is ending.
    queueEnds.cancel();
    released->countDown();
}

TEST_F(ExploreScreensTest, FillStartsAgainWhenARunBeginsAndEnds) {
    const auto exploration = save(false);
    ExplorationPage page(fake.context(), exploration, *exploration->results());
    // The first token is kept apart, since the page will hold a new one as soon as its fill starts
    // again.
    const std::optional<CancellationToken> first = page.fillToken();
    ASSERT_TRUE(first);
    EXPECT_EQ(page.fillsStarted(), 1);
    ExploreSession& explore = fake.services->explore();
    explore.start(QStringLiteral("cue cards"), QStringLiteral("us"), ExploreMode::niche);
    ASSERT_TRUE(explore.isRunning());
    // The restart happens within the call that begins the run, so the old fill is already
    // cancelled and the count is 2 without a turn of the loop.
    EXPECT_TRUE(first->isCancelled());
    EXPECT_EQ(page.fillsStarted(), 2);
    EXPECT_TRUE(page.fillIdentity().endsWith(QStringLiteral("|true|false")));
    ExploreProgressView progress(explore);
    progress.resize(900, 600);
    EXPECT_EQ(ExploreProgressView::progress(explore).title,
              QStringLiteral("Exploring “cue cards” in the United States"));
    // No step has begun yet, since the loop has not turned since the start, so the message is the
    // opening one.
    EXPECT_EQ(ExploreProgressView::progress(explore).message, QStringLiteral("Starting…"));
    test::saveShots(progress, QStringLiteral("explore-progress"));
    ASSERT_TRUE(test::waitUntil([&explore] { return !explore.isRunning(); }));
    // The end of the run starts a fill once more: one when the page was built, one when the run
    // began and one when it ended.
    EXPECT_EQ(page.fillsStarted(), 3);
}

// Explore pressed replaces the start form, and the button with it, by the progress: the focus
// stays in the section rather than going on to the window's first control (the sidebar's in
// the program's window).
TEST_F(ExploreScreensTest, StartingKeepsTheFocusInTheSection) {
    fake.window.setWindowWidth(1500);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    // This button comes before the section in the focus order and stands for the sidebar's
    // controls; the focus would land on it if the section let it go.
    auto* first = new PillButton(QStringLiteral("Switch App"), PillButton::Kind::secondary);
    column->addWidget(first);
    auto* view = new ExploreView(fake.context());
    column->addWidget(view, 1);
    window.resize(1400, 900);
    window.show();
    // Qt reports a focused widget only for an active window, so the test window is made active
    // before any focus is checked.
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    auto* form = view->findChild<ExploreStartView*>();
    ASSERT_NE(form, nullptr);
    form->setSeed(QStringLiteral("cue cards"));
    auto* start = form->findChild<QAbstractButton*>(QStringLiteral("startButton"));
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->isEnabled());
    // The button holds the focus when it is pressed, as it would for a user working from the
    // keyboard, and it is then removed along with the form.
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClick(start, Qt::Key_Space);
    ASSERT_TRUE(fake.services->explore().isRunning());
    QApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_NE(focused, first);
    EXPECT_TRUE(view->isAncestorOf(focused)) << focused->metaObject()->className();
    ASSERT_TRUE(test::waitUntil([this] { return !fake.services->explore().isRunning(); }));
}

TEST_F(ExploreScreensTest, InspectorStatesFollowTheSelection) {
    const auto exploration = save(true);
    const ExploreResults results = *exploration->results();
    // A pane takes the selected search, if there is exactly one, and the number selected. The
    // three panes cover a selection of none, of several and of one.
    ExploreDetailPane none(fake.context(), std::nullopt, 0, exploration, results);
    ExploreDetailPane several(fake.context(), std::nullopt, 3, exploration, results);
    ExploreDetailPane one(fake.context(), results.searches[0], 1, exploration, results);
    one.resize(360, 900);
    EXPECT_EQ(one.topAppIds().size(), 5);
    // No app was chosen for comparison, and 901 is the one own app with a place for this search,
    // although 900 is listed first.
    EXPECT_EQ(one.ownAppId(), QStringLiteral("901"));
    // The places are dated as the header dates the exploration, the first apps by their day.
    QStringList infos;
    for (const InfoButton* info : one.findChildren<InfoButton*>()) {
        infos << info->toolTip();
    }
    // The time is turned into local time before its day is taken, since around midnight the day
    // can differ between time zones and the tip is written for the user's own day.
    const QString explored = PublishHistoryTexts::abbreviatedDate(
        exploration->createdAt().toLocalTime().date(), QLocale());
    EXPECT_TRUE(infos.filter(QStringLiteral("read from the same request on ") + explored + QLatin1Char('.')).size() == 1)
        << infos.join(QLatin1Char('|')).toStdString();
    // The first apps carry the day of their own reading, which the fixture sets to today; it is a
    // separate date from that of the exploration. Exactly one tip may match, so a repeated note
    // would fail too.
    EXPECT_EQ(infos.filter(QStringLiteral("for this search on ") + shortDayText(QDate::currentDate(), QLocale()) +
                           QStringLiteral(". Apps tagged")).size(), 1)
        << infos.join(QLatin1Char('|')).toStdString();
    test::saveShots(one, QStringLiteral("explore-inspector"));
    test::saveShots(several, QStringLiteral("explore-inspector-several"));
}

} // namespace
} // namespace vantora
