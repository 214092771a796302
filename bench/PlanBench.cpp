// Times the keyword plan of a very large run (50,000 judged searches, ten times a big one) and of
// a tenth of it, and the packing of a full keyword field. The plan must grow no faster than its
// rows. A run this large has its Plan made on a worker, so what the window waits for is the part
// left on its thread: gathering the inputs of a refresh, and taking a tick into the kept rows.
// Those are timed over a stored run of the same searches. Each figure is the min, median and max
// of five runs.
#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include <QList>
#include <QString>
#include <QUuid>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "model/AnalysisResults.h"
#include "model/AnalysisRun.h"
#include "model/JSONValue.h"
#include "model/KeywordResult.h"
#include "model/Listing.h"
#include "model/Schema.h"
#include "model/TrackedApp.h"
#include "plan/RunPlan.h"
#include "analysis/RunRows.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "plan/KeywordPlan.h"
#include "plan/KeywordRow.h"
#include "plan/Packer.h"

namespace {

using namespace vantora;

constexpr int kRuns = 5;

// Words of the searches people type for habit, health and planning apps in the languages of
// the storefronts a big run covers, plurals and accents among them.
const std::array<const char*, 150> kWords = {
    "habit", "tracker", "daily", "planner", "goals", "routine", "streak", "mood", "journal",
    "sleep", "water", "focus", "timer", "study", "workout", "fitness", "reminder", "budget",
    "notes", "calendar", "schedule", "morning", "diary", "coach", "meditation", "breathing",
    "yoga", "steps", "calorie", "counter", "diet", "meal", "recipes", "fasting", "weight",
    "gym", "log", "running", "health", "wellness", "anxiety", "stress", "therapy", "self",
    "care", "gratitude", "motivation", "productivity", "todo", "list", "tasks", "checklist",
    "pomodoro", "alarm", "widget", "kids", "family", "chores", "money", "expense", "savings",
    "the", "for", "and", "with", "my", "app", "free", "best", "to", "of",
    "gewohnheiten", "tagebuch", "ziele", "schlaf", "wasser", "übungen", "achtsamkeit", "für",
    "und", "die", "habitudes", "suivi", "objectifs", "sommeil", "méditation", "journée",
    "pour", "de", "la", "et", "hábitos", "diario", "metas", "sueño", "agua", "rutina", "para",
    "el", "con", "hábito", "abitudini", "obiettivi", "sonno", "acqua", "gewoonten", "doelen",
    "vanor", "sömn", "mål", "hábitos", "saúde", "treino", "習慣", "日記", "睡眠", "目標",
    "습관", "일기", "수면", "목표", "привычки", "дневник", "цели", "сон", "alışkanlık",
    "günlük", "uyku", "hedef", "nawyki", "dziennik", "sen", "cele", "習慣化", "アプリ",
    "kebiasaan", "jurnal", "tidur", "thói", "quen", "nhật", "ký",
};

const std::array<const char*, 5> kEndings = {"", "s", "ing", "er", "en"};

// Share of each placement in a big run: most searches are low or skipped, a few go to the title.
struct PlacementShare {
    const char* placement;
    int weight;
};
const std::array<PlacementShare, 8> kPlacements = {{
    {"title / subtitle candidate", 2},
    {"keyword field", 18},
    {"keyword field · pair with a category word", 6},
    {"review", 10},
    {"low", 34},
    {"skip · not our searcher", 22},
    {"skip · competitor name", 6},
    {"own brand · already indexed by name", 2},
}};

const std::array<const char*, 5> kKinds = {"generic_category", "specific_need_or_feature",
                                           "occasion_or_audience", "competitor_or_brand",
                                           "unrelated"};

// A small deterministic generator, so every run of the benchmark times the same data.
class Random {
public:
    explicit Random(quint64 seed)
        : m_state(seed) {}
    quint64 next() {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return m_state >> 33;
    }
    // 0 <= n < bound.
    size_t below(size_t bound) { return size_t(next() % bound); }
    // Mostly small, sometimes large: the Zipf-like spread of words in real searches.
    size_t skewed(size_t bound) {
        const double u = double(next() % 1000000) / 1000000.0;
        return std::min(bound - 1, size_t(double(bound) * u * u * u));
    }

private:
    quint64 m_state;
};

// A rare word: brand names, misspellings and compounds, of which a real run has more the more
// searches it judges.
QString rareWord(Random& random) {
    static const std::array<const char*, 16> kSyllables = {
        "ha", "bi", "tra", "ko", "zen", "flo", "mi", "da", "lu", "ver", "sto", "ri", "qu", "ny",
        "pa", "xo"};
    QString word;
    const size_t syllables = 2 + random.below(3);
    for (size_t i = 0; i < syllables; ++i) {
        word += QString::fromUtf8(kSyllables[random.below(kSyllables.size())]);
    }
    return word;
}

QString commonWord(Random& random) {
    return QString::fromUtf8(kWords[random.skewed(kWords.size())]) +
           QString::fromUtf8(kEndings[random.skewed(kEndings.size())]);
}

// A run of judged searches of one to six words, a few with a " · " note, a growing share of rare
// words, and placements, kinds, scores and ticks spread as in a big run.
QList<KeywordRow> rows(int count) {
    Random random(20250314);
    QList<KeywordRow> list;
    list.reserve(count);
    QList<QList<SerpEntry>> serps;
    for (int i = 0; i < 40; ++i) {
        QList<SerpEntry> serp;
        for (int entry = 0; entry < 10; ++entry) {
            serp.append(SerpEntry{QString::number(100000 + i * 10 + entry),
                                  QStringLiteral("Habit App %1 - Daily Tracker").arg(entry),
                                  QStringLiteral("Health & Fitness"), 1000 * (entry + 1)});
        }
        serps.append(serp);
    }
    int placementTotal = 0;
    for (const PlacementShare& share : kPlacements) {
        placementTotal += share.weight;
    }
    for (int index = 0; index < count; ++index) {
        KeywordRow row;
        row.id = QUuid::createUuid();
        static const std::array<int, 6> kLengthShare = {12, 38, 30, 12, 6, 2};
        size_t length = 1;
        for (int pick = int(random.below(100)); length <= kLengthShare.size(); ++length) {
            pick -= kLengthShare[length - 1];
            if (pick < 0) {
                break;
            }
        }
        QStringList words;
        for (size_t word = 0; word < length; ++word) {
            words.append(random.below(100) < 12 ? rareWord(random) : commonWord(random));
        }
        row.text = words.join(u' ');
        if (random.below(100) < 3) {
            row.text += QStringLiteral(" · ") + commonWord(random);
        }
        int pick = int(random.below(size_t(placementTotal)));
        for (const PlacementShare& share : kPlacements) {
            pick -= share.weight;
            if (pick < 0) {
                row.placement = QString::fromUtf8(share.placement);
                break;
            }
        }
        row.kind = QString::fromUtf8(kKinds[random.below(kKinds.size())]);
        row.intent = double(random.below(101)) / 100.0;
        if (random.below(3) != 0) {
            row.serpFit = double(random.below(101)) / 100.0;
        }
        row.realism = double(random.below(4));
        row.composite = double(random.below(1001)) / 10.0;
        // A big run's user ticks a few hundred searches, not thousands.
        row.selected = random.below(100) < 2;
        row.serp = serps[random.below(size_t(serps.size()))];
        list.append(row);
    }
    return list;
}

Listing listing() {
    Listing app;
    app.name = QStringLiteral("Acme Habits: Daily Tracker");
    app.subtitle = QStringLiteral("Routine planner & mood diary");
    return app;
}

double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Milliseconds of each of kRuns runs of the work, sorted: the wall time the caller waits, and
// the processor time of this thread, which a busy machine does not inflate as much.
struct Timings {
    std::vector<double> wall;
    std::vector<double> processor;
};

Timings timings(const std::function<void()>& work) {
    Timings took;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const double processorStart = threadMilliseconds();
        work();
        took.processor.push_back(threadMilliseconds() - processorStart);
        took.wall.push_back(std::chrono::duration<double, std::milli>(
                                std::chrono::steady_clock::now() - start)
                                .count());
    }
    std::sort(took.wall.begin(), took.wall.end());
    std::sort(took.processor.begin(), took.processor.end());
    return took;
}

double median(const std::vector<double>& sorted) {
    return sorted[sorted.size() / 2];
}

void print(const char* label, const Timings& took, const char* goal) {
    std::printf("%s\n", label);
    bench::printSpread("wall ms", took.wall, goal);
    bench::printSpread("CPU ms of the building thread", took.processor, "");
}

// The plan of a run of `count` rows, as the Plan page builds it.
Timings planTimings(int count) {
    const QList<KeywordRow> input = rows(count);
    const Listing app = listing();
    // The run's further searches above the pool threshold: about one in twenty-five.
    QList<std::pair<QString, double>> pool;
    for (int index = 0; index < count / 25; ++index) {
        pool.append({input[index].text + QStringLiteral(" app"), 45 + index % 50});
    }
    return timings([&] {
        const KeywordPlan plan =
            KeywordPlan::build(input, app, true, pool, QStringLiteral("habit,streak,coach,sleep,journal,"
                                                                  "mood,water,goals,focus,routine"));
        if (plan.pack.field.isEmpty()) {
            std::printf("empty plan\n");
        }
    });
}

// A stored run of the searches, with the run's further searches in its pool.
struct StoredRun {
    std::unique_ptr<ModelContainer> store = ModelContainer::inMemory(Schema::current());
    std::shared_ptr<TrackedApp> app;
    std::shared_ptr<AnalysisRun> run;

    explicit StoredRun(int count) {
        ModelContext& context = store->mainContext();
        context.setAutosaveEnabled(false);
        app = std::make_shared<TrackedApp>(QStringLiteral("1001"), QStringLiteral("Acme Habits"),
                                           QStringLiteral("Acme"), QStringLiteral("us"),
                                           QStringLiteral("Tracks habits"),
                                           QStringLiteral("Routine planner & mood diary"),
                                           QString(), std::nullopt);
        context.insert(app);
        AnalysisResults results;
        results.listing = listing();
        results.listing.appId = app->appId();
        results.listing.country = QStringLiteral("us");
        results.weights = Weights{0.55, 0.30, 0.15};
        results.judge = QStringLiteral("kelo:kelo-latest");
        results.generatedAt = QDateTime::currentDateTimeUtc();
        results.minScore = 45;
        const QList<KeywordRow> source = rows(count);
        JSONValue::Array pool;
        for (int index = 0; index < count / 25; ++index) {
            pool.append(JSONValue::object({{"text", source[index].text + QStringLiteral(" app")},
                                           {"kind", "generic_category"},
                                           {"score", double(45 + index % 50)}}));
        }
        results.meta = JSONValue::object({{"pool", JSONValue(pool)}});
        run = std::make_shared<AnalysisRun>(results);
        context.insert(run);
        run->setApp(app);
        for (const KeywordRow& row : source) {
            ScoredKeyword keyword;
            keyword.id = row.id;
            keyword.candidate.text = row.text;
            keyword.candidate.source = QStringLiteral("M");
            keyword.judgment.intent = row.intent;
            keyword.judgment.serpFit = row.serpFit;
            keyword.judgment.realism = row.realism;
            keyword.judgment.kind = row.kind;
            keyword.serp = row.serp.entries();
            auto result = std::make_shared<KeywordResult>(keyword);
            result->setSelected(row.selected);
            context.insert(result);
            run->appendKeyword(result);
        }
    }
};

// What the window's thread does for a Plan refresh of a stored run of `count` searches.
void windowThread(int count) {
    StoredRun stored(count);
    QTemporaryDir home;
    const UserDefaults defaults(home.filePath(QStringLiteral("defaults.ini")));
    RunRows runRows(stored.run);
    std::printf("window thread, stored run of %d searches\n", count);
    const Timings read = timings([&] {
        const QList<KeywordRow> rows = KeywordRow::rows(*stored.run);
        if (rows.isEmpty()) {
            std::printf("no rows\n");
        }
    });
    bench::printSpread("read and score every result (first show) ms", read.processor, "");
    const QList<KeywordRow>& kept = runRows.rows();
    const Timings gather = timings([&] {
        if (!RunPlan::inputs(*stored.app, *stored.run, kept, defaults)) {
            std::printf("no inputs\n");
        }
    });
    bench::printSpread("gather a refresh's inputs ms", gather.processor, "(goal <= 16 ms)");
    const std::shared_ptr<KeywordResult> ticked = stored.run->keywords()[count / 2];
    const Timings tick = timings([&] {
        ticked->setSelected(!ticked->selected());
        if (!RunPlan::inputs(*stored.app, *stored.run, runRows.rows(), defaults)) {
            std::printf("no inputs\n");
        }
    });
    bench::printSpread("take a tick and gather ms", tick.processor, "(goal <= 16 ms)");
}

} // namespace

int main(int argc, char** argv) {
    // The store reads and writes through Qt's SQL plug-in, which needs an application object.
    QCoreApplication application(argc, argv);
    const Timings small = planTimings(5000);
    const Timings large = planTimings(50000);
    print("keyword plan, 5,000 rows", small, "");
    print("keyword plan, 50,000 rows", large, "(goal <= 16 ms)");
    std::printf("growth: %.1f x the CPU time for 10 x the rows (linear: 10)\n",
                median(large.processor) / median(small.processor));

    QList<Packer::WeightedSearch> searches;
    for (const KeywordRow& row : rows(60)) {
        searches.append({row.text, row.composite});
    }
    print("pack a 100-character field, 60 searches", timings([&] {
              const Packer::Result result =
                  Packer::pack(searches, QStringLiteral("Acme Notes"), QString(), 100);
              if (result.field.isEmpty()) {
                  std::printf("empty field\n");
              }
          }),
          "");
    windowThread(50000);
    return 0;
}
