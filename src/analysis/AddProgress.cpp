/*
 * Builds the progress line from the step and the counts; any step but ReadingResults reads as
 * "Judging".
 */
#include "analysis/AddProgress.h"

namespace vantora {

QString AddProgress::text() const {
    const QString stage = step == Step::ReadingResults ? QStringLiteral("Reading Apple's results")
                                                       : QStringLiteral("Judging");
    return QStringLiteral("%1, %2 of %3").arg(stage).arg(done).arg(total);
}

} // namespace vantora
