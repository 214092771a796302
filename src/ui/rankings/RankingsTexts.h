#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "ui/rankings/RankLine.h"

namespace vantora {

enum class RankColumn { search, popularity, difficulty, rank, topApps, week };

// The Rankings page's sentences, counts and orders, away from any widget.
struct RankingsTexts {
    // "No searches followed in the United States", or "3 searches · 2 in the top 200 · 1 in
    // the top 10".
    static QString countLine(const QList<RankLine>& lines, const QString& storefront);
    // Progress of a running check, else when the last check ran; none without either.
    static std::optional<QString> checkStatus(std::optional<std::pair<int, int>> progress,
                                              const std::optional<QString>& lastCheck,
                                              const QString& today);
    static QString checkHelp(int unchecked);
    static QString removeTitle(const QStringList& searches);
    static QString removeMessage(int count);
    static QString info();
    // The lines whose search holds the filter, regardless of case; all for an empty filter.
    static QList<RankLine> filtered(const QList<RankLine>& lines, const QString& filter);
    // By the column's value (search text for the search column), ties by search text
    // ascending; the top-apps column does not sort.
    static QList<RankLine> sorted(QList<RankLine> lines, RankColumn column, bool ascending);
    static QString copyItemTitle(int count);
    static QString removeItemTitle(int count);
};

} // namespace vantora
