#pragma once

#include <optional>

#include <QString>

namespace vantora {

// A store text as a single-spaced excerpt: white space runs (line breaks too) become one space,
// and a text longer than 200 characters is cut before the last space among its first 200
// (or at 200 when there is none), with nothing appended.
QString collapseWhitespace(const std::optional<QString>& text);

} // namespace vantora
