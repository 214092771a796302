#pragma once

#include <cstddef>

#include <QString>

namespace vantora {

// The App Store search figures of one storefront on one day, a point of the daily chart.
struct SearchDay {
    QString date;
    qint64 impressions = 0;
    // First-time downloads plus redownloads.
    qint64 downloads = 0;
    double proceeds = 0;

    bool operator==(const SearchDay& other) const = default;
};

size_t qHash(const SearchDay& day, size_t seed = 0);

} // namespace vantora
