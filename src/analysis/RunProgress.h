#pragma once

#include <optional>

#include <QString>

namespace vantora {

// The checklist of a keyword analysis: each status text maps to one of eleven steps (0 to 10)
// by its wording, so the texts a run sends and these tests stay in step.
namespace RunProgress {

// The checklist step a status text belongs to; none for texts such as "Starting".
std::optional<int> stepIndex(const QString& message);

} // namespace RunProgress

// The text followed by " (done of total)" when both counts are known and total is at least 1.
QString progressCountSuffix(const QString& message, std::optional<int> done,
                            std::optional<int> total);

} // namespace vantora
