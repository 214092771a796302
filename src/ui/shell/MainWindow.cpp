#include "ui/shell/MainWindow.h"

#include "app/AppServices.h"
#include "platform/persistence/ModelContainer.h"
#include "ui/shell/SaveFailureAlert.h"

namespace vantora {

MainWindow::MainWindow(AppServices& services, QWidget* parent)
    : QMainWindow(parent)
    , m_services(services) {
    setWindowTitle(QStringLiteral("Vantora"));
    setMinimumSize(980, 620);
    resize(1360, 860);
    new SaveFailureAlert(services.store().mainContext(), this);
}

} // namespace vantora
