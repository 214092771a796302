#include "RealWindowCase.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <QUuid>

#include <qcorotask.h>

#include "BenchSupport.h"
#include "LoopWatch.h"
#include "WindowDriver.h"
#include "WindowInput.h"
#include "account/AccountSession.h"
#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "app/WindowSession.h"
#include "connect/ASCCredentials.h"
#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/WorkerPool.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "support/FakeAppStore.h"
#include "support/FakeAppStoreConnect.h"
#include "support/FakeHttpServer.h"
#include "support/Latch.h"
#include "support/LoopbackServices.h"
#include "support/TestKeys.h"
#include "support/ui/BusyWatchList.h"
#include "tracking/RankTracker.h"
#include "tracking/WatchStore.h"
#include "ui/keywords/KeywordColumn.h"
#include "ui/plan/WeakFitCard.h"
#include "ui/kit/ApplicationPalette.h"
#include "ui/kit/KitStyle.h"
#include "ui/publish/GrowingFieldEditor.h"
#include "ui/publish/PublishReviewSheet.h"
#include "ui/shell/MainWindow.h"

namespace vantora::bench {

namespace {

constexpr qint64 kTrackedId = 1484441000;
const QString kTrackedName = QStringLiteral("Lumen: Sleep Better");

// The App Store and App Store Connect on this machine, the tests' own fakes on one loopback
// server: every look-up answers a record for each id asked, and every search ten apps, the
// tracked app among them in two searches of three at a place the search decides, so that rank
// results differ from row to row. App Store Connect holds the tracked app with its live and
// prepared listings and its reports, as the walk's does.
class LoopbackStores {
public:
    LoopbackStores() {
        QList<qint64> found;
        for (int index = 0; index < 50; ++index) {
            found.append(700000000 + index);
        }
        m_store.serve(found, {{kTrackedId, kTrackedName}});
        m_server.handle("GET", QStringLiteral("/search"), [this](const test::ReceivedRequest& request) {
            const size_t hash = qHash(request.queryValue(QStringLiteral("term")), 0);
            QJsonArray apps;
            for (int place = 0; place < 10; ++place) {
                const bool tracked = hash % 3 != 0 && size_t(place) == hash % 10;
                const qint64 id = tracked ? kTrackedId : 700000000 + qint64((hash + size_t(place)) % 50);
                apps.append(m_store.appRecord(id, tracked ? kTrackedName : QString()));
            }
            return test::FakeAnswer::json(200, test::FakeAppStore::results(apps));
        });
        const QString id = QString::number(kTrackedId);
        m_account.apps({{id, kTrackedName}});
        m_account.listing(id, 0, QStringLiteral("READY_FOR_SALE"), true);
        m_account.requests(id, true);
        m_account.requestCreation(201);
        m_account.reports();
    }

    QUrl url() const { return m_server.baseUrl(); }
    // How many requests of the method and path the fakes answered so far.
    int answered(const QString& path) const { return int(m_server.requests("GET", path).size()); }
    // Keeps the store's look-up answers until the latch opens.
    void holdLookups(std::shared_ptr<test::Latch> released) {
        m_server.hold("GET", QStringLiteral("/lookup"), std::move(released));
    }

private:
    test::FakeHttpServer m_server;
    test::FakeAppStore m_store{m_server};
    test::FakeAppStoreConnect m_account{m_server};
};

// Searches of a busy user's length, each its own.
QString searchText(QRandomGenerator& random, int index) {
    static const char* const words[] = {
        "sleep", "sounds", "white", "noise", "rain", "alarm", "clock", "meditation", "baby",
        "tracker", "habit", "focus", "timer", "calm", "night", "music", "relax", "breathing",
        "journal", "daily", "yoga", "study", "ocean", "forest", "storm", "fan", "brown", "pink"};
    constexpr int count = int(sizeof(words) / sizeof(words[0]));
    return QString::fromLatin1(words[random.bounded(count)]) + u' ' +
           QString::fromLatin1(words[random.bounded(count)]) + u' ' + QString::number(index);
}

// The tracked app with one judged run of the searches; mostly weak fits when asked. Followed
// searches are the run's first ones.
std::shared_ptr<TrackedApp> addTrackedApp(ModelContext& context, int searches, bool mostlyWeak,
                                          int followed) {
    QRandomGenerator random(20261216);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString appId = QString::number(kTrackedId);
    auto app = std::make_shared<TrackedApp>(appId, kTrackedName,
                                            QStringLiteral("Telmar Works"), QStringLiteral("us"),
                                            QString(), QString(), QString(), std::nullopt);
    app->setSubtitle(QStringLiteral("Rain sounds and gentle alarms"));
    app->setLastUsed(now);
    context.insert(app);
    AnalysisResults results;
    results.listing.appId = appId;
    results.listing.country = QStringLiteral("us");
    results.listing.name = app->name();
    results.listing.subtitle = app->subtitle();
    results.listing.oneLiner = QStringLiteral("Fall asleep to rain and wake up gently.");
    results.weights = Weights{0.55, 0.30, 0.15};
    results.judge = QStringLiteral("kelo:kelo-latest");
    results.generatedAt = now.addSecs(-3600);
    auto run = std::make_shared<AnalysisRun>(results);
    run->setSelectionInitialized(true);
    app->appendRun(run);
    QStringList follow;
    for (int each = 0; each < searches; ++each) {
        auto keyword = std::make_shared<KeywordResult>();
        keyword->setId(QUuid::createUuid());
        keyword->setText(searchText(random, each));
        keyword->setSource(QStringLiteral("mined"));
        keyword->setIntent(mostlyWeak && each % 10 != 0 ? 0.1 + random.generateDouble() * 0.2
                                                        : random.generateDouble());
        keyword->setRealism(random.generateDouble());
        keyword->setSelected(random.bounded(4) != 0);
        run->appendKeyword(keyword);
        if (follow.size() < followed) {
            follow.append(keyword->text());
        }
    }
    if (!follow.isEmpty()) {
        app->followSearches(follow, QStringLiteral("us"));
    }
    context.save();
    return app;
}

void driveKeywords(WindowDriver& driver, QWidget* window, LoopWatch& watch) {
    // A run this large is scored on a worker; the table is driven once it shows its rows.
    QTableView* table = nullptr;
    const double asked = watch.now();
    watch.spinUntil(
        [&] {
            table = largestShown<QTableView>(window);
            return table && table->model() && table->model()->rowCount() > 0;
        },
        120'000);
    printFigure(QStringLiteral("03 rows shown after opening (ms)"), watch.now() - asked);
    if (!table || !table->model() || table->model()->rowCount() == 0) {
        printNote(QStringLiteral("no table on the Keywords page"));
        return;
    }
    QHeaderView* header = table->horizontalHeader();
    QScrollBar* bar = table->verticalScrollBar();
    printNote(QStringLiteral("the table shows %1 rows").arg(table->model()->rowCount()));
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section)) {
            continue;
        }
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        if (x < 0 || x >= header->viewport()->width()) {
            continue;
        }
        QString title = table->model()->headerData(section, Qt::Horizontal).toString();
        if (title.isEmpty()) {
            title = QStringLiteral("tick");
        }
        // A heading that sorts nothing (Top 5) is not clicked: there is no sort of it to time.
        if (!keywordColumnSortable(KeywordColumn(section))) {
            printNote(QStringLiteral("the heading \"%1\" does not sort: not clicked").arg(title));
            continue;
        }
        const QString sorted = QStringLiteral("sorted by %1: each step").arg(title);
        driver.click(QStringLiteral("heading click"), header->viewport(),
                     QPoint(x, header->height() / 2));
        if (header->sortIndicatorSection() != section) {
            printNote(QStringLiteral("a click on the heading \"%1\" did not sort the table").arg(title));
        }
        for (int notch = 0; notch < 10; ++notch) {
            driver.wheel(QStringLiteral("wheel notch"), table->viewport(), true, sorted);
        }
        for (const double fraction : {0.3, 0.7, 1.0, 0.0}) {
            driver.jump(QStringLiteral("scroll-bar jump"), bar, fraction, sorted);
        }
        if (driver.stalled()) {
            return;
        }
    }
}

void drivePlan(WindowDriver& driver, QWidget* window, LoopWatch& watch) {
    WeakFitCard* card = window->findChild<WeakFitCard*>();
    QScrollArea* area = nullptr;
    for (QWidget* up = card; up && !area; up = up->parentWidget()) {
        area = qobject_cast<QScrollArea*>(up);
    }
    if (!card || !area) {
        printNote(QStringLiteral("no Weak fit card in a scrolled page on the Plan page"));
        return;
    }
    printNote(QStringLiteral("the Weak fit card is %1 px tall").arg(card->height()));
    const double deadline = watch.now() + 180'000;
    for (int place = 1; place <= 20 && watch.now() < deadline && !driver.stalled(); ++place) {
        driver.jump(QStringLiteral("scroll-bar jump"), area->verticalScrollBar(), place / 20.0);
        for (int notch = 0; notch < 5; ++notch) {
            driver.wheel(QStringLiteral("wheel notch"), area->viewport(), notch % 2 == 0);
        }
    }
    if (watch.now() >= deadline) {
        printNote(QStringLiteral("stopped after 3 minutes of scrolling"));
    }
}

// Wheels the page's scrolled part until the widget shows whole in it, as a user scrolls to what
// they are about to press; whether it shows.
bool wheelIntoView(WindowDriver& driver, QWidget* widget) {
    QAbstractScrollArea* area = nullptr;
    for (QWidget* up = widget->parentWidget(); up && !area; up = up->parentWidget()) {
        area = qobject_cast<QAbstractScrollArea*>(up);
    }
    for (int notch = 0; notch < 200; ++notch) {
        if (!area) {
            return widget->isVisible();
        }
        const QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
        if (area->viewport()->rect().contains(shown)) {
            return true;
        }
        driver.wheel(QStringLiteral("wheel notch"), area->viewport(), shown.top() > 0);
    }
    return false;
}

// The Plan's Review and Publish, pressed by a click, and 1,000 characters typed one key at a
// time into the review sheet's keyword field (its subtitle or title when it shows no keyword
// field): each key's step, and the keys of each quarter on their own, so that a sheet that
// slows with each character shows it.
void drivePublish(WindowDriver& driver, QWidget* window, LoopWatch& watch) {
    QPushButton* publish = nullptr;
    watch.spinUntil(
        [&] {
            for (QPushButton* button : window->findChildren<QPushButton*>()) {
                if (button->text() == QLatin1String("Review and Publish") && button->isVisible() &&
                    button->isEnabled()) {
                    publish = button;
                    return true;
                }
            }
            return false;
        },
        60'000);
    if (!publish || !wheelIntoView(driver, publish)) {
        printNote(QStringLiteral("the Plan shows no Review and Publish to press"));
        return;
    }
    driver.click(QStringLiteral("Review and Publish pressed"), publish, publish->rect().center());
    PublishReviewSheet* sheet = nullptr;
    GrowingFieldEditor* field = nullptr;
    const double asked = watch.now();
    watch.spinUntil(
        [&] {
            sheet = window->findChild<PublishReviewSheet*>();
            // The sheet is a window of its own: it is shown once the display has exposed it and
            // it has painted, not when it is told to show (a click sent sooner would time that
            // first paint as the click's).
            if (!sheet || !sheet->isVisible() || !sheet->windowHandle() ||
                !sheet->windowHandle()->isExposed()) {
                return false;
            }
            for (const char* name : {"Keyword field", "Subtitle", "Title"}) {
                for (GrowingFieldEditor* editor : sheet->findChildren<GrowingFieldEditor*>()) {
                    if (editor->accessibleName() == QLatin1String(name) && editor->isVisible() &&
                        editor->isEnabled() && !editor->isReadOnly()) {
                        field = editor;
                        return true;
                    }
                }
            }
            return false;
        },
        60'000);
    printFigure(QStringLiteral("03 the sheet's fields shown after the press (ms)"), watch.now() - asked);
    if (!field) {
        printNote(sheet ? QStringLiteral("the review sheet shows no field to type into")
                   : QStringLiteral("Review and Publish opened no sheet"));
        return;
    }
    printNote(QStringLiteral("typed into the sheet's field \"%1\"").arg(field->accessibleName()));
    // The sheet is a window of its own: its input goes to it.
    WindowInput input(sheet->windowHandle());
    WindowDriver typing(watch, input, sheet);
    typing.click(QStringLiteral("click into the field"), field, field->rect().center());
    static const QString words = QStringLiteral("rain,sleep,noise,storm,ocean,calm,night,");
    const QString start = field->text();
    for (int key = 0; key < 1'000 && !typing.stalled(); ++key) {
        const QChar character = words.at(key % words.size());
        typing.step(QStringLiteral("each key"), [&] { input.type(character); }, QEvent::KeyPress,
                    QStringLiteral("keys %1-%2").arg(key / 250 * 250 + 1).arg(key / 250 * 250 + 250));
    }
    printNote(QStringLiteral("the field held %1 characters before the keys and %2 after")
             .arg(start.size())
             .arg(field->text().size()));
    // The sheet's opening has its own step; typing is held to a frame on its own.
    printFigure(QStringLiteral("04 longest turn while typing, ms"), typing.slowestTurn());
    driver.noteTurn(typing.slowestTurn());
}

struct Home {
    QTemporaryDir folder;
    Home() {
        for (const char* name : {"share", "config", "cache", "run"}) {
            QDir(folder.path()).mkpath(QString::fromLatin1(name));
        }
        QFile::setPermissions(folder.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", folder.path().toUtf8());
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CACHE_HOME", folder.filePath(QStringLiteral("cache")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", folder.filePath(QStringLiteral("run")).toUtf8());
        // Every service is on this machine: the account service is nowhere (the kept device
        // secret keeps the user signed in) and the stores are the fakes the services are given.
        test::pointServicesAtLoopback();
    }
};

} // namespace

QList<RealWindowCaseInfo> realWindowCases() {
    return {
        {QStringLiteral("keywords"),
         QStringLiteral("Keywords, a run of 15,000 searches: heading clicks, wheel notches and "
                        "scroll-bar jumps sorted by each column")},
        {QStringLiteral("plan"),
         QStringLiteral("Plan, a run of 5,000 mostly weak fits: scrolled through the Weak fit card")},
        {QStringLiteral("rankings400"),
         QStringLiteral("Rankings, 400 followed searches, while rank results arrive")},
        {QStringLiteral("rankings5000"),
         QStringLiteral("Rankings, 5,000 followed searches, while rank results arrive")},
        {QStringLiteral("watch"),
         QStringLiteral("Watch, 120 apps with 40 days of history, during the day's check")},
        {QStringLiteral("publish"),
         QStringLiteral("Review and Publish, 1,000 characters typed into the review sheet")},
    };
}

int runRealWindowCase(const QString& name, int argc, char** argv) {
    Home home;
    QApplication application(argc, argv);
    // Drawn as the program draws: its style and light palette, set as it starts.
    applyApplicationPalette(false);
    applyKitStyle();
    LoopbackStores stores;
    // Opened once the watch case's drive begins.
    const auto lookups = std::make_shared<test::Latch>();
    auto secrets = std::make_shared<MemoryStore>();
    secrets->put(QStringLiteral("bench-device-secret"), AccountSession::deviceSecretKey());
    if (name == QLatin1String("publish")) {
        // Connected to the fake App Store Connect with a key made for this run.
        const ASCCredentials key{ASCKeyKind::team, QStringLiteral("bench-issuer"),
                                 QStringLiteral("BENCHKEY1"), test::makeEcKeyPem().trimmed()};
        secrets->put(QString::fromUtf8(key.toJson()), ASCCredentials::keychainItem());
    }
    AppServices services(ModelContainer::inMemory(Schema::current()),
                         std::make_unique<UserDefaults>(home.folder.filePath(QStringLiteral("d.ini"))),
                         secrets, AppServices::Endpoints{stores.url(), stores.url(), stores.url()});
    ModelContext& context = services.store().mainContext();
    std::shared_ptr<TrackedApp> app;
    if (name == QLatin1String("keywords")) {
        app = addTrackedApp(context, 15'000, false, 0);
    } else if (name == QLatin1String("plan")) {
        app = addTrackedApp(context, 5'000, true, 0);
    } else if (name == QLatin1String("rankings400")) {
        app = addTrackedApp(context, 400, false, 400);
    } else if (name == QLatin1String("rankings5000")) {
        app = addTrackedApp(context, 5'000, false, 5'000);
    } else if (name == QLatin1String("watch")) {
        services.analysis().watch().setLoaded(true);
        test::fillBusyWatchList(services.analysis().watch());
        stores.holdLookups(lookups);
    } else if (name == QLatin1String("publish")) {
        app = addTrackedApp(context, 400, false, 0);
        app->setAscConnected(true);
        context.save();
    } else {
        std::fprintf(stderr, "no case named %s\n", qPrintable(name));
        return 2;
    }
    // What the services posted as they started is done before anything is measured.
    QCoreApplication::processEvents();
    LoopWatch watch;
    // The peak is counted from here.
    peakRiseBytes([] {});
    const qint64 residentBefore = statusBytes("VmRSS:");
    const double processorBefore = processorSeconds();

    MainWindow window(services);
    WindowModel& model = window.session().model();
    if (app) {
        model.open(app);
        model.setSection(name == QLatin1String("keywords")                                 ? RunTab::Keywords
                         : name == QLatin1String("plan") || name == QLatin1String("publish") ? RunTab::Plan
                                                                                           : RunTab::Rankings);
    } else {
        model.openWatch(std::nullopt);
    }
    openAndWatchFirstSeconds(window, watch);
    if (!window.isSignedIn()) {
        printNote(QStringLiteral("the window is signed out: nothing was driven"));
        lookups->countDown();
        workerPool()->clear();
        workerPool()->waitForDone();
        return 1;
    }
    WindowInput input(window.windowHandle());
    if (!input.throughServer() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        printNote(QStringLiteral("input is posted to the window: ") + input.why());
    }
    WindowDriver driver(watch, input, &window);
    watch.resetLongest();
    if (name == QLatin1String("keywords")) {
        driveKeywords(driver, &window, watch);
    } else if (name == QLatin1String("plan")) {
        drivePlan(driver, &window, watch);
    } else if (name == QLatin1String("publish")) {
        drivePublish(driver, &window, watch);
    } else if (name.startsWith(QLatin1String("rankings"))) {
        // The rank results that reached the program: the followed searches recorded today.
        RankTracker& ranks = services.analysis().ranks();
        const QString appId = app->appId();
        const QStringList followed = app->rankings().value(QStringLiteral("us")).searches();
        const auto recorded = [&] {
            return int(followed.size()) - ranks.uncheckedToday(appId, QStringLiteral("us"), followed);
        };
        const int before = recorded();
        const int searchedBefore = stores.answered(QStringLiteral("/search"));
        // Searches are let through 15 a minute, and the page's own look-ups as it opened may
        // have taken this minute's: the drive lasts until a minute's share has been answered
        // while it went on, at most 75 seconds.
        fireAndForget(services.analysis().checkRanksNow(app, QStringLiteral("us")));
        driver.scrollWhileArriving(75, [&] {
            return stores.answered(QStringLiteral("/search")) >= searchedBefore + 15;
        });
        printNote(QStringLiteral("rank results arrived while driven: %1 (of %2 followed searches; the "
                            "fake store was asked %3 searches meanwhile)")
                 .arg(recorded() - before)
                 .arg(followed.size())
                 .arg(stores.answered(QStringLiteral("/search")) - searchedBefore));
    } else {
        WatchStore& watched = services.analysis().watch();
        // The results that reached the program: the watched apps with a snapshot of today.
        const QString today = Clock::current().today();
        const auto arrived = [&] {
            int count = 0;
            for (const WatchedApp& each : watched.apps()) {
                const QList<WatchSnapshot> days = watched.snapshots().value(each.id());
                count += !days.isEmpty() && days.last().date == today ? 1 : 0;
            }
            return count;
        };
        const int before = arrived();
        // The page started the day's check as it opened; its look-ups were held until now, so
        // that its results arrive while the page is driven. A page that started none is given one.
        lookups->countDown();
        if (watched.running().isEmpty()) {
            fireAndForget(watched.check(std::nullopt, false));
        }
        driver.scrollWhileArriving(15, [&] { return arrived() >= int(watched.apps().size()); });
        printNote(QStringLiteral("watch results arrived while driven: %1 of %2 apps (the fake store "
                            "was asked %3 look-ups in all)")
                 .arg(arrived() - before)
                 .arg(watched.apps().size())
                 .arg(stores.answered(QStringLiteral("/lookup"))));
    }
    printFigure(QStringLiteral("02 longest turn while driven, ms"),
           std::max(watch.longestTurn(), driver.slowestTurn()));
    printFigure(QStringLiteral("02 most work in a turn while driven, ms"), watch.mostWork());
    printFigure(QStringLiteral("90 user+sys, s"), processorSeconds() - processorBefore);
    printFigure(QStringLiteral("91 resident memory growth, MiB"),
           mebibytes(statusBytes("VmRSS:") - residentBefore));
    printFigure(QStringLiteral("92 peak memory above the start, MiB"),
           mebibytes(statusBytes("VmHWM:") - residentBefore));
    // Work the page handed to workers ends before the process does, as the program's own
    // quitting waits for it.
    workerPool()->clear();
    workerPool()->waitForDone();
    // What follows is the program's own teardown: a crash there is told apart from one while
    // measuring.
    std::printf("measured\n");
    std::fflush(stdout);
    return 0;
}

} // namespace vantora::bench
