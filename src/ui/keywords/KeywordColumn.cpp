#include "ui/keywords/KeywordColumn.h"

#include <algorithm>

#include "platform/FiniteScore.h"
#include "ui/keywords/KeywordLine.h"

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
    switch (column) {
    case KeywordColumn::search:
        return 150;
    case KeywordColumn::trend:
        return 130;
    default:
        return keywordColumnWidth(column);
    }
}

std::array<int, allKeywordColumns.size()> keywordColumnWidths(int available) {
    std::array<int, allKeywordColumns.size()> widths{};
    int fixed = 0;
    for (const KeywordColumn column : allKeywordColumns) {
        widths[size_t(column)] = keywordColumnMinimumWidth(column);
        if (column != KeywordColumn::search && column != KeywordColumn::trend) {
            fixed += widths[size_t(column)];
        }
    }
    const int left = available - fixed;
    const int trendLeast = keywordColumnMinimumWidth(KeywordColumn::trend);
    const int search = std::clamp(left - keywordColumnWidth(KeywordColumn::trend),
                                  keywordColumnMinimumWidth(KeywordColumn::search),
                                  keywordSearchWidest);
    widths[size_t(KeywordColumn::search)] = search;
    widths[size_t(KeywordColumn::trend)] = std::max(trendLeast, left - search);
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
