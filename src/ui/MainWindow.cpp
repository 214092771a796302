/*
 * Sets the main window's title, its smallest size and its opening size.
 */
#include "ui/MainWindow.h"

namespace vantora {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Vantora"));
    setMinimumSize(980, 620);
    resize(1360, 860);
}

} // namespace vantora
