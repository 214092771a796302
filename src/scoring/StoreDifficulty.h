#pragma once

#include <optional>

#include <QString>

#include "scoring/Difficulty.h"

namespace vantora {

class SearchTopStore;

// The search's difficulty from the store's top results and judged fits; none without top
// results or while its judging is queued or running.
std::optional<Difficulty::Score> storeDifficulty(const SearchTopStore& store,
                                                 const QString& storefront, const QString& search);

} // namespace vantora
