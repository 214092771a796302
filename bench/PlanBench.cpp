// Times the keyword plan of a large run and the packing of a full keyword field; both run while
// the Plan page redraws, so each must stay well within one frame (16 ms).
#include <array>
#include <utility>

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>
#include <QUuid>

#include "model/Listing.h"
#include "plan/KeywordPlan.h"
#include "plan/KeywordRow.h"
#include "plan/Packer.h"

namespace {

using namespace vantora;

const std::array<const char*, 24> kWords = {
    "habit",    "tracker", "daily", "planner",  "goals",    "routine", "streak",  "mood",
    "journal",  "sleep",   "water", "focus",    "timer",    "study",   "workout", "fitness",
    "reminder", "budget",  "notes", "calendar", "schedule", "morning", "diary",   "coach",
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

// A run of judged searches of two or three words, with a mix of placements and ticks.
QList<KeywordRow> rows(int count) {
    QList<KeywordRow> list;
    for (int index = 0; index < count; ++index) {
        KeywordRow row;
        row.id = QUuid::createUuid();
        const size_t n = kWords.size();
        row.text = QString::fromUtf8(kWords[index % n]) + u' ' +
                   QString::fromUtf8(kWords[(index * 7 + 3) % n]);
        if (index % 3 == 0) {
            row.text += u' ' + QString::fromUtf8(kWords[(index * 5 + 1) % n]);
        }
        row.placement = QString::fromUtf8(kPlacements[index % kPlacements.size()]);
        row.kind = QString::fromUtf8(kKinds[index % kKinds.size()]);
        row.intent = (index % 10) / 10.0;
        if (index % 2 == 0) {
            row.serpFit = (index % 7) / 7.0;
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

void planOf500Rows(benchmark::State& state) {
    const QList<KeywordRow> input = rows(500);
    const Listing app = listing();
    QList<std::pair<QString, double>> pool;
    for (int index = 0; index < 50; ++index) {
        pool.append({input[index].text + QStringLiteral(" app"), 10});
    }
    for (auto _ : state) {
        KeywordPlan plan =
            KeywordPlan::build(input, app, true, pool, QStringLiteral("habit,streak,coach"));
        benchmark::DoNotOptimize(plan);
    }
    state.SetLabel("time per plan");
}
BENCHMARK(planOf500Rows)->Unit(benchmark::kMillisecond);

void packA100CharacterField(benchmark::State& state) {
    QList<Packer::WeightedSearch> searches;
    for (const KeywordRow& row : rows(60)) {
        searches.append({row.text, row.composite});
    }
    for (auto _ : state) {
        Packer::Result result =
            Packer::pack(searches, QStringLiteral("Acme Notes"), QString(), 100);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(packA100CharacterField)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
