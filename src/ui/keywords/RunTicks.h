#pragma once

#include <QList>
#include <QSet>
#include <QUuid>

#include "plan/KeywordRow.h"

namespace vantora {

class AnalysisRun;

// The rows a run page hands to its screens, and the ticks a run starts with.
namespace RunTicks {

// Searches good enough to start the keyword field with: at or above the run's minimum score
// and placed neither to be skipped nor as the app's own name.
QSet<QUuid> firstTickIds(const QList<KeywordRow>& rows, double minScore);

// Ticks the good searches of a run shown for the first time, once: existing ticks stay, and a
// run already set up is left alone. Returns whether it acted.
bool applyFirstTicks(AnalysisRun& run);
// The same with the run's rows as they were read.
bool applyFirstTicks(AnalysisRun& run, const QList<KeywordRow>& rows);

} // namespace RunTicks

} // namespace vantora
