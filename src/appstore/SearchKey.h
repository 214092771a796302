#pragma once

#include <QString>

namespace vantora::SearchKey {

// A search as the stores key it: lower-cased and trimmed of surrounding spaces and tabs, so
// searches that differ only in those share one entry.
QString text(const QString& search);

// The key of a search in a storefront: the lower-cased storefront code, "|" and text(search).
QString inStorefront(const QString& storefront, const QString& search);

} // namespace vantora::SearchKey
