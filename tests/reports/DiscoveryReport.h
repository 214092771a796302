#pragma once

#include <QString>

namespace vantora::test {

// The name of the daily report that the cache and the sync tests fetch.
inline const QString discovery = QStringLiteral("App Store Discovery and Engagement Standard");

} // namespace vantora::test
