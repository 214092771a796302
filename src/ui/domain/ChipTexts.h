#pragma once

#include <optional>

#include <QString>

#include "appstore/KindBadgeKind.h"
#include "plan/Coverage.h"
#include "ui/domain/WordChipKind.h"

namespace vantora {

// What chips and badges say: their visible words, tooltips and spoken labels.
namespace ChipTexts {

// "Title", "Subtitle", "Keywords", "Some words", "Not covered".
QString coverageLabel(Coverage coverage);
// The symbol shown before a coverage chip's label.
QString coverageSymbol(Coverage coverage);

// A word chip's tooltip; empty for the kinds that have none.
QString wordChipHelp(const WordChipKind& kind);
// What a screen reader says for a word chip; a count is spoken for the neutral kind only.
QString wordChipAccessibleName(const QString& word, const WordChipKind& kind,
                               std::optional<qint64> count);
// "· 3" after a neutral word; negative counts read as 0.
QString wordChipCountText(qint64 count);

QString coverageChipToolTip(Coverage coverage);
QString coverageChipAccessibleName(Coverage coverage);
// The spoken label of the second chip of a coverage change: the coverage with the plan.
QString coverageChangeThenAccessibleName(Coverage then);

QString kindBadgeText(KindBadgeKind kind);
// Empty for the user's own app.
QString kindBadgeToolTip(KindBadgeKind kind);

} // namespace ChipTexts

} // namespace vantora
