#pragma once

#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include "plan/KeywordRow.h"

namespace vantora {

class AnalysisRun;

// What the keywords table's commands do to a set of searches, apart from any widget: the texts
// of the row menu and the delete question, the ticks, and what Copy puts on the pasteboard.
namespace KeywordActions {

// The row menu's labels for n searches.
QString tickLabel(qsizetype n);
QString untickLabel(qsizetype n);
QString copyLabel(qsizetype n);
QString trackLabel(qsizetype n);
QString deleteLabel(qsizetype n);

// Which tick items the menu offers for the targets' current ticks.
struct TickChoices {
    bool tick = false;
    bool untick = false;
};
TickChoices tickChoices(const AnalysisRun& run, const QSet<QUuid>& targets);

// Sets the tick of every result of the run whose id is a target; unknown ids are passed over.
void setTicks(AnalysisRun& run, const QSet<QUuid>& targets, bool ticked);

// Space: every target ticked (or none found) unticks them all, otherwise ticks them all.
// Returns the value set.
bool toggleTicks(AnalysisRun& run, const QSet<QUuid>& targets);

// The targets that are searches among the rows: a selection carried over from another run
// names none of them.
QSet<QUuid> targetsIn(const QList<KeywordRow>& rows, const QSet<QUuid>& targets);

// The targets' texts in the run's row order, one a line.
QString copiedText(const QList<KeywordRow>& rows, const QSet<QUuid>& targets);
QStringList targetTexts(const QList<KeywordRow>& rows, const QSet<QUuid>& targets);

// The delete question for the targets, in the run's storefront.
QString deleteTitle(const QList<KeywordRow>& rows, const QSet<QUuid>& targets);
QString deleteMessage(qsizetype n, const QString& storefront);

} // namespace KeywordActions

} // namespace vantora
