#pragma once

#include <optional>

#include <QString>

#include "scoring/PopularityStore.h"
#include "ui/keywords/KeywordColumn.h"

namespace vantora {

struct KeywordLine;

// What a store's running fill has done, for the help texts of cells still loading.
struct KeywordFillProgress {
    std::optional<PopularityStore::Progress> popularity;
    std::optional<PopularityStore::Progress> topResults;
};

// The help text of a figure cell; empty for cells without one.
QString keywordCellHelp(const KeywordLine& line, KeywordColumn column,
                        const KeywordFillProgress& progress = {});
// What a screen reader says for a cell.
QString keywordCellSpoken(const KeywordLine& line, KeywordColumn column);
// What a screen reader hears for the chance chip (the chip's own words) and for the trend.
QString keywordChanceText(const KeywordLine& line);
QString keywordTrendText(qint64 change);
// The tick's accessible label.
QString keywordTickLabel(const QString& search);
// Searches placed to be skipped or already carried by the app's name are drawn muted.
bool keywordIsMuted(const QString& placement);

} // namespace vantora
