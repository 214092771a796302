// Runs a whole keyword analysis (150 mined candidates, default settings) against services
// faked on 127.0.0.1 that answer at once, on virtual time, five times from a cold cache. Prints
// the min, median and max of (a) the virtual time the run took against the floor its
// store-request limits set, which shows whether the run ever waits on itself, and (b) the CPU
// time the run cost this process and its own thread.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <qcorotask.h>

#include "BenchSupport.h"
#include "account/JudgeAuth.h"
#include "account/JudgeService.h"
#include "account/TokenBroker.h"
#include "account/VantoraAPIClient.h"
#include "analysis/RunAnalysis.h"
#include "appstore/AppStoreClient.h"
#include "model/DiskCache.h"
#include "model/RateLimiter.h"
#include "network/LinkedNetwork.h"
#include "platform/Clock.h"
#include "platform/ManualClock.h"

namespace {

using namespace vantora;

// The 32 words from which app names, descriptions and search hints are built. The strides used on
// this list (3, 5, 7 and 11) share no factor with 32, so each walks through all the words before
// it repeats one.
const char* const kWords[] = {
    "sleep",   "sounds", "rain",   "white", "noise",  "calm",   "relax",  "focus",
    "ocean",   "forest", "baby",   "night", "deep",   "story",  "music",  "waves",
    "thunder", "fan",    "brown",  "pink",  "nature", "dream",  "lullaby", "meditation",
    "breathe", "study",  "tinnitus", "birds", "stream", "fire",  "cafe",   "airplane",
};
constexpr int kWordCount = int(sizeof(kWords) / sizeof(kWords[0]));

constexpr int kRuns = 5;

// Takes any number and wraps it round the list: word(37) is entry 5, "calm".
std::string word(size_t n) {
    return kWords[n % kWordCount];
}

// A server on its own threads, answering every request through one handler.
class ZeroLatencyServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit ZeroLatencyServer(Handler handler) {
        // httplib takes ownership of the pool. With 16 threads requests are answered side by side,
        // so a handler must not touch unguarded shared state.
        m_server.new_task_queue = [] { return new httplib::ThreadPool(16); };
        m_server.Get(".*", handler);
        m_server.Post(".*", handler);
        // The port is bound before the thread starts, so url() already has the real number when
        // the constructor returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Waits for the accept loop, so that the caller's first request finds a running server.
        while (!m_server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // stop() makes listen_after_bind() return, which lets the join end. Destroying the thread
    // unjoined would terminate the process.
    ~ZeroLatencyServer() {
        m_server.stop();
        m_thread.join();
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

// Virtual time that moves only when the run waits on the clock: a moment after a timer is set
// it jumps straight to the next deadline. It looks only while a timer is pending; a clock polled
// every millisecond would wake the run's thread a thousand times a second and bill the run for
// wake-ups the program never has.
class SteppingClock final : public Clock {
public:
    SteppingClock() {
        m_step.setSingleShot(true);
        m_step.setInterval(1);
        QObject::connect(&m_step, &QTimer::timeout, [this] { step(); });
    }

    QDateTime now() const override { return m_clock.now(); }
    double uptime() const override { return m_clock.uptime(); }
    TimerId startTimer(double seconds, std::function<void()> fire) override {
        const TimerId id = m_clock.startTimer(seconds, std::move(fire));
        // A step already under way is left alone: restarting it for each new timer would push the
        // jump back as long as timers kept coming.
        if (!m_step.isActive()) {
            m_step.start();
        }
        return id;
    }
    // The pending step is not cancelled. If no deadline is left when it fires, it moves nothing
    // and does not start again.
    void stopTimer(TimerId id) override { m_clock.stopTimer(id); }

private:
    // Deadlines are uptimes, so the jump is the difference: at uptime 10 with the next deadline at
    // 14, the clock advances by 4. An overdue deadline advances it by 0, never backwards.
    void step() {
        if (const auto next = m_clock.nextDeadline()) {
            m_clock.advance(std::max(*next - m_clock.uptime(), 0.0));
        }
        // A timer set during the advance comes through startTimer() and may have started the step
        // already, hence the second check.
        if (m_clock.nextDeadline() && !m_step.isActive()) {
            m_step.start();
        }
    }

    ManualClock m_clock;
    QTimer m_step;
};

// Builds an app from its id alone, so an id looks the same in every list and every run. For 100
// the name is "Brand100 - noise story lullaby" (entries 4, 13 and 22), the seller "Maker 100" and
// the rating count 3700.
QJsonObject app(int id) {
    const size_t n = size_t(id);
    std::string description;
    for (size_t i = 0; i < 30; ++i) {
        description += word(n * 7 + i * 3) + " " + word(n + i * 5) + " " + word(i * 11) + ". ";
    }
    return QJsonObject{
        {"trackId", id},
        {"trackName", QString::fromStdString("Brand" + std::to_string(id) + " - " + word(n) +
                                             " " + word(n * 3 + 1) + " " + word(n * 5 + 2))},
        {"sellerName", QStringLiteral("Maker %1").arg(id)},
        {"genres", QJsonArray{"Health & Fitness"}},
        {"description", QString::fromStdString(description)},
        {"userRatingCount", id * 37}};
}

// Store searches the fake answered; the rate floor is counted from them.
std::atomic<int> storeSearches = 0;

// Answers a lookup with the analysed app and takes any other path for a search. Only searches are
// counted, so lookups do not raise the floor.
void serveStore(const httplib::Request& request, httplib::Response& response) {
    QJsonArray results;
    if (request.path == "/lookup") {
        // 42 is the id that main() analyses. Search results use ids 100 to 189, so the app never
        // turns up among its own rivals.
        QJsonObject own = app(42);
        own["trackName"] = "Hushly: Sleep Sounds & Rain";
        own["sellerName"] = "Hushly Labs";
        results.append(own);
    } else {
        ++storeSearches;
        // std::hash gives equal strings equal values within one process, so a term gets the same
        // results in all five runs.
        const size_t seed = std::hash<std::string>()(request.get_param_value("term"));
        // Every search must carry a numeric limit, as std::stoi throws without one.
        const int limit = std::stoi(request.get_param_value("limit"));
        for (int i = 0; i < limit; ++i) {
            // The step of 7 shares no factor with 90, so an id does not come back within 90
            // results. A seed that leaves 85 gives 185, 102, 109 and so on.
            results.append(app(100 + int((seed + size_t(i) * 7) % 90)));
        }
    }
    response.set_content(
        QJsonDocument(QJsonObject{{"resultCount", results.size()}, {"results", results}})
            .toJson(QJsonDocument::Compact)
            .toStdString(),
        "application/json");
}

// Returns ten hints: the prefix itself, then nine that add one word each. If the seed leaves 30
// when divided by 32, "rain" brings "rain cafe", "rain white" and "rain ocean" first.
void serveSuggestions(const httplib::Request& request, httplib::Response& response) {
    const std::string prefix = request.get_param_value("term");
    const size_t seed = std::hash<std::string>()(prefix);
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                       "<key>hints</key><array>";
    body += "<dict><key>term</key><string>" + prefix + "</string></dict>";
    for (size_t i = 0; i < 9; ++i) {
        body += "<dict><key>term</key><string>" + prefix + " " + word(seed + i * 5) +
                "</string></dict>";
    }
    body += "</array></dict></plist>";
    response.set_content(body, "application/x-apple-plist");
}

// Plays both the token endpoint and the classifier. Any path but the token's is read as a set of
// questions, and optional answers are sent only when their question was asked.
void serveAccount(const httplib::Request& request, httplib::Response& response) {
    if (request.path == "/api/v1/token") {
        response.set_content(R"({"accessToken":"grant","expiresAt":4102444800})",
                             "application/json");
        return;
    }
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    const QJsonObject questions = body.value("questions").toObject();
    const QString text =
        body.value("state").toObject().value("keyword").toObject().value("text").toString();
    // qHash is called without a seed, so a keyword keeps its level, from 0.00 to 0.99, in every
    // run and the judgments stay comparable.
    const double level = double(qHash(text) % 100) / 100.0;
    QJsonObject answers;
    if (questions.contains("same_kind")) {
        answers["same_kind"] = QJsonObject{{"noul", 0.8}};
    } else {
        // The score is 2 for a level below 0.5 and 3 from there on: 0.49 gives 2, 0.73 gives 3.
        answers["realism"] = QJsonObject{{"score", 2 + int(level * 2)}};
        if (questions.contains("intent")) {
            answers["intent"] = QJsonObject{{"noul", level}};
            answers["kind"] = QJsonObject{{"choice", "generic_category"}};
        }
        if (questions.contains("serp_fit")) {
            answers["serp_fit"] = QJsonObject{{"noul", 0.6}};
        }
    }
    response.set_content(
        QJsonDocument(QJsonObject{{"answers", answers},
                                  {"usage", QJsonObject{{"input_tokens", 900}}}})
            .toJson(QJsonDocument::Compact)
            .toStdString(),
        "application/json");
}

// Only the difference of two readings means anything. The thread clock belongs to the calling
// thread, so both readings must be made on the same one.
double cpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// One whole run's figures.
struct RunFigures {
    double virtualSeconds = 0;
    // 1 means the run lasted exactly as long as the floor. The window floor is always the lower of
    // the two, so windowRatio comes out above rateRatio.
    double rateRatio = 0;
    double windowRatio = 0;
    double processCpu = 0;
    double threadCpu = 0;
};

AnalysisOptions benchOptions() {
    AnalysisOptions options;
    options.country = "us";
    options.subtitle = "Rain, Ocean and White Noise";
    options.liveKeywords = "fan,thunder,baby,lullaby,forest,waves";
    options.model = "kelo-latest";
    options.concurrency = 12;
    options.serp = true;
    // Feeds both the limiter and the floors in main(), so the two cannot drift apart.
    options.serpRpm = 15;
    options.serpLimit = 8;
    options.serpBudgetSeconds = 240.0;
    options.mine = true;
    options.count = 30;
    options.maxCandidates = 150;
    options.maxCompetitors = 12;
    options.weights = Weights{0.55, 0.30, 0.15};
    options.minScore = 55;
    return options;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    useLinkedNetwork();
    SteppingClock clock;
    // Installed before the limiter, client and judge are made, so that whatever asks for the
    // current clock gets virtual time from the start.
    Clock::setCurrent(&clock);

    ZeroLatencyServer store(serveStore);
    ZeroLatencyServer suggestions(serveSuggestions);
    ZeroLatencyServer account(serveAccount);
    const AnalysisOptions options = benchOptions();

    std::vector<RunFigures> runs;
    std::optional<AnalysisResults> results;
    for (int run = 0; run < kRuns; ++run) {
        // Each run starts cold: its own cache, rate limit and classifier session.
        QTemporaryDir cacheDir;
        // The servers outlive the runs, so their count has to be cleared for the floor to cover
        // this run alone.
        storeSearches = 0;
        AppStoreEndpoints endpoints;
        endpoints.storeBaseUrl = store.url();
        endpoints.hintsBaseUrl = suggestions.url();
        auto limiter =
            std::make_shared<RateLimiter>(int(options.serpRpm), options.serpBudgetSeconds);
        auto client = std::make_shared<AppStoreClient>(
            std::make_shared<DiskCache>(cacheDir.path()), limiter, endpoints);
        // The broker is given the system's time, not the virtual clock's, so the jumps do not age
        // its token.
        auto broker =
            TokenBroker::create("device", "secret", VantoraAPIClient(account.url()), std::nullopt,
                                [] { return QDateTime::currentDateTimeUtc(); });
        auto judge = std::make_shared<JudgeService>(JudgeAuth::proxy(broker), options.model,
                                                    int(options.concurrency));

        const double virtualStart = clock.uptime();
        const double processStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double threadStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        // Emptied so that a failed run cannot pass off the previous run's results as its own.
        results.reset();
        QString failure;
        // The coroutine reaches its captures through this lambda object, so `body` must live until
        // the task ends. Standard exceptions become `failure`, so that quit() is still reached and
        // exec() returns.
        auto body = [&]() -> QCoro::Task<void> {
            try {
                results =
                    co_await runAnalysis("42", options, {}, {}, client, judge, RunReporter());
            } catch (const std::exception& error) {
                failure = QString::fromUtf8(error.what());
            }
            application.quit();
        };
        // QCoro starts a task as it is called: the run goes to its first wait here, and exec()
        // drives the rest. Both parts lie between the clock readings.
        auto running = body();
        application.exec();
        RunFigures figures;
        figures.processCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
        figures.threadCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;
        figures.virtualSeconds = clock.uptime() - virtualStart;
        if (!results) {
            std::printf("analysis run failed: %s\n", qPrintable(failure));
            return 1;
        }
        const double searched = storeSearches.load();
        // With 61 searches at 15 a minute the plain rate gives 244 s, while the window floor is (5
        // - 1) * 60 = 240 s. Up to 15 searches the window floor is 0, so its ratio needs more than
        // that.
        const double rateFloor = searched / double(options.serpRpm) * 60.0;
        // A sliding window admits its first rpm searches at once, so the last search can start
        // one window before the plain rate says.
        const double windowFloor = (std::ceil(searched / double(options.serpRpm)) - 1.0) * 60.0;
        figures.rateRatio = figures.virtualSeconds / rateFloor;
        figures.windowRatio = figures.virtualSeconds / windowFloor;
        runs.push_back(figures);
    }
    // The clock is a local object, so it is withdrawn before it is destroyed.
    Clock::setCurrent(nullptr);

    const JSONValue::Object meta = results->meta.asObject();
    // These counts describe the last run only; the spreads below cover all five.
    std::printf("analysis run: %d candidates judged, %d keywords kept, %d classifier calls, "
                "%.0f store searches at %lld a minute; %d runs\n",
                int(meta.value("candidates_total").asNumber()), int(results->keywords.size()),
                int(meta.value("requests").asNumber()), double(storeSearches.load()),
                qint64(options.serpRpm), kRuns);
    // Collects one field across the runs. Each list is sorted by itself when printed, so the
    // minimum on two lines may come from different runs.
    const auto figure = [&runs](double RunFigures::* member) {
        std::vector<double> values;
        for (const RunFigures& run : runs) {
            values.push_back(run.*member);
        }
        return values;
    };
    std::printf("(a) virtual time against the floor the store's rate sets\n");
    bench::printSpread("virtual seconds", figure(&RunFigures::virtualSeconds), "", 3);
    bench::printSpread("x the rate floor", figure(&RunFigures::rateRatio), "", 3);
    bench::printSpread("x the window floor", figure(&RunFigures::windowRatio), "(goal <= 1.02)",
                       3);
    std::printf("(b) CPU seconds\n");
    bench::printSpread("process (fakes included)", figure(&RunFigures::processCpu), "", 3);
    bench::printSpread("the run's thread", figure(&RunFigures::threadCpu), "(goal <= 0.25 s)",
                       3);
    // The goals are printed for the reader and not tested: the exit status says only that every
    // run finished.
    return 0;
}
