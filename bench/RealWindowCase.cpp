#include "RealWindowCase.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include <httplib.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUuid>

#include <qcorotask.h>

#include "BenchSupport.h"
#include "LoopWatch.h"
#include "WindowInput.h"
#include "account/AccountSession.h"
#include "analysis/AnalysisSession.h"
#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "app/WindowSession.h"
#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "support/ui/BusyWatchList.h"
#include "tracking/WatchStore.h"
#include "ui/plan/WeakFitCard.h"
#include "ui/shell/MainWindow.h"

namespace vantora::bench {

namespace {

// The App Store on this machine: every search answers ten apps, the tracked app among them for
// most searches, and every look-up answers a record for each id asked.
class FakeAppStore {
public:
    FakeAppStore() {
        m_server.Get("/search", [this](const httplib::Request& request, httplib::Response& response) {
            ++searches;
            const std::string term = request.get_param_value("term");
            const size_t hash = std::hash<std::string>()(term);
            std::string body = "{\"resultCount\":10,\"results\":[";
            for (int place = 0; place < 10; ++place) {
                // The tracked app holds a place in two searches of three.
                const qint64 id = hash % 3 != 0 && size_t(place) == hash % 10
                                      ? trackedId
                                      : 500000000 + qint64((hash + size_t(place)) % 5000);
                body += (place ? "," : "") + record(id);
            }
            response.set_content(body + "]}", "application/json");
        });
        m_server.Get("/lookup", [this](const httplib::Request& request, httplib::Response& response) {
            ++lookups;
            const QStringList ids =
                QString::fromStdString(request.get_param_value("id")).split(u',', Qt::SkipEmptyParts);
            std::string body = "{\"resultCount\":" + std::to_string(ids.size()) + ",\"results\":[";
            for (qsizetype i = 0; i < ids.size(); ++i) {
                body += (i ? "," : "") + record(ids[i].toLongLong());
            }
            response.set_content(body + "]}", "application/json");
        });
        // Everything else the program asks of the store finds nothing.
        m_server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
            if (response.status == 404) {
                response.set_content("{\"resultCount\":0,\"results\":[]}", "application/json");
            }
        });
        port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~FakeAppStore() {
        m_server.stop();
        m_thread.join();
    }
    FakeAppStore(const FakeAppStore&) = delete;
    FakeAppStore& operator=(const FakeAppStore&) = delete;

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)); }

    static std::string record(qint64 id) {
        const std::string number = std::to_string(id);
        return "{\"trackId\":" + number + ",\"trackName\":\"Sleep App " + number +
               "\",\"artistName\":\"Orrin Labs\",\"sellerName\":\"Orrin Labs\","
               "\"primaryGenreName\":\"Health & Fitness\",\"primaryGenreId\":6013,"
               "\"genres\":[\"Health & Fitness\"],\"averageUserRating\":4.6,"
               "\"userRatingCount\":" + std::to_string(1000 + id % 9000) +
               ",\"version\":\"2.4\",\"price\":0,\"formattedPrice\":\"Free\","
               "\"description\":\"A calm app for nights.\\nWith lines.\","
               "\"releaseNotes\":\"Fixes.\",\"currentVersionReleaseDate\":\"2026-01-05T08:00:00Z\","
               "\"releaseDate\":\"2020-01-05T08:00:00Z\","
               "\"trackViewUrl\":\"https://apps.apple.com/us/app/id" + number + "\"}";
    }

    static constexpr qint64 trackedId = 1484441000;
    int port = 0;
    std::atomic<int> searches{0};
    std::atomic<int> lookups{0};

private:
    httplib::Server m_server;
    std::thread m_thread;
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
    const QString appId = QString::number(FakeAppStore::trackedId);
    auto app = std::make_shared<TrackedApp>(appId, QStringLiteral("Lumen: Sleep Better"),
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

void note(const QString& text) {
    std::printf("note\t%s\n", qPrintable(text));
    std::fflush(stdout);
}

void figure(const QString& label, double value) {
    std::printf("figure\t%s\t%.3f\n", qPrintable(label), value);
    std::fflush(stdout);
}

// Drives the window and prints each step as it ends, so that a run that crashes still gives
// what it measured before.
class Driver {
public:
    Driver(LoopWatch& watch, WindowInput& input, QWidget* window)
        : m_watch(watch), m_input(input), m_window(window) {}

    QPoint inWindow(QWidget* widget, QPoint local) const {
        return widget->mapTo(m_window, local);
    }

    // Each label is numbered by its first use, so that the figures print in the order measured.
    void step(const QString& label, const std::function<void()>& send, QEvent::Type input,
              const QString& also = QString()) {
        const double sentAt = m_watch.now();
        send();
        const LoopWatch::Step done = m_watch.finishStep(sentAt, input, kStepLimitMs);
        for (const QString& each : {label, also}) {
            if (each.isEmpty()) {
                continue;
            }
            if (!m_order.contains(each)) {
                m_order.insert(each, int(m_order.size()) + 10);
            }
            std::printf("step\t%02d %s\t%.3f\n", m_order.value(each), qPrintable(each), done.ms);
        }
        std::fflush(stdout);
        m_slowestTurn = std::max(m_slowestTurn, done.turn);
        if (done.timedOut) {
            note(QStringLiteral("a step (%1) was not done after %2 s").arg(label).arg(kStepLimitMs / 1000));
            m_stalled = true;
        } else if (!done.handled) {
            note(QStringLiteral("input of a step (%1) never reached a widget").arg(label));
        }
    }

    void wheel(const QString& label, QWidget* over, bool down, const QString& also = QString()) {
        const QPoint at = inWindow(over, over->rect().center());
        step(label, [&] { m_input.wheel(at, down); }, QEvent::Wheel, also);
    }

    // Drags the bar's handle to the fraction of its way (0 top, 1 bottom).
    void jump(const QString& label, QScrollBar* bar, double fraction,
              const QString& also = QString()) {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.subControls = QStyle::SC_All;
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        const QRect handle =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        const QRect groove =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
        const int travel = groove.height() - handle.height();
        const QPoint to(handle.center().x(),
                        groove.top() + handle.height() / 2 + int(fraction * travel));
        const QPoint from = inWindow(bar, handle.center());
        const QPoint target = inWindow(bar, to);
        step(label, [&] { m_input.drag(from, target); }, QEvent::MouseButtonRelease, also);
    }

    void click(const QString& label, QWidget* widget, QPoint local) {
        const QPoint at = inWindow(widget, local);
        step(label, [&] { m_input.click(at); }, QEvent::MouseButtonRelease);
    }

    double slowestTurn() const { return m_slowestTurn; }
    bool stalled() const { return m_stalled; }

    static constexpr double kStepLimitMs = 60'000;

private:
    LoopWatch& m_watch;
    WindowInput& m_input;
    QWidget* m_window;
    QHash<QString, int> m_order;
    double m_slowestTurn = 0;
    bool m_stalled = false;
};

// The largest shown scroll area of the window whose class is the one asked.
template <typename Area>
Area* largestShown(QWidget* window) {
    Area* found = nullptr;
    for (Area* area : window->findChildren<Area*>()) {
        if (area->isVisible() && (!found || area->width() * area->height() >
                                                found->width() * found->height())) {
            found = area;
        }
    }
    return found;
}

void driveKeywords(Driver& driver, QWidget* window, LoopWatch& watch) {
    // A run this large is scored on a worker; the table is driven once it shows its rows.
    QTableView* table = nullptr;
    const double asked = watch.now();
    watch.spinUntil(
        [&] {
            table = largestShown<QTableView>(window);
            return table && table->model() && table->model()->rowCount() > 0;
        },
        120'000);
    figure(QStringLiteral("03 rows shown after opening (ms)"), watch.now() - asked);
    if (!table || !table->model() || table->model()->rowCount() == 0) {
        note(QStringLiteral("no table on the Keywords page"));
        return;
    }
    QHeaderView* header = table->horizontalHeader();
    QScrollBar* bar = table->verticalScrollBar();
    note(QStringLiteral("the table shows %1 rows").arg(table->model()->rowCount()));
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
        const QString sorted = QStringLiteral("sorted by %1: each step").arg(title);
        driver.click(QStringLiteral("heading click"), header->viewport(),
                     QPoint(x, header->height() / 2));
        if (header->sortIndicatorSection() != section) {
            note(QStringLiteral("a click on the heading \"%1\" did not sort the table").arg(title));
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

void drivePlan(Driver& driver, QWidget* window, LoopWatch& watch) {
    WeakFitCard* card = window->findChild<WeakFitCard*>();
    QScrollArea* area = nullptr;
    for (QWidget* up = card; up && !area; up = up->parentWidget()) {
        area = qobject_cast<QScrollArea*>(up);
    }
    if (!card || !area) {
        note(QStringLiteral("no Weak fit card in a scrolled page on the Plan page"));
        return;
    }
    note(QStringLiteral("the Weak fit card is %1 px tall").arg(card->height()));
    const double deadline = watch.now() + 180'000;
    for (int place = 1; place <= 20 && watch.now() < deadline && !driver.stalled(); ++place) {
        driver.jump(QStringLiteral("scroll-bar jump"), area->verticalScrollBar(), place / 20.0);
        for (int notch = 0; notch < 5; ++notch) {
            driver.wheel(QStringLiteral("wheel notch"), area->viewport(), notch % 2 == 0);
        }
    }
    if (watch.now() >= deadline) {
        note(QStringLiteral("stopped after 3 minutes of scrolling"));
    }
}

// Scrolls the page's largest scrolled part to and fro for the seconds given, while what the
// page waits for arrives; once `arrived` says all came, the drive goes on two seconds more, for
// the page to show it, and ends.
void driveWhileArriving(Driver& driver, QWidget* window, LoopWatch& watch, double seconds,
                        const std::function<bool()>& arrived = {}) {
    QAbstractScrollArea* area = largestShown<QAbstractScrollArea>(window);
    if (!area) {
        note(QStringLiteral("nothing scrolled on the page"));
        return;
    }
    double until = watch.now() + seconds * 1000;
    bool came = false;
    int round = 0;
    while (watch.now() < until && !driver.stalled()) {
        if (!came && arrived && arrived()) {
            came = true;
            until = std::min(until, watch.now() + 2000);
        }
        for (int notch = 0; notch < 10; ++notch) {
            driver.wheel(QStringLiteral("wheel notch"), area->viewport(), round % 2 == 0);
        }
        if (area->verticalScrollBar()->maximum() > 0) {
            driver.jump(QStringLiteral("scroll-bar jump"), area->verticalScrollBar(),
                        round % 2 == 0 ? 1.0 : 0.0);
        }
        ++round;
    }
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
        // The account service is nowhere: the kept device secret keeps the user signed in.
        qputenv("VantoraAPIBaseURL", "http://127.0.0.1:9");
        qputenv("VantoraSupabaseURL", "http://127.0.0.1:9");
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
    };
}

int runRealWindowCase(const QString& name, int argc, char** argv) {
    Home home;
    QApplication application(argc, argv);
    FakeAppStore appStore;
    auto secrets = std::make_shared<MemoryStore>();
    secrets->put(QStringLiteral("bench-device-secret"), AccountSession::deviceSecretKey());
    AppServices services(ModelContainer::inMemory(Schema::current()),
                         std::make_unique<UserDefaults>(home.folder.filePath(QStringLiteral("d.ini"))),
                         secrets,
                         AppServices::Endpoints{appStore.url(), appStore.url(), appStore.url()});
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
        model.setSection(name == QLatin1String("keywords") ? RunTab::Keywords
                         : name == QLatin1String("plan")   ? RunTab::Plan
                                                           : RunTab::Rankings);
    } else {
        model.openWatch(std::nullopt);
    }
    window.resize(1400, 900);
    window.move(0, 0);
    watch.resetLongest();
    window.show();
    // The first two seconds after the window opened onto the page, untouched.
    watch.spin(2000);
    figure(QStringLiteral("01 first 2 s after opening, longest turn, ms"), watch.longestTurn());
    if (!window.isSignedIn()) {
        note(QStringLiteral("the window is signed out: nothing was driven"));
        QThreadPool::globalInstance()->waitForDone();
        return 1;
    }
    WindowInput input(window.windowHandle());
    if (!input.throughServer() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        note(QStringLiteral("input is posted to the window: ") + input.why());
    }
    Driver driver(watch, input, &window);
    watch.resetLongest();
    if (name == QLatin1String("keywords")) {
        driveKeywords(driver, &window, watch);
    } else if (name == QLatin1String("plan")) {
        drivePlan(driver, &window, watch);
    } else if (name.startsWith(QLatin1String("rankings"))) {
        // Searches are let through 15 a minute: the drive lasts until the next minute's share
        // has been answered, at most 75 seconds.
        const int before = appStore.searches;
        fireAndForget(services.analysis().checkRanksNow(app, QStringLiteral("us")));
        driveWhileArriving(driver, &window, watch, 75,
                           [&] { return appStore.searches >= before + 15; });
        note(QStringLiteral("searches answered while driven: %1 to %2")
                 .arg(before)
                 .arg(int(appStore.searches)));
    } else {
        WatchStore& watched = services.analysis().watch();
        const int before = appStore.lookups;
        fireAndForget(watched.check(std::nullopt, true));
        driveWhileArriving(driver, &window, watch, 15);
        note(QStringLiteral("look-ups answered while driven: %1 to %2").arg(before).arg(int(appStore.lookups)));
    }
    figure(QStringLiteral("02 longest turn while driven, ms"),
           std::max(watch.longestTurn(), driver.slowestTurn()));
    figure(QStringLiteral("90 user+sys, s"), processorSeconds() - processorBefore);
    figure(QStringLiteral("91 resident memory growth, MiB"),
           mebibytes(statusBytes("VmRSS:") - residentBefore));
    figure(QStringLiteral("92 peak memory above the start, MiB"),
           mebibytes(statusBytes("VmHWM:") - residentBefore));
    // Work the page handed to workers ends before the process does, as the program's own
    // quitting waits for it.
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}

} // namespace vantora::bench
