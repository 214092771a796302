#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTextDocument>
#include <QTimer>

#include "analysis/AnalysisSession.h"
#include "appstore/AppInfoStore.h"
#include "appstore/AppStoreClient.h"
#include "appstore/AppStoreRecords.h"
#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/ManualClock.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "support/FakeAnswer.h"
#include "support/FakeHttpServer.h"
#include "support/WaitUntil.h"
#include "support/ui/Child.h"
#include "support/ui/HeadingClick.h"
#include "support/ui/KeptServices.h"
#include "support/ui/ServicesOverFake.h"
#include "support/ui/WidgetShots.h"
#include "appstore/SearchTopStore.h"
#include "scoring/PopularityStore.h"
#include "tracking/RankTracker.h"
#include "ui/kit/AlertSheet.h"
#include "ui/kit/AnywhereWrapLabel.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/CurrentRowOutline.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/TableTuner.h"
#include "ui/rankings/RankingsTableModel.h"
#include "ui/rankings/RankingsView.h"
#include "ui/rankings/WeekChangeMotion.h"
#include "ui/rankings/SearchGlanceView.h"

namespace vantora {
namespace {

class RankingsViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        server.answer("GET", QStringLiteral("/search"),
                      test::FakeAnswer::json(200, R"({"resultCount":2,"results":[{"trackId":123,"trackName":"Habit Pro","releaseDate":"2020-01-01"},{"trackId":7,"trackName":"Other","releaseDate":"2020-01-01"}]})"));
        services = std::make_unique<AppServices>(
            ModelContainer::inMemory(Schema::current()), nullptr, std::make_shared<MemoryStore>(),
            AppServices::Endpoints{server.baseUrl(), server.baseUrl(), server.baseUrl()});
        window = std::make_unique<WindowModel>();
        app = std::make_shared<TrackedApp>(QStringLiteral("123"), QStringLiteral("Habit Pro"),
                                           QStringLiteral("Maker"), QStringLiteral("US"),
                                           QString(), QString(), QString(), std::nullopt);
    }

    void TearDown() override {
        test::settleServices(*services);
        // A fill may still wait its turn behind another; the services outlive it, as they
        // outlive every page in the program.
        test::keepToTheEnd(std::move(services));
        Clock::setCurrent(nullptr);
    }

    // Runs the event loop until the condition holds, for at most about five seconds.
    template<typename Condition>
    static void waitUntil(Condition condition) {
        for (int i = 0; i < 250 && !condition(); ++i) {
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }

    void settle() {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
        }
    }

    // Records a fresh popularity reading of the search, so that no fill starts for it.
    static void recordReading(AnalysisSession& session, const QString& search, int minPrefix,
                              int posMin = 2, int nFull = 4) {
        PopularitySignals reading;
        reading.term = search;
        reading.minPrefix = minPrefix;
        reading.posMin = posMin;
        reading.nFull = nFull;
        reading.date = QStringLiteral("2025-03-05");
        session.popularity().record(reading, QStringLiteral("us"), search);
    }

    // Whatever the opening started (fills, app look-ups, difficulties worked out away) has built
    // its rows, and a further moment builds none. A fill counts until it ends, past its cache
    // reading and its wait for another; the tests' clock stands still, so a fill that has to
    // reach the store waits on its rate limits for ever: a test gives its searches fresh data.
    bool openingSettled(RankingsView& view) {
        AnalysisSession& session = services->analysis();
        return test::waitUntil([&] {
            settle();
            return !session.popularity().busy() && !session.searchTops().busy() &&
                   session.appInfo().inFlight().isEmpty() &&
                   view.rowCache().takeMadeSearches().isEmpty() && rowsSettled(view);
        });
    }

    // Fresh popularity readings and top lists for every search, so that no fill starts.
    static void holdFreshData(AnalysisSession& session, const QStringList& searches) {
        QHash<QString, SearchTop> tops;
        for (const QString& search : searches) {
            tops.insert(SearchTopStore::searchKey(QStringLiteral("us"), search), twoAppTop());
            recordReading(session, search, 3);
        }
        session.searchTops().setTops(tops);
    }

    // No row waits on a top list or on suggestions.
    static bool rowsSettled(RankingsView& view) {
        const QList<RankLine>& lines = view.tableModel().lines();
        return std::none_of(lines.begin(), lines.end(), [](const RankLine& line) {
            return line.lookingUpTop || line.readingSuggestions;
        });
    }

    // Sets the clock at noon on 2025-03-05 and has the app follow "search 0…" (numbered in that
    // many digits), each search with the points `pointsOf` gives it; gives the searches and
    // leaves the points set in `points`.
    QStringList followNumbered(int count, int digits,
                               const std::function<QList<RankPoint>(const QString&, int)>& pointsOf,
                               QList<RankPoint>& points) {
        clock = std::make_unique<ManualClock>(QDateTime(QDate(2025, 3, 5), QTime(12, 0)));
        Clock::setCurrent(clock.get());
        QStringList searches;
        for (int i = 0; i < count; ++i) {
            const QString search = QStringLiteral("search %1").arg(i, digits, 10, QLatin1Char('0'));
            searches.append(search);
            points.append(pointsOf(search, i));
        }
        app->followSearches(searches, QStringLiteral("us"));
        services->analysis().ranks().setPoints({{app->appId(), points}});
        return searches;
    }

    void followWithPoints() {
        app->followSearches({QStringLiteral("habit tracker"), QStringLiteral("sleep log"),
                             QStringLiteral("mood diary")},
                            QStringLiteral("us"));
        const auto point = [](const char* date, const char* search, std::optional<qint64> rank) {
            return RankPoint{QString::fromLatin1(date), QStringLiteral("us"), QString::fromLatin1(search), rank};
        };
        services->analysis().ranks().setPoints(
            {{app->appId(),
              {point("2025-03-01", "habit tracker", 9), point("2025-03-05", "habit tracker", 4),
               point("2025-03-01", "sleep log", 60), point("2025-03-05", "sleep log", std::nullopt),
               point("2025-03-05", "mood diary", 2)}}});
    }

    static RankPoint rankPoint(const QString& date, const QString& search, std::optional<qint64> rank) {
        return RankPoint{date, QStringLiteral("us"), search, rank};
    }

    // The rows read as rows made afresh from the stores.
    void expectRowsMadeFresh(const RankingsView& view) {
        AnalysisSession& session = services->analysis();
        const QHash<QString, QList<RankPoint>> histories =
            RankTracker::histories(session.ranks().points().value(app->appId()), QStringLiteral("us"));
        const RankSources sources{histories, session.searchTops(), session.popularity(),
                                  session.appInfo(), nullptr};
        for (const RankLine& shown : view.tableModel().lines()) {
            const RankLine fresh = RankLine::make(shown.entry, QStringLiteral("us"), sources);
            EXPECT_EQ(shown.history, fresh.history) << shown.entry.search.toStdString();
            EXPECT_EQ(shown.evidence, fresh.evidence) << shown.entry.search.toStdString();
            EXPECT_EQ(shown.popularity, fresh.popularity) << shown.entry.search.toStdString();
            EXPECT_EQ(shown.difficulty, fresh.difficulty) << shown.entry.search.toStdString();
            EXPECT_EQ(shown.topApps, fresh.topApps) << shown.entry.search.toStdString();
        }
    }

    // The app first and app 7 second, as the fake store answers every search.
    static SearchTop twoAppTop() {
        SearchTop top;
        top.date = QStringLiteral("2025-03-04");
        top.entries = {{QStringLiteral("123"), QStringLiteral("Habit Pro"), 900, QStringLiteral("Health"), QString()},
                       {QStringLiteral("7"), QStringLiteral("Other"), 40, QStringLiteral("Health"), QString()}};
        top.names = {QStringLiteral("Habit Pro"), QStringLiteral("Other")};
        top.resultCount = 2;
        return top;
    }

    // The row of a search in the table as it stands.
    static int rowOf(const RankingsView& view, const QString& search) {
        const QList<RankLine>& lines = view.tableModel().lines();
        for (int row = 0; row < lines.size(); ++row) {
            if (lines[row].entry.search == search) {
                return row;
            }
        }
        return -1;
    }

    std::unique_ptr<ManualClock> clock;
    test::FakeHttpServer server;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<WindowModel> window;
    std::shared_ptr<TrackedApp> app;
};

TEST_F(RankingsViewTest, EmptyListOffersToAddSearches) {
    RankingsView view(services->analysis(), *window, app);
    view.resize(1000, 600);
    view.show();
    settle();
    EXPECT_EQ(test::child<QLabel>(view, QStringLiteral("countLine"))->text(),
              QStringLiteral("No searches followed in the United States"));
    EXPECT_FALSE(window->showAddSearches());
    for (auto* button : view.findChildren<PillButton*>()) {
        if (button->text() == QStringLiteral("Add Searches\u2026")) {
            button->click();
        }
    }
    EXPECT_TRUE(window->showAddSearches());
}

TEST_F(RankingsViewTest, ListsRanksAndFollowsTheDay) {
    clock = std::make_unique<ManualClock>(QDateTime(QDate(2025, 3, 5), QTime(12, 0)));
    Clock::setCurrent(clock.get());
    followWithPoints();
    RankingsView view(services->analysis(), *window, app);
    view.resize(1100, 500);
    view.show();
    settle();
    EXPECT_EQ(test::child<QLabel>(view, QStringLiteral("countLine"))->text(),
              QStringLiteral("3 searches \u00b7 2 in the top 200 \u00b7 2 in the top 10"));
    ASSERT_EQ(view.shownLines().size(), 3);
    EXPECT_EQ(view.shownLines()[0].entry.search, QStringLiteral("mood diary"));
    EXPECT_EQ(view.shownLines()[2].entry.search, QStringLiteral("sleep log"));
    EXPECT_EQ(view.statusText(), QStringLiteral("Checked today"));
    const auto* check = view.findChild<PillButton*>(QStringLiteral("checkRanks"));
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->isEnabled());
    test::saveShots(view, QStringLiteral("rankings-page"));

    // Past midnight the same check is yesterday's, and the searches are due again.
    clock->setNow(QDateTime(QDate(2025, 3, 6), QTime(0, 0, 2)));
    view.dayTimer().start(0);
    settle();
    EXPECT_EQ(view.statusText(), QStringLiteral("Checked Mar 5"));
    EXPECT_TRUE(check->isEnabled());
    EXPECT_EQ(RankingsView::msecsToNextDay(QDateTime(QDate(2025, 3, 5), QTime(23, 59, 0))), 61000);
}

// The search column fills what the others leave and never goes below 180: at the least window
// the table scrolls sideways to keep it, at the default window (1360 less the sidebar's 236) it
// does not. Every title stands over its cells' leading edge.
TEST_F(RankingsViewTest, TheSearchColumnKeepsItsLeastWidthAndTitlesStandLeading) {
    followWithPoints();
    RankingsView view(services->analysis(), *window, app);
    const struct {
        int width;
        bool scrolls;
    } cases[] = {{980 - 236, true}, {1360 - 236, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        view.resize(c.width, 500);
        view.show();
        settle();
        auto* table = test::child<QTableView>(view);
        QHeaderView* header = table->horizontalHeader();
        EXPECT_GE(header->sectionSize(0), 180);
        EXPECT_EQ(header->sectionSize(1), 124);
        EXPECT_EQ(header->sectionSize(5), 140);
        EXPECT_EQ(table->horizontalScrollBar()->maximum() > 0, c.scrolls);
        if (!c.scrolls) {
            EXPECT_EQ(header->length(), table->viewport()->width());
        } else {
            EXPECT_EQ(header->sectionSize(0), 180);
        }
    }
    for (int column = 0; column < 6; ++column) {
        const auto alignment = Qt::Alignment(
            test::child<QTableView>(view)->model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        EXPECT_TRUE(alignment & Qt::AlignLeft) << column;
    }
}

TEST_F(RankingsViewTest, ARefusingSuggestionServiceLeavesPopularityNotLookedUpAndStill) {
    // More searches than the suggestion service's pace lets through while the clock stands still.
    services = std::make_unique<AppServices>(
        ModelContainer::inMemory(Schema::current()), nullptr, std::make_shared<MemoryStore>(),
        AppServices::Endpoints{server.baseUrl(), test::FakeHttpServer::refusingUrl(),
                               server.baseUrl()});
    QList<RankPoint> points;
    const QStringList searches =
        followNumbered(AppStoreClient::hintsRpm + 50, 3,
                       [](const QString&, int) { return QList<RankPoint>(); }, points);
    // Fresh top lists, so that only the popularity fill asks a service.
    QHash<QString, SearchTop> tops;
    for (const QString& search : searches) {
        tops.insert(SearchTopStore::searchKey(QStringLiteral("us"), search), twoAppTop());
    }
    AnalysisSession& session = services->analysis();
    session.searchTops().setTops(tops);
    RankingsView view(session, *window, app);
    view.resize(1100, 500);
    view.show();
    // The first refused request tells that the service cannot be reached: the fill ends there,
    // and no row is left loading.
    ASSERT_TRUE(test::waitUntil([&] { return !session.popularity().busy(); }));
    settle();
    EXPECT_FALSE(session.popularity().filling().contains(QStringLiteral("us")));
    EXPECT_TRUE(rowsSettled(view));
    auto* delegate = qobject_cast<TableCellDelegate*>(test::child<QTableView>(view)->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    ASSERT_NE(delegate->shimmer(), nullptr);
    test::child<QTableView>(view)->viewport()->update();
    EXPECT_TRUE(test::waitUntil([delegate] { return !delegate->shimmer()->isShining(); }));
}

TEST_F(RankingsViewTest, AFailedCheckIsSaidInPlainWords) {
    followWithPoints();
    const QString failure =
        QStringLiteral("iTunes search failed for \"habit tracker\": Couldn't connect to 127.0.0.1.");
    services->analysis().ranks().setErrors({{QStringLiteral("123|us"), failure}});
    RankingsView view(services->analysis(), *window, app);
    view.resize(1100, 500);
    view.show();
    settle();
    EXPECT_EQ(view.statusText(), QStringLiteral("Rank check failed: ") + failure);
    SymbolGlyph* mark = nullptr;
    for (auto* glyph : view.findChildren<SymbolGlyph*>()) {
        if (glyph->accessibleName().startsWith(QStringLiteral("Rank check failed: "))) {
            mark = glyph;
        }
    }
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());
    // Shown as Qt shows a tooltip: as rich text only when it looks like markup.
    QTextDocument shown;
    const QString tip = mark->toolTip();
    if (Qt::mightBeRichText(tip)) {
        shown.setHtml(tip);
    } else {
        shown.setPlainText(tip);
    }
    EXPECT_EQ(shown.toPlainText(), failure);

    // However long the failure, the page asks for no more width than without it: the line
    // wraps, and the sidebar beside the page keeps its width.
    services->analysis().ranks().setErrors(
        {{QStringLiteral("123|us"), failure.repeated(4)}});
    settle();
    EXPECT_LE(view.minimumSizeHint().width(), 743);
    EXPECT_EQ(view.statusText(), QStringLiteral("Rank check failed: ") + failure.repeated(4));
    // In the window's least size the page is 728 wide: the failure shows whole, on more lines.
    for (const QString& shown : {failure, failure.repeated(4)}) {
        services->analysis().ranks().setErrors({{QStringLiteral("123|us"), shown}});
        view.resize(728, 368);
        settle();
        const auto* line = view.findChild<AnywhereWrapLabel*>(QStringLiteral("checkStatus"));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), QStringLiteral("Rank check failed: ") + shown);
        EXPECT_EQ(line->linesAt(line->width()).join(QString()), line->text());
        EXPECT_GT(line->linesAt(line->width()).size(), 1);
        EXPECT_GE(line->height(), line->heightForWidth(line->width())) << "the failure is cut";
        EXPECT_LE(line->mapTo(&view, QPoint(line->width(), 0)).x(), view.width());
    }
    test::saveShots(view, QStringLiteral("rankings-check-failed-narrow"));
}

// Opened, the page adds to the list the searches of the app's latest run it ranks for, and no
// other: not one the user removed, nor one outside the first 200, nor one already listed.
TEST_F(RankingsViewTest, OpeningAddsTheRankedSearchesTheListLacks) {
    clock = std::make_unique<ManualClock>(QDateTime(QDate(2025, 3, 5), QTime(12, 0)));
    Clock::setCurrent(clock.get());
    ModelContext& context = services->store().mainContext();
    context.insert(app);
    AnalysisResults results;
    results.listing.name = app->name();
    results.generatedAt = clock->now();
    auto run = std::make_shared<AnalysisRun>(results);
    run->setStorefront(QStringLiteral("US"));
    context.insert(run);
    for (const char* text : {"listed", "ranked", "Ranked Too \u00b7 2", "removed", "outside"}) {
        ScoredKeyword scored;
        scored.id = QUuid::createUuid();
        scored.candidate = Candidate{QString::fromUtf8(text), QStringLiteral("us"), std::nullopt,
                                     std::nullopt, std::nullopt, QStringLiteral("U"),
                                     {QStringLiteral("user")}};
        auto result = std::make_shared<KeywordResult>(scored);
        context.insert(result);
        run->appendKeyword(result);
    }
    app->appendRun(run);
    app->followSearches({QStringLiteral("listed"), QStringLiteral("removed")}, QStringLiteral("us"));
    app->unfollowSearches({QStringLiteral("removed")}, QStringLiteral("us"));
    context.save();
    services->analysis().ranks().setPoints(
        {{app->appId(),
          {rankPoint(QStringLiteral("2025-03-05"), QStringLiteral("listed"), 3),
           rankPoint(QStringLiteral("2025-03-05"), QStringLiteral("ranked"), 8),
           rankPoint(QStringLiteral("2025-03-05"), QStringLiteral("ranked too"), 12),
           rankPoint(QStringLiteral("2025-03-05"), QStringLiteral("removed"), 5),
           rankPoint(QStringLiteral("2025-03-05"), QStringLiteral("outside"), std::nullopt)}}});
    // The searches added are weighed on a worker, so their fill starts while the first may still
    // run and waits for it on the clock, which stands still here: no search needs the store.
    holdFreshData(services->analysis(), {QStringLiteral("listed"), QStringLiteral("ranked"),
                                         QStringLiteral("ranked too")});
    RankingsView view(services->analysis(), *window, app);
    view.resize(1100, 400);
    view.show();
    waitUntil([&] { return app->rankings().value(QStringLiteral("us")).entries.size() > 1; });
    settle();
    const RankingList list = app->rankings().value(QStringLiteral("us"));
    EXPECT_EQ(list.searches(), QStringList({QStringLiteral("listed"), QStringLiteral("ranked"),
                                            QStringLiteral("ranked too")}));
    EXPECT_EQ(list.removed, QStringList{QStringLiteral("removed")});
}

TEST_F(RankingsViewTest, FilterSortAndRemove) {
    followWithPoints();
    RankingsView view(services->analysis(), *window, app);
    view.show();
    settle();
    window->setFilter(QStringLiteral("LOG"));
    settle();
    ASSERT_EQ(view.shownLines().size(), 1);
    window->setFilter(QString());
    settle();
    view.sortBy(RankColumn::search, false);
    EXPECT_EQ(view.shownLines()[0].entry.search, QStringLiteral("sleep log"));

    view.setSelection({QStringLiteral("sleep log")});
    EXPECT_EQ(view.copyText(), QStringLiteral("sleep log"));
    view.requestRemove({QStringLiteral("sleep log")});
    auto* box = view.findChild<AlertSheet*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), QStringLiteral("Remove \u201csleep log\u201d from Rankings?"));
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == QStringLiteral("Remove")) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    settle();
    EXPECT_EQ(view.shownLines().size(), 2);
    EXPECT_TRUE(view.selection().isEmpty());
    EXPECT_TRUE(app->rankings().value(QStringLiteral("us")).removed.contains(QStringLiteral("sleep log")));
}

// A busy app follows thousands of searches: the page draws its cells rather than placing a widget
// in each, and a rank result tells the table only the row it changed.
TEST_F(RankingsViewTest, ThousandsOfFollowedSearchesAreDrawnAndARankResultRedrawsItsRow) {
    constexpr int followed = 5000;
    QList<RankPoint> points;
    const QStringList searches = followNumbered(followed, 4, [](const QString& search, int i) {
        // Every fifth search ranked from the 40th place down; the rest outside the first 200.
        const std::optional<qint64> rank = i % 5 == 0 ? std::optional<qint64>(40 + i / 5) : std::nullopt;
        return QList<RankPoint>{rankPoint(QStringLiteral("2025-03-03"), search, rank),
                                rankPoint(QStringLiteral("2025-03-04"), search, rank)};
    }, points);
    holdFreshData(services->analysis(), searches);
    RankingsView view(services->analysis(), *window, app);
    view.resize(1100, 700);
    view.show();
    // What the opening started has ended; what follows changes ranks alone.
    ASSERT_TRUE(openingSettled(view));
    auto* table = view.findChild<QTableView*>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->model()->rowCount(), followed);
    // The current row's outline aside, nothing lies over the cells.
    const auto cellWidgets = [table] {
        QList<QWidget*> found = table->viewport()->findChildren<QWidget*>();
        found.removeIf([](QWidget* widget) { return qobject_cast<CurrentRowOutline*>(widget) != nullptr; });
        return found;
    };
    EXPECT_TRUE(cellWidgets().isEmpty()) << cellWidgets().size() << " widgets over the cells";
    // Drawn to the end and back, the table still holds no widget.
    table->scrollToBottom();
    table->viewport()->grab();
    table->scrollToTop();
    table->viewport()->grab();
    EXPECT_TRUE(cellWidgets().isEmpty());

    const QString picked = QStringLiteral("search 0500");
    view.setSelection({picked});
    const int before = rowOf(view, picked);
    ASSERT_GE(before, 0);
    QSignalSpy changed(&view.tableModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&view.tableModel(), &QAbstractItemModel::modelReset);
    QSignalSpy moved(&view.tableModel(), &QAbstractItemModel::layoutChanged);
    // The rows the table compared with new lines: a result's own row, not the thousands beside.
    qsizetype compared = view.tableModel().comparedRows();
    const auto comparedSince = [&] {
        return view.tableModel().comparedRows() - std::exchange(compared, view.tableModel().comparedRows());
    };

    // Today's check of one search keeps its place: its row alone is told.
    points.append(rankPoint(QStringLiteral("2025-03-05"), picked, 140));
    services->analysis().ranks().setPoints({{app->appId(), points}});
    settle();
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(moved.size(), 0);
    EXPECT_LE(comparedSince(), 4);
    // The stores that follow a rank result may tell the row again; no other row is told.
    ASSERT_FALSE(changed.isEmpty());
    for (const QList<QVariant>& told : changed) {
        EXPECT_EQ(told[0].toModelIndex().row(), before);
        EXPECT_EQ(told[1].toModelIndex().row(), before);
    }
    EXPECT_EQ(view.tableModel().lines()[before].history.size(), 3);

    // A check that lifts it to the top moves the row, and the selection goes with it.
    changed.clear();
    points.append(rankPoint(QStringLiteral("2025-03-05"), picked, 1));
    points.removeAt(points.size() - 2);
    services->analysis().ranks().setPoints({{app->appId(), points}});
    settle();
    EXPECT_EQ(reset.size(), 0);
    // The selection is a row alone, which moves with its row: the rows between the two places
    // are told, not the whole table's layout.
    EXPECT_EQ(moved.size(), 0);
    EXPECT_LE(comparedSince(), 4);
    EXPECT_EQ(rowOf(view, picked), 0);
    ASSERT_FALSE(changed.isEmpty());
    for (const QList<QVariant>& told : changed) {
        EXPECT_GE(told[0].toModelIndex().row(), 0);
        EXPECT_LE(told[1].toModelIndex().row(), before);
    }
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].row(), 0);
    EXPECT_EQ(view.selection(), QSet<QString>{picked});
    EXPECT_TRUE(cellWidgets().isEmpty());

    // A selection spanning rows, as a shift-click makes, keeps its searches when one of them
    // moves out from between the others.
    const RankingsTableModel& shown = view.tableModel();
    table->selectionModel()->select(QItemSelection(shown.index(10, 0), shown.index(12, 5)),
                                    QItemSelectionModel::ClearAndSelect);
    const QSet<QString> spanned = view.selection();
    ASSERT_EQ(spanned.size(), 3);
    const QString lifted = shown.lines()[11].entry.search;
    points.append(rankPoint(QStringLiteral("2025-03-05"), lifted, 2));
    services->analysis().ranks().setPoints({{app->appId(), points}});
    settle();
    EXPECT_EQ(rowOf(view, lifted), 1);
    QSet<QString> stillSelected;
    for (const QModelIndex& index : table->selectionModel()->selectedRows()) {
        stillSelected.insert(index.data(RankingsTableModel::searchRole).toString());
    }
    EXPECT_EQ(stillSelected, spanned);
    EXPECT_EQ(view.selection(), spanned);
}

// A change of one store builds again the rows it touches and no other: a rank point, a
// popularity reading or a top list of one search builds its row, an app's new name every row
// that shows the app; each row built or kept reads as a row made afresh from the stores.
TEST_F(RankingsViewTest, AStoreChangeBuildsOnlyTheRowsItTouches) {
    QList<RankPoint> points;
    const QStringList searches = followNumbered(40, 3, [](const QString& search, int i) {
        return QList<RankPoint>{rankPoint(QStringLiteral("2025-03-04"), search, 20 + i % 50)};
    }, points);
    AnalysisSession& session = services->analysis();
    // App 7 second for every search, and a fresh reading, so no fill starts (a failing fill
    // started again at each refresh shows every row loading for a moment, longer on a loaded
    // machine).
    holdFreshData(session, searches);
    const SearchTop top = twoAppTop();
    RankingsView view(session, *window, app);
    view.resize(1100, 700);
    view.show();
    ASSERT_TRUE(openingSettled(view));
    ASSERT_EQ(view.tableModel().rowCount(), 40);
    ASSERT_EQ(view.tableModel().lines()[0].topApps.size(), 2);

    const QString one = QStringLiteral("search 012");
    const QString key = SearchTopStore::searchKey(QStringLiteral("us"), one);
    const QSet<QString> all(searches.begin(), searches.end());
    struct Case {
        const char* name;
        std::function<void()> change;
        QSet<QString> built;
    };
    const Case cases[] = {
        {"a rank point", [&] {
             points.append(rankPoint(QStringLiteral("2025-03-05"), one, 3));
             session.ranks().setPoints({{app->appId(), points}});
         }, {one}},
        {"a popularity reading", [&] { recordReading(session, one, 2, 1, 5); }, {one}},
        {"a top list", [&] {
             QHash<QString, SearchTop> tops = session.searchTops().tops();
             SearchTop top = tops.value(key);
             top.entries.removeLast();
             tops.insert(key, top);
             session.searchTops().setTops(tops);
         }, {one}},
        {"an app's name", [&] {
             QHash<QString, AppInfo> infos = session.appInfo().infos();
             AppInfo info;
             info.id = QStringLiteral("7");
             info.name = QStringLiteral("Other, Renamed");
             infos.insert(info.id, info);
             session.appInfo().setInfos(infos);
         }, all - QSet<QString>{one}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        each.change();
        // A new top list has its difficulty worked out away, and its row built again then: the
        // rows built are gathered until a moment builds none.
        QSet<QString> built;
        ASSERT_TRUE(test::waitUntil([&] {
            settle();
            const QSet<QString> made = view.rowCache().takeMadeSearches();
            built.unite(made);
            return !built.isEmpty() && made.isEmpty() && rowsSettled(view);
        }));
        EXPECT_EQ(built, each.built);
        const int row = rowOf(view, one);
        ASSERT_GE(row, 0);
        expectRowsMadeFresh(view);
    }
    EXPECT_EQ(view.tableModel().lines()[rowOf(view, one)].topApps.size(), 1);
    const RankLine& other = view.tableModel().lines()[rowOf(view, QStringLiteral("search 000"))];
    ASSERT_EQ(other.topApps.size(), 2);
    EXPECT_EQ(other.topApps[1].name, QStringLiteral("Other, Renamed"));
}

// What reaches the stores one search or one app at a time, as a rank check, a popularity
// probe and an app look-up bring it, has the page look at the rows of that search or app and
// at no other, however many the page holds; the rows read as rows made afresh from the stores.
TEST_F(RankingsViewTest, WhatOneSearchBringsLooksAtItsOwnRowsAlone) {
    QList<RankPoint> points;
    const QStringList searches = followNumbered(300, 3, [](const QString& search, int i) {
        return QList<RankPoint>{rankPoint(QStringLiteral("2025-03-04"), search, 20 + i % 50)};
    }, points);
    AnalysisSession& session = services->analysis();
    const SearchTop top = twoAppTop();
    // Five searches also show app 55.
    SearchTop withApp = top;
    withApp.entries.append({QStringLiteral("55"), QStringLiteral("Fifty"), 10, QStringLiteral("Health"), QString()});
    withApp.names.append(QStringLiteral("Fifty"));
    withApp.resultCount = 3;
    QHash<QString, SearchTop> tops;
    QSet<QString> showingApp;
    for (int i = 0; i < searches.size(); ++i) {
        const bool shows = i % 60 == 5;
        tops.insert(SearchTopStore::searchKey(QStringLiteral("us"), searches[i]), shows ? withApp : top);
        if (shows) {
            showingApp.insert(searches[i]);
        }
    }
    session.searchTops().setTops(tops);
    for (const QString& search : searches) {
        recordReading(session, search, 3);
    }
    RankingsView view(session, *window, app);
    view.resize(1100, 700);
    view.show();
    ASSERT_TRUE(openingSettled(view));
    ASSERT_EQ(view.tableModel().rowCount(), 300);
    view.rowCache().takeLookedAt();

    const QString one = searches[12];
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<bool()> arrived;
        QSet<QString> rows;
    };
    const Case cases[] = {
        {"a rank result",
         [&] { fireAndForget(session.ranks().check(app->appId(), QStringLiteral("us"), {one})); },
         [&] { return session.ranks().history(app->appId(), QStringLiteral("us"), one).size() == 2; },
         {one}},
        {"a popularity reading", [&] { recordReading(session, one, 1); },
         [&] { return session.popularity().allSignals().value(PopularityStore::signalKey(QStringLiteral("us"), one)).minPrefix == 1; },
         {one}},
        {"an app's facts",
         [&] {
             ITunesApp fifty;
             fifty.trackId = 55;
             fifty.trackName = QStringLiteral("Fifty, Renamed");
             session.appInfo().seed({fifty});
         },
         [&] { return session.appInfo().infos().contains(QStringLiteral("55")); }, showingApp},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        each.change();
        ASSERT_TRUE(test::waitUntil(each.arrived));
        QSet<QString> built;
        ASSERT_TRUE(test::waitUntil([&] {
            settle();
            const QSet<QString> made = view.rowCache().takeMadeSearches();
            built.unite(made);
            return !built.isEmpty() && made.isEmpty() && rowsSettled(view) &&
                   session.ranks().checking().isEmpty();
        }));
        EXPECT_EQ(built, each.rows);
        // Each row may be looked at once for each store that tells of it.
        EXPECT_LE(view.rowCache().takeLookedAt(), 4 * each.rows.size());
        expectRowsMadeFresh(view);
    }
    EXPECT_EQ(view.tableModel().lines()[rowOf(view, one)].latestRank(), 1);
    const RankLine& showing = view.tableModel().lines()[rowOf(view, *showingApp.begin())];
    ASSERT_EQ(showing.topApps.size(), 3);
    EXPECT_EQ(showing.topApps[2].name, QStringLiteral("Fifty, Renamed"));
}

TEST_F(RankingsViewTest, ResultsOfOneTurnRedrawTheirRowsOnceAndMoveNoRowTheSortIgnores) {
    QList<RankPoint> points;
    const QStringList searches = followNumbered(2000, 4, [](const QString& search, int i) {
        return QList<RankPoint>{rankPoint(QStringLiteral("2025-03-04"), search, 50 + i % 100)};
    }, points);
    holdFreshData(services->analysis(), searches);
    RankingsView view(services->analysis(), *window, app);
    view.resize(1100, 700);
    view.show();
    ASSERT_TRUE(openingSettled(view));
    view.sortBy(RankColumn::search, true);
    settle();
    ASSERT_EQ(view.tableModel().rowCount(), 2000);
    const int sorts = view.order().sorts();
    QSignalSpy changed(&view.tableModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&view.tableModel(), &QAbstractItemModel::modelReset);
    QSignalSpy moved(&view.tableModel(), &QAbstractItemModel::layoutChanged);

    // Five hundred results recorded in one turn, each told by the tracker as it comes: the
    // page redraws once, and tells the rows of those searches alone, which sit together
    // under the search sort.
    for (int i = 0; i < 500; ++i) {
        points.append(rankPoint(QStringLiteral("2025-03-05"), searches[i], 1 + i % 10));
        services->analysis().ranks().setPoints({{app->appId(), points}});
    }
    settle();
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(moved.size(), 0);
    EXPECT_EQ(view.order().sorts(), sorts);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 499);
    EXPECT_EQ(view.tableModel().lines()[499].history.size(), 2);
    EXPECT_EQ(view.tableModel().lines()[500].history.size(), 1);

    // Under the rank sort, one result whose rank moved moves its row alone to its new place.
    view.sortBy(RankColumn::rank, true);
    settle();
    changed.clear();
    moved.clear();
    const int sortsByRank = view.order().sorts();
    const QString climbing = searches[1500];
    const int climbedFrom = rowOf(view, climbing);
    points.append(rankPoint(QStringLiteral("2025-03-05"), climbing, 1));
    services->analysis().ranks().setPoints({{app->appId(), points}});
    settle();
    EXPECT_EQ(view.order().sorts(), sortsByRank);
    // Told as the rows between its two places, which the table redraws only where it shows them.
    EXPECT_EQ(moved.size(), 0);
    ASSERT_FALSE(changed.isEmpty());
    QSet<int> toldRows;
    for (const QList<QVariant>& told : changed) {
        for (int row = told[0].toModelIndex().row(); row <= told[1].toModelIndex().row(); ++row) {
            toldRows.insert(row);
        }
    }
    EXPECT_EQ(toldRows.size(), climbedFrom - 50 + 1);
    EXPECT_TRUE(toldRows.contains(50) && toldRows.contains(climbedFrom));
    EXPECT_EQ(reset.size(), 0);
    // The first place ties break by search text: the 50 searches checked at #1 today come
    // first, then the new one after them.
    EXPECT_EQ(rowOf(view, climbing), 50);
    const QList<RankLine>& shown = view.tableModel().lines();
    EXPECT_EQ(RankingsTexts::sorted(shown, RankColumn::rank, true), shown);
}

// The drawn cells say what their views said: the same tooltips and the same spoken names.
TEST_F(RankingsViewTest, DrawnCellsKeepTheirHelpAndSpokenNames) {
    followWithPoints();
    SearchTop top = twoAppTop();
    top.date = QStringLiteral("2025-03-05");
    services->analysis().searchTops().setTops(
        {{SearchTopStore::searchKey(QStringLiteral("us"), QStringLiteral("habit tracker")), top}});
    RankingsView view(services->analysis(), *window, app);
    view.resize(1100, 400);
    view.show();
    settle();
    const RankingsTableModel& model = view.tableModel();
    const int row = rowOf(view, QStringLiteral("habit tracker"));
    ASSERT_GE(row, 0);
    const auto cell = [&](RankColumn column, int role) {
        return model.index(row, RankingsTableModel::columnOf(column)).data(role).toString();
    };
    struct Case {
        RankColumn column;
        QString spoken;
        QString help;
    };
    for (const Case& c : {
             Case{RankColumn::search, QStringLiteral("habit tracker"), QString()},
             Case{RankColumn::rank, QStringLiteral("Rank 4"),
                  QStringLiteral("You rank #4 for this search in Apple's results, checked 2025-03-05.")},
             Case{RankColumn::topApps, QStringLiteral("Top apps: Habit Pro, Other"),
                  QStringLiteral("See the apps Apple shows first for it")},
             Case{RankColumn::week, QStringLiteral("up 5"), QString()},
         }) {
        const QString spoken = cell(c.column, Qt::AccessibleTextRole);
        EXPECT_TRUE(spoken.contains(c.spoken)) << spoken.toStdString();
        if (!c.help.isEmpty()) {
            EXPECT_EQ(cell(c.column, Qt::ToolTipRole), c.help);
        }
        EXPECT_FALSE(cell(c.column, Qt::ToolTipRole).isEmpty()) << int(c.column);
    }
    EXPECT_TRUE(cell(RankColumn::difficulty, Qt::AccessibleTextRole).startsWith(QStringLiteral("Difficulty")));
    EXPECT_FALSE(cell(RankColumn::popularity, Qt::AccessibleTextRole).isEmpty());

    // The top apps' cell opens the search's glance, as its button did.
    auto* table = view.findChild<QTableView*>();
    ASSERT_NE(table, nullptr);
    const QRect topApps =
        table->visualRect(model.index(row, RankingsTableModel::columnOf(RankColumn::topApps)));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, topApps.center());
    EXPECT_EQ(view.glance(), std::optional<QString>(QStringLiteral("habit tracker")));
    view.setGlance(std::nullopt);
    view.setSelection({QStringLiteral("mood diary")});
    view.setGlance(std::nullopt);
    test::saveShots(view, QStringLiteral("rankings-drawn-cells"));
}

// A week's change that differs from the one shown before takes over from it in motion, as the
// trend placed in each cell did; the first showing and an unchanged figure stay still.
TEST_F(RankingsViewTest, ANewWeekChangeTakesOverFromTheOneShown) {
    clock = std::make_unique<ManualClock>(QDateTime(QDate(2025, 3, 5), QTime(12, 0)));
    Clock::setCurrent(clock.get());
    const QString search = QStringLiteral("habit tracker");
    app->followSearches({search}, QStringLiteral("us"));
    QList<RankPoint> points{rankPoint(QStringLiteral("2025-03-03"), search, 9),
                            rankPoint(QStringLiteral("2025-03-04"), search, 6)};
    services->analysis().ranks().setPoints({{app->appId(), points}});
    RankingsView view(services->analysis(), *window, app);
    view.resize(1100, 300);
    view.show();
    settle();
    EXPECT_FALSE(view.weekMotion().isChanging(search));
    points.append(rankPoint(QStringLiteral("2025-03-05"), search, 14));
    services->analysis().ranks().setPoints({{app->appId(), points}});
    settle();
    const auto frame = view.weekMotion().frame(search);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->leaving, 3);
    view.findChild<QTableView*>()->viewport()->grab();
    EXPECT_TRUE(test::waitUntil([&] { return !view.weekMotion().isChanging(search); }));
}

// The mouse sorts by a heading and turns the order round at a second click; the top apps'
// heading sorts nothing.
TEST_F(RankingsViewTest, AClickedHeadingSortsAndASecondTurnsTheOrder) {
    followWithPoints();
    RankingsView view(services->analysis(), *window, app);
    view.resize(1200, 600);
    view.show();
    settle();
    auto* table = test::child<QTableView>(view);
    const auto shown = [&view] {
        QStringList searches;
        for (const RankLine& line : view.shownLines()) {
            searches.append(line.entry.search);
        }
        return searches;
    };
    const QStringList ascending{"habit tracker", "mood diary", "sleep log"};
    const QStringList descending{"sleep log", "mood diary", "habit tracker"};
    const int search = RankingsTableModel::columnOf(RankColumn::search);
    const std::pair<int, QStringList> clicks[] = {
        {search, ascending},
        {search, descending},
        {RankingsTableModel::columnOf(RankColumn::topApps), descending},
    };
    for (const auto& [section, order] : clicks) {
        test::clickHeading(*table, section);
        settle();
        EXPECT_EQ(shown(), order) << section;
        EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), search);
    }
}

TEST_F(RankingsViewTest, AGlanceClosedBeforeItsReplyTakesNothing) {
    SearchGlanceView closedEarly(services->analysis(), nullptr, QStringLiteral("habit tracker"),
                                 QStringLiteral("us"), app->appId());
    closedEarly.show();
    closedEarly.start();
    closedEarly.hide();
    waitUntil([this] { return !services->analysis().glances().isEmpty(); });
    ASSERT_FALSE(services->analysis().glances().isEmpty());
    settle();
    EXPECT_FALSE(closedEarly.apps().has_value());

    // Opened again the same day, the glance shows the kept results without asking the store.
    SearchGlanceView open(services->analysis(), nullptr, QStringLiteral("habit tracker"),
                          QStringLiteral("us"), app->appId());
    open.show();
    open.start();
    waitUntil([&open] { return open.apps() || open.failure(); });
    ASSERT_TRUE(open.apps().has_value()) << open.failure().value_or(QString()).toStdString();
    EXPECT_EQ(open.subtitleText(), QStringLiteral("2 apps in the United States \u00b7 you're #1"));
    test::saveShots(open, QStringLiteral("rankings-glance"));
    EXPECT_EQ(server.requests("GET", QStringLiteral("/search")).size(), 1);
    // Each row's menu is a symbol button named after its app, reached by Tab.
    const QList<QToolButton*> menus = open.findChildren<QToolButton*>(QStringLiteral("glanceMore"));
    ASSERT_EQ(menus.size(), 2);
    for (QToolButton* menu : menus) {
        EXPECT_TRUE(menu->text().isEmpty());
        EXPECT_FALSE(menu->icon().isNull());
        EXPECT_TRUE(menu->accessibleName().startsWith(QStringLiteral("More for ")));
        EXPECT_TRUE(menu->focusPolicy() & Qt::TabFocus);
    }
}

TEST_F(RankingsViewTest, LoadingMoreOfAGlanceKeepsTheListWhereTheUserScrolledIt) {
    QJsonArray results;
    for (int index = 1; index <= 25; ++index) {
        results.append(QJsonObject{{"trackId", 1000 + index},
                                   {"trackName", QStringLiteral("App %1").arg(index)},
                                   {"releaseDate", "2020-01-01"}});
    }
    server.answer("GET", QStringLiteral("/search"),
                  test::FakeAnswer::json(200, QJsonDocument(QJsonObject{{"resultCount", 25},
                                                                         {"results", results}})
                                                  .toJson()));
    SearchGlanceView glance(services->analysis(), nullptr, QStringLiteral("habit tracker"),
                            QStringLiteral("us"), app->appId());
    glance.show();
    glance.start();
    auto list = [&glance] { return glance.findChild<QScrollArea*>(QStringLiteral("glanceList")); };
    ASSERT_TRUE(test::waitUntil([&] { return list() && list()->verticalScrollBar()->maximum() > 0; }));
    QPointer<QScrollArea> scroll = list();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    const int scrolled = scroll->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    auto* more = glance.findChild<QAbstractButton*>(QStringLiteral("glanceLoadMore"));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(), QStringLiteral("Load 10 More"));
    const int maximum = scroll->verticalScrollBar()->maximum();
    QTest::mouseClick(more, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return scroll && scroll->verticalScrollBar()->maximum() > maximum; }));

    EXPECT_EQ(list(), scroll.data());
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(more->text(), QStringLiteral("Load 5 More"));
    QTest::mouseClick(more, Qt::LeftButton);
    EXPECT_TRUE(more->isHidden());
}

} // namespace
} // namespace vantora
