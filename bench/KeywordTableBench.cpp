// Times the keywords table of a run with 15,000 judged searches (ten times a big run): scoring its
// rows, opening it (model and proxy filled and sorted by fit, the first screen's lines joined with
// the stores), a first sort by a store's figure (read a slice per turn, and read on a worker from
// a copy of the stores as the program reads them for a large run), redrawing as difficulties arrive and after the
// whole table was scrolled through, sorting by each column both ways, and filtering as a word
// is typed. Each figure is the fastest, middle and slowest of 5 runs; the work on the
// user-interface thread must stay within one frame (16 ms) in every run. Where the table spreads
// work over turns of the event loop (figures read a slice at a time, or on a worker, while a sort
// waits), a figure is the longest of those turns.
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <QtConcurrent>

#include <qcorofuture.h>

#include "BenchSupport.h"
#include "Spread.h"
#include "analysis/AnalysisSession.h"
#include "appstore/SearchTop.h"
#include "appstore/SearchTopStore.h"
#include "network/LinkedNetwork.h"
#include "plan/NameKey.h"
#include "app/AppServices.h"
#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "platform/UserDefaults.h"
#include "platform/WorkerPool.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "ui/keywords/KeywordColumn.h"
#include "ui/domain/KeywordDifficultyMemo.h"
#include "ui/keywords/KeywordLine.h"
#include "ui/keywords/KeywordSearchKeys.h"
#include "ui/keywords/KeywordTableModel.h"
#include "ui/keywords/KeywordTableProxy.h"

namespace {

using namespace vantora;

const std::array<const char*, 24> kWords = {
    "habit",    "tracker", "daily", "planner",  "goals",    "routine", "streak",  "mood",
    "journal",  "sleep",   "water", "focus",    "timer",    "study",   "workout", "fitness",
    "reminder", "budget",  "notes", "calendar", "schedule", "morning", "diary",   "coach",
};

const std::array<const char*, 5> kKinds = {"generic_category", "specific_need_or_feature",
                                           "occasion_or_audience", "unrelated",
                                           "competitor_or_brand"};

std::shared_ptr<AnalysisRun> storeRun(ModelContext& context, int count) {
    AnalysisResults results;
    results.listing.appId = QStringLiteral("1450000001");
    results.listing.country = QStringLiteral("us");
    results.listing.name = QStringLiteral("Streakly: Habit Tracker");
    results.weights = Weights{0.55, 0.30, 0.15};
    results.judge = QStringLiteral("kelo:kelo-latest");
    auto run = std::make_shared<AnalysisRun>(results);
    context.insert(run);
    const size_t n = kWords.size();
    for (int index = 0; index < count; ++index) {
        ScoredKeyword keyword;
        keyword.id = QUuid::createUuid();
        keyword.candidate.text = QString::fromUtf8(kWords[size_t(index) % n]) + u' ' +
                                 QString::fromUtf8(kWords[size_t(index * 7 + 3) % n]) + u' ' +
                                 QString::number(index);
        keyword.candidate.source = QStringLiteral("M");
        keyword.judgment.intent = (index % 10) / 10.0;
        if (index % 2 == 0) {
            keyword.judgment.serpFit = (index % 7) / 7.0;
        }
        keyword.judgment.realism = index % 4;
        keyword.judgment.kind = QString::fromUtf8(kKinds[size_t(index) % kKinds.size()]);
        // As a real judged search holds them: two sources, the classifier's probabilities and
        // the store's first ten results.
        keyword.candidate.origins = {QStringLiteral("seed"), QStringLiteral("suggest")};
        keyword.judgment.realismProbabilities = {{QStringLiteral("high"), 0.6},
                                                 {QStringLiteral("medium"), 0.3},
                                                 {QStringLiteral("low"), 0.1}};
        keyword.judgment.realismConfidence = 0.8;
        keyword.judgment.kindProbabilities = {{keyword.judgment.kind, 0.7},
                                              {QStringLiteral("unrelated"), 0.3}};
        keyword.judgment.kindConfidence = 0.7;
        for (int place = 0; place < 10; ++place) {
            keyword.serp.append(SerpEntry{QString::number(1000 + (index + place) % 400),
                                          QStringLiteral("Habit App %1").arg((index + place) % 400),
                                          place % 2 ? QStringLiteral("Health & Fitness")
                                                    : QStringLiteral("Productivity"),
                                          qint64(90000 / (place + 1))});
        }
        auto result = std::make_shared<KeywordResult>(keyword);
        context.insert(result);
        run->appendKeyword(result);
    }
    return run;
}

constexpr int kSearches = 15000;
constexpr int kRuns = 5;

// Work on the user-interface thread must fit one frame, at its slowest; work on a worker thread
// is shown as is.
void print(const char* what, const bench::Spread& seconds, bool onUiThread = true) {
    std::printf("%-40s %8.2f %8.2f %8.2f ms%s\n", what, seconds.min * 1000,
                seconds.median * 1000, seconds.max * 1000,
                onUiThread && seconds.max > 0.016 ? "  OVER A FRAME" : "");
}

// A column's numbers read as the table's view reads them for a large run: from a copy of the
// stores on a worker, the difficulties found wanted listed in the memo after.
QCoro::Task<QList<double>> numbersAside(QList<KeywordRow> rows, KeywordStoreCopy copy,
                                        KeywordColumn column, KeywordDifficultyMemo* memo) {
    using Read = std::pair<QList<double>, KeywordDifficultyMemo>;
    QFuture<Read> reading = QtConcurrent::run(
        workerPool(), [rows = std::move(rows), copy = std::move(copy), column]() mutable {
            QList<double> numbers = copy.sortNumbers(rows, column);
            copy.difficulties.take({});
            return Read{std::move(numbers), std::move(copy.difficulties)};
        });
    Read read = co_await reading;
    memo->wantAsFoundBy(std::move(read.second));
    co_return std::move(read.first);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // The program's requests go through the network library, linked in here: nothing is
    // installed beside the benchmarks.
    useLinkedNetwork();
    QTemporaryDir folder;
    const QUrl nowhere(QStringLiteral("http://127.0.0.1:9"));
    AppServices services(ModelContainer::inMemory(Schema::current()),
                         std::make_unique<UserDefaults>(folder.filePath(QStringLiteral("d.ini"))),
                         std::make_shared<MemoryStore>(),
                         AppServices::Endpoints{nowhere, nowhere, nowhere});
    const auto run = storeRun(services.store().mainContext(), kSearches);
    AnalysisSession& session = services.analysis();
    KeywordDifficultyMemo memo;
    const KeywordStores stores{session.ranks(), session.searchTops(), session.popularity(),
                               session.appInfo(), &memo};
    const QString appId = QStringLiteral("1450000001");
    // Every search has its top ten in memory, so each line works out difficulty and chance.
    QHash<QString, SearchTop> tops;
    for (const auto& result : run->keywords()) {
        SearchTop top;
        top.date = QStringLiteral("2026-03-05");
        for (int place = 0; place < 10; ++place) {
            top.entries.append({QString::number(1000 + place), QStringLiteral("Habit App %1").arg(place),
                                qint64(50000 / (place + 1)), QStringLiteral("Health"), QString()});
            top.names.append(QStringLiteral("Habit App %1").arg(place));
        }
        top.resultCount = 10;
        tops.insert(SearchTopStore::searchKey(QStringLiteral("us"), nameKey(result->text())), top);
    }
    session.searchTops().setTops(tops);
    session.searchTops().setOwnRatings({{SearchTopStore::appKey(appId, QStringLiteral("us")), 1200}});

    KeywordTableModel model;
    KeywordTableProxy proxy;
    proxy.setTable(&model);
    // As the view tells it: the window's height of rows from the row scrolled to.
    constexpr int shownRows = 1200 / 36;
    int scrolledTo = 0;
    model.setShownRows([&] {
        QList<int> shown;
        for (int row = scrolledTo; row < std::min(scrolledTo + shownRows, proxy.rowCount()); ++row) {
            shown.append(proxy.mapToSource(proxy.index(row, 0)).row());
        }
        return shown;
    });
    // The longest turn of the event loop until the table has read what it waits for, a sort
    // held meanwhile being made.
    const auto settle = [&] {
        double longest = 0;
        while (proxy.heldSort() || model.makingSortNumbers()) {
            longest = std::max(longest, bench::Spread::timed(1, [] {
                                            QCoreApplication::processEvents();
                                        }).median);
        }
        return longest;
    };
    // A sort as a click on a heading asks for it: its own turn, then the turns it waits for.
    const auto sortSettled = [&](KeywordColumn column, Qt::SortOrder order) {
        const double click = bench::Spread::timed(1, [&] { proxy.sort(int(column), order); }).median;
        return std::max(click, settle());
    };
    // As the table's view reads them: a sort by a store's figure reads only that figure.
    const QString storefront = QStringLiteral("us");
    std::optional<KeywordSearchKeyTable> keys;
    const KeywordTableModel::FigureReader build = [&](const KeywordRow& row, qsizetype index,
                                                      std::optional<KeywordColumn> only) {
        return KeywordLine::figures(row, keys->at(row, index), appId, storefront, stores, only);
    };
    // The keys are made again for each new set of rows, as the view makes them.
    const auto setRows = [&](const QList<KeywordRow>& shown) {
        keys.emplace(shown.size(), storefront);
        model.setRows(shown, build);
    };
    // What a first frame draws: the lines of a window's height of rows, each cell asked for
    // what the delegate and the accessibility layer read.
    const auto showFirstScreen = [&] {
        for (int row = 0; row < std::min(shownRows, proxy.rowCount()); ++row) {
            for (const KeywordColumn column : allKeywordColumns) {
                const QModelIndex index = proxy.index(row, int(column));
                const int source = proxy.mapToSource(index).row();
                if (!model.isHeader(source)) {
                    model.lineAt(source);
                }
                index.data(Qt::DisplayRole);
                index.data(Qt::CheckStateRole);
            }
        }
    };
    // What the services posted as they started is done before anything is timed.
    QCoreApplication::processEvents();
    std::printf("Keywords table of a run with %lld searches, %d runs each\n",
                static_cast<long long>(run->keywords().size()), kRuns);
    std::printf("%-40s %8s %8s %8s\n", "", "min", "median", "max");
    // The rows are scored once each time the stored results change and kept by the table; a run
    // this large is scored on a worker while the table shows the rows it has.
    QList<KeywordRow> rows;
    print("rows scored, on a worker thread", bench::Spread::timed(kRuns, [&] {
              rows = KeywordRow::rows(*run);
          }),
          false);
    print("open (model, proxy, sort, first screen)", bench::Spread::timed(kRuns, [&] {
              memo = KeywordDifficultyMemo();
              setRows({});
              setRows(rows);
              proxy.sort(int(KeywordColumn::fit), Qt::DescendingOrder);
              showFirstScreen();
          }));
    // As the view hands them to a worker: the wanted searches' keys with a copy of the store's
    // tables, the inputs gathered there, and the results added to a copy of the memo.
    const auto workOutWanted = [&](const QList<KeywordDifficultyMemo::Wanted>& wanted) {
        const SearchTopStore& tops = session.searchTops();
        return KeywordDifficultyMemo::withResults(
            memo.entries(), KeywordDifficultyMemo::workOut(
                                KeywordDifficultyMemo::jobs(wanted, tops.tops(), tops.aims())));
    };
    QList<KeywordDifficultyMemo::Wanted> wanted = memo.takeWanted();
    KeywordDifficultyMemo::Entries worked;
    print("difficulties shown, on a worker thread", bench::Spread::timed(kRuns, [&] {
              worked = workOutWanted(wanted);
          }),
          false);
    memo.take(worked);
    // The worker's memo taken and the table told, then the turns until it has placed its rows.
    const auto redrawOnArrival = [&] {
        QList<double> redraws;
        for (int run = 0; run < kRuns; ++run) {
            redraws.append(std::max(bench::Spread::timed(1, [&] {
                                        memo.take(worked);
                                        model.refreshLines();
                                    }).median,
                                    settle()));
        }
        return bench::Spread::of(redraws);
    };
    print("redraw once they arrive", redrawOnArrival());
    // The first sort by a figure from the stores reads that figure of every row, a slice per
    // turn; later sorts reuse the numbers. The view makes the rows' keys on a worker as the
    // table opens; a sort asked before they are made waits for them.
    const auto makeKeys = [&] {
        // As the worker makes them: with their top results found.
        std::vector<KeywordSearchKeys> made = KeywordSearchKeyTable::ofAll(rows, storefront);
        const SearchTopStore& tops = session.searchTops();
        for (KeywordSearchKeys& rowKeys : made) {
            rowKeys.findTopIn(tops.tops(), tops.topsVersion());
        }
        keys->take(std::move(made));
        model.setFiguresReady(true);
    };
    for (const KeywordColumn column :
         {KeywordColumn::popularity, KeywordColumn::chance, KeywordColumn::difficulty}) {
        for (const bool ready : {false, true}) {
            QList<double> sorts;
            for (int run = 0; run < kRuns; ++run) {
                // Opened sorted by fit, as a table opens.
                proxy.sort(int(KeywordColumn::fit), Qt::DescendingOrder);
                setRows({});
                setRows(rows);
                model.setFiguresReady(false);
                if (ready) {
                    makeKeys();
                    sorts.append(sortSettled(column, Qt::DescendingOrder));
                } else {
                    const double click = bench::Spread::timed(1, [&] {
                                             proxy.sort(int(column), Qt::DescendingOrder);
                                         }).median;
                    makeKeys();
                    sorts.append(std::max(click, settle()));
                }
            }
            const QByteArray label = QStringLiteral("first sort by %1, keys %2")
                                         .arg(keywordColumnTitle(column),
                                              ready ? QStringLiteral("ready")
                                                    : QStringLiteral("unmade"))
                                         .toUtf8();
            print(label.constData(), bench::Spread::of(sorts));
        }
    }
    // As the program sorts a large run: the figures read aside, the window's turns meanwhile
    // short; the figure is the longest turn from the click to the rows placed.
    model.setNumbersAside([&](const QList<KeywordRow>& read, KeywordColumn column) {
        return numbersAside(read, KeywordStoreCopy::of(stores, appId, storefront), column, &memo);
    });
    for (const KeywordColumn column : {KeywordColumn::popularity, KeywordColumn::chance,
                                       KeywordColumn::difficulty, KeywordColumn::rank}) {
        QList<double> sorts;
        for (int run = 0; run < kRuns; ++run) {
            proxy.sort(int(KeywordColumn::fit), Qt::DescendingOrder);
            setRows({});
            setRows(rows);
            sorts.append(sortSettled(column, Qt::DescendingOrder));
        }
        const QByteArray label =
            QStringLiteral("first sort by %1, read aside").arg(keywordColumnTitle(column)).toUtf8();
        print(label.constData(), bench::Spread::of(sorts));
    }
    wanted = memo.takeWanted();
    print("every difficulty, on a worker thread", bench::Spread::timed(kRuns, [&] {
              worked = workOutWanted(wanted);
          }),
          false);
    memo.take(worked);
    print("redraw once they arrive, sorted by them", redrawOnArrival());
    // A user who scrolled through the whole table, a screen at a time, has had every line
    // drawn before the next news from the stores.
    const auto scrollThrough = [&] {
        for (int top = 0; top < proxy.rowCount(); top += shownRows) {
            scrolledTo = top;
            for (int row = top; row < std::min(top + shownRows, proxy.rowCount()); ++row) {
                const int source = proxy.mapToSource(proxy.index(row, 0)).row();
                if (!model.isHeader(source)) {
                    model.lineAt(source);
                }
            }
        }
    };
    QList<double> afterScrolling;
    for (int run = 0; run < kRuns; ++run) {
        scrollThrough();
        afterScrolling.append(std::max(bench::Spread::timed(1, [&] {
                                           memo.take(worked);
                                           model.refreshLines();
                                       }).median,
                                       settle()));
    }
    scrolledTo = 0;
    print("redraw after scrolling through all", bench::Spread::of(afterScrolling));
    for (const KeywordColumn column : allKeywordColumns) {
        if (!keywordColumnSortable(column)) {
            continue;
        }
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            const QByteArray label = QStringLiteral("sort by %1 %2")
                                         .arg(column == KeywordColumn::tick
                                                  ? QStringLiteral("tick")
                                                  : keywordColumnTitle(column))
                                         .arg(order == Qt::AscendingOrder ? "up" : "down")
                                         .toUtf8();
            QList<double> sorts;
            for (int run = 0; run < kRuns; ++run) {
                sortSettled(column, order == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                : Qt::AscendingOrder);
                sorts.append(sortSettled(column, order));
            }
            print(label.constData(), bench::Spread::of(sorts));
        }
    }
    const QString word = QStringLiteral("routine");
    bench::Spread slowest;
    for (qsizetype typed = 1; typed <= word.size(); ++typed) {
        const QString prefix = word.left(typed);
        const bench::Spread keystroke = bench::Spread::timed(kRuns, [&] {
                                            proxy.setFilterText(QString());
                                            proxy.setFilterText(prefix);
                                        }).scaled(0.5);
        if (keystroke.median > slowest.median) {
            slowest = keystroke;
        }
    }
    print("filter, slowest keystroke of \"routine\"", slowest);
    return 0;
}
