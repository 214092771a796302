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
// The title of a menu item, button or tab that shows the text as written: an "&" in it is shown,
// never taken for the mark of a shortcut letter.
QString actionTitle(const QString& text);

} // namespace PlainText

} // namespace vantora
