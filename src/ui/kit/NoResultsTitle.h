#pragma once

#include <QString>

namespace vantora {

// How much of a filter a "No Results for" title quotes before it cuts the rest with "…": a
// filter pasted by mistake can run to thousands of characters, and the quote stays on one line
// of the heading in the narrowest column that shows one.
inline constexpr qsizetype noResultsQuotedCharacters = 30;
inline constexpr int noResultsQuotedWidth = 240;

// The title over a list a filter emptied: "No Results for “habit”", the filter cut short with
// "…" when it is long.
QString noResultsTitle(const QString& filter);

} // namespace vantora
