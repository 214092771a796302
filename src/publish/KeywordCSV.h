#pragma once

#include <QList>
#include <QString>

#include "plan/KeywordRow.h"

namespace vantora {

// The judged searches of an analysis as comma-separated text for a spreadsheet: a fixed header,
// then one line per row in the given order, each line ended by a line feed. Texts that hold a
// comma, a double quote or a line break are quoted, and those that a spreadsheet would take for
// a formula start with an apostrophe; numbers use a full stop in every locale.
QString keywordCSV(const QList<KeywordRow>& rows, const QString& judge);

} // namespace vantora
