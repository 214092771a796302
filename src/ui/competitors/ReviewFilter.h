#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "appstore/AppReview.h"

namespace vantora {

// What the review browser keeps of the loaded reviews: some star ratings, one version and
// words the title or body must hold. The default keeps everything.
struct ReviewFilter {
    QSet<int> stars;
    std::optional<QString> version;
    QString text;

    // The typed text lower-cased and split at white space, in typed order.
    QStringList words() const;
    bool isActive() const;
    QList<AppReview> apply(const QList<AppReview>& reviews) const;
    // "1★ or 2★ reviews of version 3.1 that mention “dark mode”".
    QString label() const;

    bool operator==(const ReviewFilter& other) const = default;
};

// One entry of the version menu.
struct ReviewVersionOption {
    QString version;
    qsizetype count = 0;
    double average = 0;

    bool operator==(const ReviewVersionOption& other) const = default;
};

// The words and figures the review browser computes from what it holds.
namespace ReviewSummary {

// Reviews rated 5, 4, 3, 2 and 1, in that order.
QList<qint64> starCounts(const QList<AppReview>& reviews);
// Highest version first.
QList<ReviewVersionOption> versionOptions(const QList<AppReview>& reviews);
std::optional<QDateTime> oldestDate(const QList<AppReview>& reviews);
// The paragraph heading the browser; loaded is never empty.
QString paragraph(const QList<AppReview>& loaded, const QList<AppReview>& matching,
                  const QString& country, std::optional<double> overall, bool helpfulSort,
                  bool full, const ReviewFilter& filter);
// "3.9" whatever the locale.
QString oneDecimal(double value);

} // namespace ReviewSummary

} // namespace vantora
