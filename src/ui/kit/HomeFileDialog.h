#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace vantora {

// A file dialog that opens in the user's home folder, not in the folder the program happened to
// be started from; it deletes itself once closed.
QFileDialog* homeFileDialog(QWidget* parent, const QString& title);

} // namespace vantora
