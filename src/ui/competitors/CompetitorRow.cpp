/*
 * Turns competitor entries into table rows, filtered and sorted for display. Each entry is joined
 * with its App Store facts before the filter and the sort run, so both work on the name the user
 * sees and not on the stored one. Nothing is kept between calls.
 */
#include "ui/competitors/CompetitorRow.h"

#include <algorithm>

namespace vantora {

namespace {

// Plain text order: code point by code point, whatever the locale.
bool competitorRowNameBefore(const QString& a, const QString& b) {
    // QString's own comparison goes by UTF-16 units, which puts characters above U+FFFF too early:
    // U+1F600 starts with unit D83D and would sort before U+FF21. UCS-4 compares whole code
    // points.
    const QList<uint> left = a.toUcs4();
    const QList<uint> right = b.toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

} // namespace

CompetitorRow competitorRow(const CompetitorEntry& entry, const QHash<QString, AppInfo>& infos) {
    // Without facts the stored name stands and the detail and artwork stay empty.
    CompetitorRow row{entry, entry.name, QString(), std::nullopt};
    const auto found = infos.constFind(entry.id);
    if (found != infos.constEnd()) {
        row.name = found->name;
        row.detail = found->genre;
        row.artwork = found->artworkURL;
    }
    return row;
}

QList<CompetitorRow> competitorRows(const QList<CompetitorEntry>& entries,
                                    const QHash<QString, AppInfo>& infos, const QString& filter,
                                    CompetitorColumn column, bool ascending) {
    QList<CompetitorRow> rows;
    for (const CompetitorEntry& entry : entries) {
        CompetitorRow row = competitorRow(entry, infos);
        if (filter.isEmpty() || row.name.contains(filter, Qt::CaseInsensitive)) {
            rows.append(std::move(row));
        }
    }
    const auto before = [column](const CompetitorRow& a, const CompetitorRow& b) {
        switch (column) {
        case CompetitorColumn::app:
            return competitorRowNameBefore(a.name, b.name);
        case CompetitorColumn::searches:
            return a.entry.hits < b.entry.hits;
        case CompetitorColumn::ratings:
            return a.entry.ratings < b.entry.ratings;
        case CompetitorColumn::kind:
        case CompetitorColumn::watch:
            // An unjudged app counts as -1, so it comes before a judged 0.0 when ascending and
            // last when descending.
            return a.kindOrder() < b.kindOrder();
        }
        return false;
    };
    // Descending swaps the arguments instead of reversing the sorted list, which would also
    // reverse rows with equal values.
    std::stable_sort(rows.begin(), rows.end(), [&](const CompetitorRow& a, const CompetitorRow& b) {
        return ascending ? before(a, b) : before(b, a);
    });
    return rows;
}

} // namespace vantora
