#include "ui/keywords/KeywordColumn.h"

#include <algorithm>

#include "platform/FiniteScore.h"
#include "ui/keywords/KeywordLine.h"
#include "ui/kit/TopAppsStack.h"

namespace vantora {

QString keywordColumnTitle(KeywordColumn column) {
    switch (column) {
    case KeywordColumn::tick:
        return {};
    case KeywordColumn::search:
        return QStringLiteral("Search");
    case KeywordColumn::fit:
        return QStringLiteral("Fit");
    case KeywordColumn::popularity:
        return QStringLiteral("Popularity");
    case KeywordColumn::difficulty:
        return QStringLiteral("Difficulty");
    case KeywordColumn::chance:
        return QStringLiteral("Chance");
    case KeywordColumn::rank:
        return QStringLiteral("Rank");
    case KeywordColumn::top5:
        return QStringLiteral("Top 5");
    case KeywordColumn::trend:
        return QStringLiteral("Trend");
    }
    return {};
}

int keywordColumnWidth(KeywordColumn column) {
    switch (column) {
    case KeywordColumn::tick:
        return 40;
    case KeywordColumn::search:
        return 220;
    case KeywordColumn::fit:
        return 132;
    case KeywordColumn::popularity:
    case KeywordColumn::difficulty:
        return 124;
    case KeywordColumn::chance:
        return 110;
    case KeywordColumn::rank:
        return 84;
    case KeywordColumn::top5:
        return 152;
    case KeywordColumn::trend:
        return 140;
    }
    return 100;
}

bool keywordColumnSortable(KeywordColumn column) {
    return column != KeywordColumn::top5;
}

bool keywordColumnFixed(KeywordColumn column) {
    return column != KeywordColumn::search && column != KeywordColumn::trend;
}

namespace {

constexpr int keywordSearchWidest = 360;
constexpr int keywordSearchComfortable = 150;
constexpr int keywordTrendComfortable = 130;
// A frame of a pixel each side and a vertical scroll bar.
constexpr int keywordTableChrome = 20;

} // namespace

int keywordColumnClampedWidth(KeywordColumn column, int width) {
    // The trend column fills what is left of the width, so only the search is bounded here.
    return column == KeywordColumn::search
               ? std::clamp(width, keywordColumnMinimumWidth(column), keywordSearchWidest)
               : width;
}

int keywordColumnMinimumWidth(KeywordColumn column) {
    // Room for what the cell draws and its margins of 8 each side: the tick box, a few letters
    // before the ellipsis, a gauge's number with a short bar, the widest chance chip, a rank
    // with its change, five icons drawn closer and a short sparkline with its change. The view
    // widens a column whose heading needs more in the font it shows.
    switch (column) {
    case KeywordColumn::tick:
        return 32;
    case KeywordColumn::search:
        return 88;
    case KeywordColumn::fit:
        return 72;
    // These two are as wide as their headings with the sort mark.
    case KeywordColumn::popularity:
        return 96;
    case KeywordColumn::difficulty:
        return 88;
    case KeywordColumn::chance:
        return 92;
    case KeywordColumn::rank:
        return 64;
    case KeywordColumn::top5:
        return TopAppsStack::narrowestWidth() + 8;
    case KeywordColumn::trend:
        return 104;
    }
    return 64;
}

std::array<int, allKeywordColumns.size()> keywordColumnLeastWidths() {
    std::array<int, allKeywordColumns.size()> least{};
    for (const KeywordColumn column : allKeywordColumns) {
        least[size_t(column)] = keywordColumnMinimumWidth(column);
    }
    return least;
}

std::array<int, allKeywordColumns.size()> keywordColumnWidths(
    int available, const std::array<int, allKeywordColumns.size()>& least) {
    // Comfortable widths: the fixed columns as designed, the search and the trend at the
    // narrowest they take while the others keep theirs.
    std::array<int, allKeywordColumns.size()> widths{};
    int comfortable = 0;
    int leastSum = 0;
    for (const KeywordColumn column : allKeywordColumns) {
        const auto at = size_t(column);
        widths[at] = column == KeywordColumn::search  ? keywordSearchComfortable
                     : column == KeywordColumn::trend ? keywordTrendComfortable
                                                      : keywordColumnWidth(column);
        widths[at] = std::max(widths[at], least[at]);
        comfortable += widths[at];
        leastSum += least[at];
    }
    if (available >= comfortable) {
        const int fixed = comfortable - widths[size_t(KeywordColumn::search)] -
                          widths[size_t(KeywordColumn::trend)];
        const int left = available - fixed;
        const int search =
            std::clamp(left - keywordColumnWidth(KeywordColumn::trend),
                       widths[size_t(KeywordColumn::search)],
                       std::max(keywordSearchWidest, widths[size_t(KeywordColumn::search)]));
        widths[size_t(KeywordColumn::search)] = search;
        widths[size_t(KeywordColumn::trend)] =
            std::max(widths[size_t(KeywordColumn::trend)], left - search);
        return widths;
    }
    if (available <= leastSum) {
        return least;
    }
    // Narrower, every column gives up the same share of what it has above its least, so that
    // the whole table stays in its pane; what rounding leaves goes to the trend.
    const double share = double(available - leastSum) / double(comfortable - leastSum);
    int used = 0;
    for (const KeywordColumn column : allKeywordColumns) {
        const auto at = size_t(column);
        widths[at] = least[at] + int(double(widths[at] - least[at]) * share);
        used += widths[at];
    }
    widths[size_t(KeywordColumn::trend)] += available - used;
    return widths;
}

int keywordTableNarrowest() {
    int narrowest = keywordTableChrome;
    for (const KeywordColumn column : allKeywordColumns) {
        narrowest += keywordColumnMinimumWidth(column);
    }
    return narrowest;
}

bool keywordColumnReadsStores(KeywordColumn column) {
    switch (column) {
    case KeywordColumn::tick:
    case KeywordColumn::search:
    case KeywordColumn::fit:
        return false;
    default:
        return true;
    }
}

double keywordRowSortNumber(const KeywordRow& row, KeywordColumn column) {
    switch (column) {
    case KeywordColumn::tick:
        return row.selected ? 1 : 0;
    case KeywordColumn::fit:
        return finiteScore(row.composite);
    default:
        return 0;
    }
}

double keywordSortNumber(const KeywordLine& line, KeywordColumn column) {
    switch (column) {
    case KeywordColumn::tick:
    case KeywordColumn::fit:
        return keywordRowSortNumber(line.row, column);
    case KeywordColumn::popularity:
        return line.popularity ? double(*line.popularity) : -1;
    case KeywordColumn::difficulty:
        return line.difficulty ? double(line.difficulty->value) : 101;
    case KeywordColumn::chance:
        if (line.place && *line.place <= 10) {
            return 200 - *line.place;
        }
        return line.chance ? double(*line.chance) : -1;
    case KeywordColumn::rank:
        if (line.history.isEmpty()) {
            return 1000;
        }
        return line.lastRank() ? double(*line.lastRank()) : 201;
    case KeywordColumn::trend:
        return double(rankChange(line.history));
    case KeywordColumn::search:
    case KeywordColumn::top5:
        return 0;
    }
    return 0;
}

} // namespace vantora
