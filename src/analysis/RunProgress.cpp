#include "analysis/RunProgress.h"

namespace vantora {

std::optional<int> RunProgress::stepIndex(const QString& message) {
    // Checked in order; the first rule that matches decides. A rule matches when the text
    // starts with `start` (when given) and contains `part` (when given).
    struct Rule {
        const char* start;
        const char* part;
        int step;
    };
    static const Rule rules[] = {
        {"Fetching the App Store listing", nullptr, 0},
        {"Checking your main searches", nullptr, 1},
        {"Searching the store for competitors", nullptr, 2},
        {"Found ", "ranking for those searches", 3},
        {"Judging which apps are real competitors", nullptr, 4},
        {"Reading App Store autocomplete", nullptr, 5},
        {nullptr, "candidate keywords from", 6},
        {"Judging candidates", nullptr, 7},
        {"Expanding with autocomplete", nullptr, 8},
        {"Judging autocomplete candidates", nullptr, 8},
        {"Fetching top results", nullptr, 9},
        {"Top results unavailable", nullptr, 9},
        {"Final judgement", nullptr, 10},
    };
    for (const Rule& rule : rules) {
        if ((!rule.start || message.startsWith(QLatin1String(rule.start))) &&
            (!rule.part || message.contains(QLatin1String(rule.part)))) {
            return rule.step;
        }
    }
    return std::nullopt;
}

} // namespace vantora
