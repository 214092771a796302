/*
 * Turns a report's storefronts into table rows and works out their order, bar scale, visible count
 * and height. Nothing here holds state: the card picks its rows once through rows(), then has a
 * copy sorted and cut at shownCount() on each refresh. Whether a row has a figure at all is
 * decided in sortValue(), which ordering, scaling and the model's bars share, so they agree on
 * what is missing.
 */
#include "ui/performance/StorefrontRows.h"

#include <algorithm>

#include "model/Storefront.h"

namespace vantora {

// With 200 impressions, 6 first downloads and 2 redownloads from search, and 24 first downloads in
// all, downloads is 8, the rate 8 / 200 = 0.04 and the share 6 / 24 = 0.25. Redownloads count in
// the rate but not in the share.
StorefrontFigures StorefrontFigures::of(const StorefrontPerformance& storefront) {
    StorefrontFigures row;
    row.s = storefront;
    row.name = storefrontForCode(storefront.territory).name();
    row.seen = storefront.search.impressions;
    row.downloads = storefront.search.firstDownloads + storefront.search.redownloads;
    if (row.seen >= 1) {
        row.downloadRate = double(row.downloads) / double(row.seen);
    }
    if (storefront.all.firstDownloads >= 1) {
        row.searchShare =
            double(storefront.search.firstDownloads) / double(storefront.all.firstDownloads);
    }
    return row;
}

QList<StorefrontFigures> StorefrontRows::rows(const QList<StorefrontPerformance>& storefronts) {
    QList<StorefrontFigures> rows;
    for (const StorefrontPerformance& storefront : storefronts) {
        const qint64 downloads = storefront.search.firstDownloads + storefront.search.redownloads;
        // Downloads alone keep a storefront, so a row can have downloads and yet no rate.
        if (storefront.search.impressions > 0 || downloads > 0) {
            rows.append(StorefrontFigures::of(storefront));
        }
    }
    return rows;
}

// Gives an empty value instead of the stored -1, which would otherwise sort as the smallest
// number.
std::optional<double> StorefrontRows::sortValue(const StorefrontFigures& row, StorefrontColumn column) {
    switch (column) {
    case StorefrontColumn::seen:
        return double(row.seen);
    case StorefrontColumn::downloads:
        return double(row.downloads);
    case StorefrontColumn::downloadRate:
        return row.seen >= 1 ? std::optional<double>(row.downloadRate) : std::nullopt;
    case StorefrontColumn::searchShare:
        return row.s.all.firstDownloads >= 1 ? std::optional<double>(row.searchShare)
                                             : std::nullopt;
    case StorefrontColumn::name:
        break;
    }
    return std::nullopt;
}

QList<StorefrontFigures> StorefrontRows::sorted(QList<StorefrontFigures> rows, StorefrontColumn column,
                                            bool ascending) {
    if (column == StorefrontColumn::name) {
        std::stable_sort(rows.begin(), rows.end(), [](const StorefrontFigures& a, const StorefrontFigures& b) {
            return QString::localeAwareCompare(a.name, b.name) < 0;
        });
        if (!ascending) {
            std::reverse(rows.begin(), rows.end());
        }
        return rows;
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const StorefrontFigures& a, const StorefrontFigures& b) {
        const std::optional<double> va = sortValue(a, column);
        const std::optional<double> vb = sortValue(b, column);
        // Settled before the direction is looked at: rates 0.04, none and 0.1 come out as 0.04,
        // 0.1, none ascending and 0.1, 0.04, none descending.
        if (va.has_value() != vb.has_value()) {
            return va.has_value();
        }
        if (va && *va != *vb) {
            return ascending ? *va < *vb : *va > *vb;
        }
        if (a.downloads != b.downloads) {
            return a.downloads > b.downloads;
        }
        // Rows equal in this too compare as false both ways, as a strict order needs, and the
        // stable sort keeps them in the order given.
        return a.seen > b.seen;
    });
    return rows;
}

double StorefrontRows::scale(const QList<StorefrontFigures>& rows, StorefrontColumn column) {
    std::optional<double> largest;
    for (const StorefrontFigures& row : rows) {
        const std::optional<double> value = sortValue(row, column);
        if (value && (!largest || *value > *largest)) {
            largest = value;
        }
    }
    // A column whose values are all 0 gives 0, so a caller has to check the scale before dividing
    // by it.
    return largest.value_or(1.0);
}

int StorefrontRows::shownCount(int rows, bool showAll) {
    return showAll || rows <= fewRows ? rows : fewRows;
}

int StorefrontRows::tableHeight(int shownRows) {
    // The 36 matches the header height the card sets, so the two change together. Twelve rows take
    // 12 * 32 + 36 = 420; an empty table keeps room for one row, 68.
    return std::max(shownRows, 1) * rowHeight + 36;
}

std::optional<QString> StorefrontRows::showAllTitle(int rows, bool showAll) {
    if (rows <= fewRows) {
        return std::nullopt;
    }
    return showAll ? QStringLiteral("Show Few") : QStringLiteral("Show All %1").arg(rows);
}

QString StorefrontRows::info(const QString& lastPeriodPhrase) {
    return QStringLiteral("Search traffic in each storefront over %1. Click a column title to sort "
                          "by it, and again to flip the order. Download rate is downloads from "
                          "search divided by the people who saw you in search, Apple's own "
                          "definition of conversion. Search share is the part of first-time "
                          "downloads that came from search. Double-click a storefront to open its "
                          "plan.")
        .arg(lastPeriodPhrase);
}

} // namespace vantora
