#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "analysis/CompetitorEntry.h"
#include "appstore/AppInfo.h"

namespace vantora {

// One line of the competitors table: the entry as stored, and the name, genre and icon the
// App Store facts give it once they are known.
struct CompetitorRow {
    CompetitorEntry entry;
    QString name;
    QString detail;
    std::optional<QString> artwork;

    // The same-kind probability, with an unjudged app below every judged one.
    double kindOrder() const { return entry.sameKind.value_or(-1.0); }

    bool operator==(const CompetitorRow& other) const = default;
};

// The columns the table sorts by.
enum class CompetitorColumn { app, kind, searches, ratings, watch };

CompetitorRow competitorRow(const CompetitorEntry& entry, const QHash<QString, AppInfo>& infos);

// The rows of the entries whose shown name holds the filter (any case), sorted by the column;
// rows with equal values keep their order.
QList<CompetitorRow> competitorRows(const QList<CompetitorEntry>& entries,
                                    const QHash<QString, AppInfo>& infos, const QString& filter,
                                    CompetitorColumn column, bool ascending);

} // namespace vantora
