#pragma once

#include <optional>

#include <QString>

namespace vantora {

// A status message with how far the work is: " (3 of 10)" appended when both counts are known
// and the total is at least 1; the message unchanged otherwise.
QString progressCountSuffix(const QString& message, std::optional<int> done,
                            std::optional<int> total);

} // namespace vantora
