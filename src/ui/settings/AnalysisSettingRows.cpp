/*
 * Holds the table of numeric analysis settings and the arithmetic that moves a stored value one
 * step within its row's range.
 */
#include "ui/settings/AnalysisSettingRows.h"

#include <algorithm>

namespace vantora {

const QList<AnalysisSettingRow>& AnalysisSettingRow::all() {
    // The numbers are minimum, maximum, step and fallback. AnalysisSettingsPage lays its rows out
    // in this order and finds their widgets by the same index.
    static const QList<AnalysisSettingRow> rows{
        {QStringLiteral("settings.count"), QStringLiteral("Keywords to keep"), 10, 60, 5, 30},
        {QStringLiteral("settings.maxCandidates"), QStringLiteral("Candidates to judge"), 50, 300,
         25, 150},
        {QStringLiteral("settings.maxCompetitors"), QStringLiteral("Competitors to mine"), 4, 20, 1,
         12},
        {QStringLiteral("settings.concurrency"), QStringLiteral("Concurrent classifier requests"), 1,
         24, 1, 12},
        {QStringLiteral("settings.serpRpm"), QStringLiteral("Apple searches per minute"), 5, 20, 1,
         15},
    };
    return rows;
}

int AnalysisSettingRow::stepped(qint64 stored, int direction) const {
    if (stored < minimum) {
        return minimum;
    }
    if (stored > maximum) {
        return maximum;
    }
    // Values are not snapped to a grid: with 10 to 60 by 5, 32 goes up to 37, and 58 up to 60
    // because 63 is clamped.
    const qint64 next = stored + qint64(direction) * step;
    return int(std::clamp<qint64>(next, minimum, maximum));
}

} // namespace vantora
