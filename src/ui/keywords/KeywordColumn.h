#pragma once

#include <array>
#include <optional>

#include <QString>

namespace vantora {

struct KeywordLine;
struct KeywordRow;

// The columns of the keywords table, in their order.
enum class KeywordColumn { tick, search, fit, popularity, difficulty, chance, rank, top5, trend };

inline constexpr std::array<KeywordColumn, 9> allKeywordColumns{
    KeywordColumn::tick,       KeywordColumn::search, KeywordColumn::fit,
    KeywordColumn::popularity, KeywordColumn::difficulty, KeywordColumn::chance,
    KeywordColumn::rank,       KeywordColumn::top5,   KeywordColumn::trend};

// The column's heading; the tick column has none.
QString keywordColumnTitle(KeywordColumn column);
// Its width in pixels: fixed, or the ideal one of a resizable column.
int keywordColumnWidth(KeywordColumn column);
bool keywordColumnSortable(KeywordColumn column);
// Whether the user may not resize the column.
bool keywordColumnFixed(KeywordColumn column);
// A width the user dragged, kept within the column's bounds.
int keywordColumnClampedWidth(KeywordColumn column, int width);
// The narrowest a column may become: its fixed width, or the least of a resizable one.
int keywordColumnMinimumWidth(KeywordColumn column);

// Every column's least width (keywordColumnMinimumWidth), by column.
std::array<int, allKeywordColumns.size()> keywordColumnLeastWidths();
// Every column's width when the table is `available` pixels wide, given each column's least:
// with room, the fixed columns as designed, the search text widened first (up to its widest),
// the trend taking what is left; in less, every column gives up the same share of its width
// above its least, so the table fits its pane. Below the sum of the least widths the columns
// stay at them and the table scrolls sideways.
std::array<int, allKeywordColumns.size()> keywordColumnWidths(
    int available,
    const std::array<int, allKeywordColumns.size()>& least = keywordColumnLeastWidths());
// The narrowest the table can be without scrolling sideways, with room for its frame and a
// vertical scroll bar; in a narrower pane it scrolls sideways.
int keywordTableNarrowest();

// The number a line sorts by in a numeric column. Absent figures take values that put them
// where a reader expects: no popularity first, no difficulty last, an app already in the top
// ten above every chance, and ranked lines before unranked before never-checked ones.
double keywordSortNumber(const KeywordLine& line, KeywordColumn column);
// Whether the column's numbers come from the stores rather than the run's row alone.
bool keywordColumnReadsStores(KeywordColumn column);
// The number of a column that does not read the stores; 0 for the others.
double keywordRowSortNumber(const KeywordRow& row, KeywordColumn column);

} // namespace vantora
