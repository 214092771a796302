#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "reports/StorefrontPerformance.h"

namespace vantora {

// One storefront of the Performance page's table with the figures its columns show.
struct StorefrontFigures {
    StorefrontPerformance s;
    QString name;
    qint64 seen = 0;
    qint64 downloads = 0;
    // -1 when nobody saw the app there.
    double downloadRate = -1;
    // -1 without first downloads there.
    double searchShare = -1;

    static StorefrontFigures of(const StorefrontPerformance& storefront);
    bool operator==(const StorefrontFigures& other) const = default;
};

enum class StorefrontColumn { name, seen, downloadRate, downloads, searchShare };

// How the storefront table picks, orders and scales its rows.
struct StorefrontRows {
    static constexpr int fewRows = 12;
    static constexpr int rowHeight = 32;

    // Storefronts with impressions or downloads from search, in the report's order.
    static QList<StorefrontFigures> rows(const QList<StorefrontPerformance>& storefronts);
    // Names by locale-aware order (descending is the exact reverse); figures with rows lacking
    // a value last either way, ties going to more downloads, then more impressions.
    static QList<StorefrontFigures> sorted(QList<StorefrontFigures> rows, StorefrontColumn column,
                                       bool ascending);
    static std::optional<double> sortValue(const StorefrontFigures& row, StorefrontColumn column);
    // The largest value of a column over every row, 1 when no row has one.
    static double scale(const QList<StorefrontFigures>& rows, StorefrontColumn column);
    static int shownCount(int rows, bool showAll);
    static int tableHeight(int shownRows);
    // "Show All 13" / "Show Few"; none when every row fits.
    static std::optional<QString> showAllTitle(int rows, bool showAll);
    static QString info(const QString& lastPeriodPhrase);
};

} // namespace vantora
