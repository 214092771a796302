#pragma once

#include <QString>

namespace vantora {

// The first sentence of a text's first line, for a one-line description: cut after the first
// ".", "!" or "?" that ends the line or precedes a space, then, when longer than `limit`
// graphemes, cut back to the last space within the limit and ended with "…".
QString firstSentence(const QString& text, qsizetype limit);

} // namespace vantora
