#pragma once

#include <optional>

#include "appstore/KindBadgeKind.h"
#include "plan/Coverage.h"
#include "ui/domain/WordChipKind.h"
#include "ui/kit/ChipLook.h"

namespace vantora {

// The chips of the program's own words: a word in its role, a coverage and an app's kind badge.
namespace ChipLooks {

// A word chip: 12-pixel text, 9 by 3 pixels of padding, coloured by its role.
ChipLook word(const QString& word, const WordChipKind& kind,
              std::optional<qint64> count = std::nullopt);
ChipLook coverage(Coverage coverage);
ChipLook kindBadge(KindBadgeKind kind);

} // namespace ChipLooks

} // namespace vantora
