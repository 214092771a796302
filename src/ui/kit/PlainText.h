#pragma once

#include <QString>

class QLabel;

namespace vantora {

// Text from data (names, messages, reviews) shown in labels and tooltips exactly as written:
// Qt would otherwise render text that looks like markup as rich text, links and images included.
namespace PlainText {

void setLabel(QLabel* label, const QString& text);
// A tooltip that shows the text verbatim; empty stays empty (no tooltip).
QString toolTip(const QString& text);

} // namespace PlainText

} // namespace vantora
