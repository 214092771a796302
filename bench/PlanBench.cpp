// Times the keyword plan of a very large run (50,000 judged searches, ten times a big one) and of
// a tenth of it, and the packing of a full keyword field. The Plan page builds its plan while it
// redraws, so the plan must stay within one frame (16 ms) and grow no faster than its rows.
// Each figure is the min, median and max of five runs.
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

#include "BenchSupport.h"
#include "model/Listing.h"
#include "plan/KeywordPlan.h"
#include "plan/KeywordRow.h"
#include "plan/Packer.h"

namespace {

using namespace vantora;

constexpr int kRuns = 5;

// Words of the searches people type for habit, health and planning apps, plurals among them,
// so that the searches of a large run are nearly all different, as a real run's are.
const std::array<const char*, 120> kWords = {
    "habit",     "tracker",   "daily",     "planner",   "goals",     "routine",   "streak",
    "mood",      "journal",   "sleep",     "water",     "focus",     "timer",     "study",
    "workout",   "fitness",   "reminder",  "budget",    "notes",     "calendar",  "schedule",
    "morning",   "diary",     "coach",     "meditation", "breathing", "yoga",     "steps",
    "calorie",   "counter",   "diet",      "meal",      "recipes",   "fasting",   "weight",
    "loss",      "gym",       "log",       "running",   "walking",   "cycling",   "swim",
    "heart",     "rate",      "monitor",   "blood",     "pressure",  "sugar",     "health",
    "wellness",  "mindfulness", "anxiety", "stress",    "relief",    "therapy",   "self",
    "care",      "gratitude", "affirmations", "quotes", "motivation", "productivity", "todo",
    "list",      "tasks",     "checklist", "organizer", "pomodoro",  "clock",     "alarm",
    "widget",    "kids",      "family",    "chores",    "rewards",   "points",    "money",
    "expense",   "savings",   "bills",     "finance",   "tracking",  "challenge", "30",
    "day",       "week",      "month",     "year",      "goal",      "setting",   "life",
    "balance",   "simple",    "minimal",   "private",   "offline",   "widgets",   "charts",
    "stats",     "insights",  "progress",  "photo",     "body",      "measurements", "period",
    "cycle",     "pregnancy", "baby",      "feeding",   "nap",       "sounds",    "noise",
    "white",     "rain",      "ocean",     "story",     "stories",   "bedtime",   "dreams",
    "boxes",
};

const std::array<const char*, 6> kPlacements = {
    "title / subtitle candidate",
    "keyword field",
    "keyword field · pair with a category word",
    "review",
    "low",
    "skip · not our searcher",
};

const std::array<const char*, 4> kKinds = {"generic_category", "specific_need_or_feature",
                                           "occasion_or_audience", "unrelated"};

const std::array<const char*, 4> kEndings = {"", "s", "ing", "er"};

// One of some five hundred words: a word of the list, or one of its forms.
QString word(size_t n) {
    return QString::fromUtf8(kWords[n % kWords.size()]) +
           QString::fromUtf8(kEndings[(n / kWords.size()) % kEndings.size()]);
}

// A run of judged searches of two or three words with a mix of placements, scores and ticks.
QList<KeywordRow> rows(int count) {
    QList<KeywordRow> list;
    list.reserve(count);
    const size_t n = kWords.size() * kEndings.size();
    for (int index = 0; index < count; ++index) {
        const size_t i = size_t(index);
        KeywordRow row;
        row.id = QUuid::createUuid();
        row.text = word(i * 11 % n) + u' ' + word((i / n + i * 7 + 3) % n);
        if (index % 3 != 1) {
            row.text += u' ' + word((i / (n * 3) + i * 13 + 5) % n);
        }
        row.placement = QString::fromUtf8(kPlacements[i % kPlacements.size()]);
        row.kind = QString::fromUtf8(kKinds[i % kKinds.size()]);
        row.intent = double((index * 31) % 100) / 100.0;
        if (index % 2 == 0) {
            row.serpFit = double((index * 17) % 100) / 100.0;
        }
        row.realism = index % 4;
        row.composite = (index * 37) % 100;
        row.selected = index % 4 == 0;
        row.serp = {SerpEntry{QStringLiteral("1"), QStringLiteral("Streaks - Habit Tracker"),
                              QStringLiteral("Health"), 10}};
        list.append(row);
    }
    return list;
}

Listing listing() {
    Listing app;
    app.name = QStringLiteral("Acme Notes");
    app.subtitle = QStringLiteral("Daily planner");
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
    QList<std::pair<QString, double>> pool;
    for (int index = 0; index < 50; ++index) {
        pool.append({input[index].text + QStringLiteral(" app"), 10});
    }
    return timings([&] {
        const KeywordPlan plan =
            KeywordPlan::build(input, app, true, pool, QStringLiteral("habit,streak,coach"));
        if (plan.pack.field.isEmpty()) {
            std::printf("empty plan\n");
        }
    });
}

} // namespace

int main() {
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
    return 0;
}
