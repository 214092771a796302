#pragma once

#include <QString>

class QWidget;

namespace vantora {

// A spinner with a line of text after it: the progress side of a sheet's footer.
QWidget* progressNote(const QString& text, QWidget* parent);

} // namespace vantora
