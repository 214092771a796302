#pragma once

#include <QtGlobal>

namespace vantora {

// The twelve App Store figures a report row carries, and a total of many rows carries under the
// same names.
struct MetricFigures {
    qint64 impressions = 0;
    qint64 pageViews = 0;
    qint64 firstDownloads = 0;
    qint64 redownloads = 0;
    // US dollars.
    double proceeds = 0;
    qint64 purchases = 0;
    qint64 payers = 0;
    // Payers and proceeds of rows that carry an app download date.
    qint64 newPayers = 0;
    double newProceeds = 0;
    qint64 trialStarts = 0;
    qint64 trialConversions = 0;
    qint64 paidStarts = 0;

    // Adds each of the other's twelve figures to the one of the same name; counts stop at the
    // largest number rather than wrapping.
    void add(const MetricFigures& other);

    bool operator==(const MetricFigures& other) const = default;
};

} // namespace vantora
