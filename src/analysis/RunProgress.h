#pragma once

#include <optional>

#include <QString>

#include "platform/ProgressText.h"

namespace vantora {

// The checklist of a keyword analysis: each status text maps to one of eleven steps (0 to 10)
// by its wording, so the texts a run sends and these tests stay in step.
namespace RunProgress {

// The checklist step a status text belongs to; none for texts such as "Starting".
std::optional<int> stepIndex(const QString& message);

} // namespace RunProgress

} // namespace vantora
