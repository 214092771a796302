#pragma once

#include <QList>
#include <QStringView>

namespace vantora {

// User-perceived characters: the extended grapheme clusters of Unicode text segmentation, as
// ICU finds them, so that Indic syllables, emoji sequences and combining marks after any letter
// are one character each. Every count, cut and character walk in the program goes through here.
// Safe from any thread.
namespace Graphemes {

// Where each character ends, in UTF-16 units, in text order; empty for an empty text.
QList<qsizetype> ends(QStringView text);

// Number of characters.
qsizetype count(QStringView text);

// Whether a character starts or ends at the position (0 and the text's size always do).
bool isBoundary(QStringView text, qsizetype position);

} // namespace Graphemes

} // namespace vantora
