#include "analysis/RunProgress.h"

namespace vantora {

std::optional<int> RunProgress::stepIndex(const QString& message) {
    struct Rule {
        const char* start;
        int step;
    };
    // Checked in order; the first that matches decides.
    static const Rule leading[] = {
        {"Fetching the App Store listing", 0},
        {"Checking your main searches", 1},
        {"Searching the store for competitors", 2},
    };
    for (const Rule& rule : leading) {
        if (message.startsWith(QLatin1String(rule.start))) {
            return rule.step;
        }
    }
    if (message.startsWith(QLatin1String("Found ")) &&
        message.contains(QLatin1String("ranking for those searches"))) {
        return 3;
    }
    if (message.startsWith(QLatin1String("Judging which apps are real competitors"))) {
        return 4;
    }
    if (message.startsWith(QLatin1String("Reading App Store autocomplete"))) {
        return 5;
    }
    if (message.contains(QLatin1String("candidate keywords from"))) {
        return 6;
    }
    static const Rule trailing[] = {
        {"Judging candidates", 7},
        {"Expanding with autocomplete", 8},
        {"Judging autocomplete candidates", 8},
        {"Fetching top results", 9},
        {"Top results unavailable", 9},
        {"Final judgement", 10},
    };
    for (const Rule& rule : trailing) {
        if (message.startsWith(QLatin1String(rule.start))) {
            return rule.step;
        }
    }
    return std::nullopt;
}

QString progressCountSuffix(const QString& message, std::optional<int> done,
                            std::optional<int> total) {
    if (!done || !total || *total < 1) {
        return message;
    }
    return QStringLiteral("%1 (%2 of %3)").arg(message).arg(*done).arg(*total);
}

} // namespace vantora
